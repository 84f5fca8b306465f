/*
 * Forwards the program's own output to LineWriter: usage and version text unlabelled on stdout,
 * and messages on stderr labelled with the program name. A usage error is followed by the help
 * hint.
 */
#include "cli/Output.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/LineWriter.h"

namespace zo::cli {

void printText(const QString& text)
{
    writeText(Stream::Out, text);
}

void printLines(const QStringList& lines)
{
    writeLines(Stream::Out, lines);
}

void say(const QString& line)
{
    writeLines(Stream::Err, {line}, texts::kCliProgramName);
}

int usageError(const QString& problem)
{
    say(problem);
    writeLines(Stream::Err, {texts::kCliTryHelp});
    return kExitUsage;
}

} // namespace zo::cli
