#include "cli/Output.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "core/listing/NameOrder.h"

namespace zo::cli {

QTextStream& standardOutput()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

void say(const QString& line)
{
    standardError() << line << Qt::endl;
}

void printLines(const QStringList& lines)
{
    for (const QString& line : lines)
        standardOutput() << line << Qt::endl;
}

void printSortedLines(QStringList lines)
{
    sortNames(lines);
    printLines(lines);
}

int usageError(const QString& problem)
{
    say(texts::kCliProblem.arg(problem));
    say(texts::kCliTryHelp);
    return kExitUsage;
}

} // namespace zo::cli
