/*
 * Builds the release command group: list the archives kept in the software folder, fetch the
 * latest from the server, install a kept one on an instrument, or repair a cut-off installation.
 * Each handler takes an Invocation and writes its messages and results through the invocation's
 * report. It returns the exit status from report.finish or report.usageProblem. Handlers that
 * reach a server or an instrument first open a TerminalSession, which supplies the batches and the
 * zip component and turns Ctrl+C into a cancel. Install checks its name twice: once in
 * installArgumentsProblem before anything is contacted, and once in the handler after the software
 * folder is confirmed.
 */
#include "cli/ReleaseCommands.h"

#include "cli/CliTexts.h"
#include "cli/DataFolders.h"
#include "cli/ExitStatus.h"
#include "cli/TerminalSession.h"
#include "cli/UnitReport.h"
#include "core/files/LocalPaths.h"
#include "core/listing/NameOrder.h"
#include "core/releases/InstallRelease.h"
#include "core/releases/LatestRelease.h"
#include "core/releases/ReleaseFolder.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/ProductNames.h"
#include "core/window/StartUp.h"

#include <optional>

namespace zo::cli {
namespace {

// The kept archive a name given on the command line means, whatever its case.
std::optional<QString> keptReleaseNamed(const QString& softwareFolder, const QString& name)
{
    // The match ignores case and returns the kept spelling, so "V2.zip" typed on the command line
    // finds a kept "v2.zip". The install then uses the name as it lies on disk. If two kept names
    // differ only by case, the first one releaseNames yields wins.
    for (const QString& kept : releaseNames(softwareFolder)) {
        if (kept.compare(name, Qt::CaseInsensitive) == 0)
            return kept;
    }
    return std::nullopt;
}

// Why the release a command names cannot be installed, before any instrument is contacted: it
// is not kept. A missing software folder is told when the command runs.
QString installArgumentsProblem(const QStringList& args)
{
    const QString dataFolder = programDataDir();
    // With no data folder there is nothing to compare against. An empty string means no problem
    // here, so the command still runs and needSoftwareFolder reports the missing folder.
    if (dataFolder.isEmpty())
        return {};
    const QString software = softwareFolderFor(dataFolder);
    if (keptReleaseNamed(software, args[0]))
        return {};
    return texts::kCliUnknownRelease.arg(args[0], software);
}

// A nonzero status from needSoftwareFolder returns before anything is listed. Otherwise the sorted
// names go through report.names, which prints them unless --json and keeps them for the record's
// "names" field.
int releasesCommand(const Invocation& call)
{
    QString software;
    if (const int status = needSoftwareFolder(call.report, software))
        return status;
    QStringList names = releaseNames(software);
    sortNames(names);
    call.report.names(names);
    return call.report.finish(BatchEnd::Done);
}

int releaseFetchCommand(const Invocation& call)
{
    QString software;
    if (const int status = needSoftwareFolder(call.report, software))
        return status;
    // The folder is created so the downloaded archive has somewhere to land.
    createFolderPath(software);
    TerminalSession session(call);
    const LatestRelease latest = fetchLatestRelease(session.batches(), software);
    // Any other step means the fetch stopped before an archive was downloaded. Its problem text
    // becomes the error and the command ends Failed.
    if (latest.step != LatestRelease::Step::ArchiveDownloaded) {
        call.report.error(latest.problem);
        return call.report.finish(BatchEnd::Failed);
    }
    // The exit status comes from the download's own result, so a cancelled or failed transfer ends
    // that way. Only a successful one prints the archive name on stdout.
    if (latest.download.succeeded()) {
        call.report.status(texts::kDownloadCompleted);
        call.report.output({latest.archiveName});
    }
    return call.report.finish(latest.download);
}

int releaseInstallCommand(const Invocation& call)
{
    QString software;
    if (const int status = needSoftwareFolder(call.report, software))
        return status;
    // The name is looked up again to get the kept spelling, which installRelease needs for both
    // the path and the name. A miss here is a usage problem rather than a failed install.
    const std::optional<QString> release = keptReleaseNamed(software, call.args[0]);
    if (!release)
        return call.report.usageProblem(texts::kCliUnknownRelease.arg(call.args[0], software));
    TerminalSession session(call);
    InstallSteps steps;
    // installRelease calls these steps around its extract and upload stages, so the terminal shows
    // where the install has got to.
    steps.beforeExtract = [&call] {
        call.report.status(texts::kExtractingZip);
    };
    // the window hides its progress bar here; on a terminal the upload's progress overwrites it
    steps.afterExtract = [] {
    };
    steps.afterUpload = [&call] {
        call.report.status(texts::kUploadCompleted);
    };
    const InstallOutcome outcome = installRelease(
        session.batches(), session.zip(), {software + *release, *release, call.host}, steps);
    if (!outcome.repair.isEmpty())
        call.report.status(outcome.repair);
    // the line says what the instrument now holds
    if (outcome.installed())
        call.report.status(outcome.line);
    else
        call.report.error(outcome.line);
    // The exit status follows the outcome's end, not whether its line went out as a status or an
    // error.
    return call.report.finish(outcome.end);
}

// Repair needs no software folder; it works only on the instrument named by call.host.
int releaseRepairCommand(const Invocation& call)
{
    TerminalSession session(call);
    const InstallOutcome outcome = repairInstall(session.batches(), call.host);
    if (outcome.installed())
        call.report.status(outcome.line);
    else
        call.report.error(outcome.line);
    return call.report.finish(outcome.end);
}

} // namespace

// Install takes exactly one NAME argument, checked by installArgumentsProblem before it runs.
// Install and repair both need a host. The heading is filled with the data and software folder
// names.
CommandGroup releaseCommands()
{
    return {
        texts::kCliReleasesHeading.arg(kDataFolderName, kSoftwareFolderName),
        {
            {
                .name = QStringLiteral("releases"),
                .summary = QStringLiteral("list the release archives kept locally"),
                .run = releasesCommand,
            },
            {
                .name = QStringLiteral("release fetch"),
                .summary = QStringLiteral("download the latest release from the maker's server"),
                .run = releaseFetchCommand,
            },
            {
                .name = QStringLiteral("release install"),
                .synopsis = QStringLiteral("NAME"),
                .summary = QStringLiteral("install a kept release on the instrument"),
                .minimumArguments = 1,
                .maximumArguments = 1,
                .needsHost = true,
                .checkArguments = installArgumentsProblem,
                .run = releaseInstallCommand,
            },
            {
                .name = QStringLiteral("release repair"),
                .summary = QStringLiteral("finish or undo an installation that was cut off"),
                .moreLines = {QStringLiteral(
                    "(one whose lock has not moved for 10 minutes); a live one is left alone")},
                .needsHost = true,
                .run = releaseRepairCommand,
            },
        }};
}

} // namespace zo::cli
