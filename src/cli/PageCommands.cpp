/*
 * Defines the page command group, which handles screen dumps, report and pattern listings, the
 * configuration file and recovery files on an instrument. Each run function opens a
 * TerminalSession and passes session.batches() to an operation from core/pages. It writes names,
 * paths, errors and status texts to the invocation's UnitReport, then returns what report.finish
 * gives. The screen-dump fetch and both config commands first call needDeviceFolders; a nonzero
 * status from it ends the command before any session is opened. The patterns folder is checked
 * both through checkArguments and again in its run function.
 */
#include "cli/PageCommands.h"

#include "cli/CliTexts.h"
#include "cli/DataFolders.h"
#include "cli/ExitStatus.h"
#include "cli/TerminalSession.h"
#include "cli/UnitReport.h"
#include "core/listing/NameOrder.h"
#include "core/pages/ConfigFile.h"
#include "core/pages/PageOperations.h"
#include "core/window/ProductNames.h"

#include <QFileInfo>
#include <optional>

namespace zo::cli {
namespace {

// Every standard pattern folder name, joined with ", ", for the help line and the unknown-folder
// message.
QString standardFolderNames()
{
    QStringList names;
    for (const PatternFolder& folder : patternFolders())
        names << folder.folder;
    return names.join(QStringLiteral(", "));
}

// An empty text means args[0] names a standard folder; otherwise the message lists every accepted
// name.
QString patternsArgumentsProblem(const QStringList& args)
{
    if (patternFolderNamed(args[0]))
        return {};
    return texts::kCliUnknownStandard.arg(args[0], standardFolderNames());
}

int screenDumpsGetCommand(const Invocation& call)
{
    QString dataFolder;
    QString deviceDir;
    // The status is returned as it stands; dataFolder and deviceDir are used only when it is zero.
    if (const int status = needDeviceFolders(call, dataFolder, deviceDir))
        return status;
    TerminalSession session(call);
    // Computed once; the lambda hands fetchAllScreenDumps the same folder each time it asks.
    const QString target = screenDumpFolder(dataFolder, call.host);
    const BatchResult result = fetchAllScreenDumps(session.batches(), [&] { return target; });
    // the folder is a result only where something was stored in it
    if (QFileInfo(target).isDir())
        call.report.path(target);
    return call.report.finish(result);
}

int screenDumpsDeleteCommand(const Invocation& call)
{
    TerminalSession session(call);
    // The names given on the command line are passed on as they are.
    return call.report.finish(deleteScreenDumps(session.batches(), call.args));
}

int screenDumpsDeleteAllCommand(const Invocation& call)
{
    TerminalSession session(call);
    return call.report.finish(deleteAllScreenDumps(session.batches()));
}

int reportsCommand(const Invocation& call)
{
    TerminalSession session(call);
    BatchResult result;
    // listReports fills result through the pointer and returns the names, which are sorted with
    // sortNames before they are reported.
    QStringList names = listReports(session.batches(), &result);
    sortNames(names);
    call.report.names(names);
    return call.report.finish(result);
}

int patternsCommand(const Invocation& call)
{
    // Checked again here, with the same message as checkArguments. listPatterns then gets the
    // folder name from the table, not the text as typed.
    const std::optional<PatternFolder> standard = patternFolderNamed(call.args[0]);
    if (!standard)
        return call.report.usageProblem(patternsArgumentsProblem(call.args));
    TerminalSession session(call);
    BatchResult result;
    call.report.names(listPatterns(session.batches(), standard->folder, &result));
    return call.report.finish(result);
}

int configGetCommand(const Invocation& call)
{
    QString dataFolder;
    QString deviceDir;
    if (const int status = needDeviceFolders(call, dataFolder, deviceDir))
        return status;
    TerminalSession session(call);
    // The path is reported only on success. Problem and keptAs are reported whether or not the
    // exchange succeeded, so a failed fetch can still report where a copy was kept.
    const ConfigExchange got = getConfigFile(session.batches(), deviceDir);
    if (got.result.succeeded())
        call.report.path(localConfigFile(deviceDir));
    if (!got.problem.isEmpty())
        call.report.error(got.problem);
    if (!got.keptAs.isEmpty())
        call.report.status(texts::kConfigKeptLocal.arg(got.keptAs));
    return call.report.finish(got.result);
}

int configPutCommand(const Invocation& call)
{
    QString dataFolder;
    QString deviceDir;
    if (const int status = needDeviceFolders(call, dataFolder, deviceDir))
        return status;
    // A nonempty refusal stops the command with that error before a session is opened, and it
    // finishes as Failed.
    const QString missing = putConfigRefusal(deviceDir);
    if (!missing.isEmpty()) {
        call.report.error(missing);
        return call.report.finish(BatchEnd::Failed);
    }
    TerminalSession session(call);
    // Handled like config get, except that no path is reported and keptAs is shown with the text
    // for a copy kept on the unit.
    const ConfigExchange put = putConfigFile(session.batches(), deviceDir);
    if (!put.problem.isEmpty())
        call.report.error(put.problem);
    if (!put.keptAs.isEmpty())
        call.report.status(texts::kConfigKeptUnit.arg(put.keptAs));
    return call.report.finish(put.result);
}

int recoveryDeleteCommand(const Invocation& call)
{
    TerminalSession session(call);
    // Takes no arguments; the batch result alone decides the status.
    return call.report.finish(deleteRecoveryFiles(session.batches()));
}

} // namespace

CommandGroup pageCommands()
{
    // The heading names the data folder. Only patterns, with exactly one folder, and screendumps
    // delete, with one or more names, set argument bounds. Every command needs a host.
    return {
        texts::kCliPagesHeading.arg(kDataFolderName),
        {
            {
                .name = QStringLiteral("screendumps get"),
                .summary = QStringLiteral("fetch every screen dump into ADDRESS/ScreenDumps"),
                .needsHost = true,
                .run = screenDumpsGetCommand,
            },
            {
                .name = QStringLiteral("screendumps delete"),
                .synopsis = QStringLiteral("NAME..."),
                .summary = QStringLiteral("delete screen dumps on the instrument"),
                .minimumArguments = 1,
                .maximumArguments = kAnyNumberOfArguments,
                .needsHost = true,
                .run = screenDumpsDeleteCommand,
            },
            {
                .name = QStringLiteral("screendumps delete-all"),
                .summary = QStringLiteral("delete every screen dump on the instrument"),
                .needsHost = true,
                .run = screenDumpsDeleteAllCommand,
            },
            {
                .name = QStringLiteral("reports"),
                .summary = QStringLiteral("list the instrument's report folders"),
                .needsHost = true,
                .run = reportsCommand,
            },
            {
                .name = QStringLiteral("patterns"),
                .synopsis = QStringLiteral("FOLDER"),
                .summary = QStringLiteral("list the user test patterns of a video standard folder"),
                .moreLines = {QStringLiteral("(%1)").arg(standardFolderNames())},
                .minimumArguments = 1,
                .maximumArguments = 1,
                .needsHost = true,
                .checkArguments = patternsArgumentsProblem,
                .run = patternsCommand,
            },
            {
                .name = QStringLiteral("config get"),
                .summary = QStringLiteral("fetch %1 into ADDRESS/").arg(kConfigFileName),
                .needsHost = true,
                .run = configGetCommand,
            },
            {
                .name = QStringLiteral("config put"),
                .summary =
                    QStringLiteral("send ADDRESS/%1 back to the instrument").arg(kConfigFileName),
                .needsHost = true,
                .run = configPutCommand,
            },
            {
                .name = QStringLiteral("recovery delete"),
                .summary = QStringLiteral("delete the factory application's recovery files"),
                .needsHost = true,
                .run = recoveryDeleteCommand,
            },
        }};
}

} // namespace zo::cli
