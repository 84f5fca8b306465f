#include "cli/Output.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"

#include <algorithm>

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
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    printLines(lines);
}

int usageError(const QString& problem)
{
    say(texts::kCliProblem.arg(problem));
    say(texts::kCliTryHelp);
    return kExitUsage;
}

} // namespace zo::cli
