/*
 * Prepares worker threads, creates the application and sets its organisation and application
 * names. It installs the interrupt handler, then parses the arguments after the program's path and
 * returns runCommandLine's exit status.
 */
#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "core/engine/WorkerWait.h"
#include "core/window/ProductNames.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    zo::prepareWorkerThreads();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(zo::kOrganisationName);
    QCoreApplication::setApplicationName(zo::kApplicationName);
    zo::installInterruptHandler();

    using namespace zo::cli;
    return runCommandLine(parseArguments(QCoreApplication::arguments().mid(1)));
}
