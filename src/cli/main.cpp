#include "cli/Arguments.h"
#include "cli/CommandTable.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/Usage.h"
#include "core/window/ProductNames.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(zo::kOrganisationName);
    QCoreApplication::setApplicationName(zo::kApplicationName);

    using namespace zo::cli;
    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments().mid(1));
    if (parsed.helpWanted) {
        standardOutput() << usageText() << Qt::flush;
        return kExitOk;
    }
    if (parsed.versionWanted) {
        printLines({versionText()});
        return kExitOk;
    }
    if (!parsed.problem.isEmpty())
        return usageError(parsed.problem);
    return runCommand(parsed.options);
}
