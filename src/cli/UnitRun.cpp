/*
 * Runs a command for one instrument and chooses its exit status. runUnit times command.run and
 * stores the status on the report, or skips the run if Ctrl+C came first. runOnOne builds the
 * report's style from the options, runs the unit, and prints the JSON record if asked. An
 * interrupt's status then overrides the report's.
 */
#include "cli/UnitRun.h"

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/LineWriter.h"
#include "cli/UnitReport.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace zo::cli {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

} // namespace

void runUnit(const Command& command, const Options& options, const QStringList& args,
             UnitReport& report)
{
    // The command never starts; the report counts it as cancelled with zero seconds and the
    // signal's exit status.
    if (interruptRequested()) {
        report.markCancelled();
        report.ended(interruptExitStatus(), 0);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Elapsed milliseconds become seconds, so 1500 becomes 1.5.
    const int status = command.run(Invocation{options, report.host(), args, report});
    // a cancelled command ends as the program does: with the signal's status
    report.ended(report.cancelled() ? interruptExitStatus() : status,
                 static_cast<double>(clock.elapsed()) / kMillisecondsPerSecond);
}

void printRecord(const UnitReport& report)
{
    const QByteArray json = QJsonDocument(report.record()).toJson(QJsonDocument::Compact);
    writeLines(Stream::Out, {QString::fromUtf8(json)});
}

int runOnOne(const Command& command, const Options& options, const QStringList& args,
             const QString& host)
{
    ReportStyle style;
    style.messageLabel = texts::kCliProgramName;
    style.json = options.json;
    style.quiet = options.quiet;
    // Progress is off whenever quiet; TerminalSession also needs stderr to be a terminal.
    style.progress = !options.quiet;
    UnitReport report(host, command.name, style);
    runUnit(command, options, args, report);
    // The record is printed even for a cancelled run, before the exit status is chosen.
    if (options.json)
        printRecord(report);
    // the shell learns that a signal ended the program, once its clean-up is done
    if (const int interrupted = interruptExitStatus())
        return interrupted;
    return report.exitStatus();
}

} // namespace zo::cli
