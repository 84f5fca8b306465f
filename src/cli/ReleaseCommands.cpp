#include "cli/ReleaseCommands.h"

#include "cli/CliTexts.h"
#include "cli/DataFolders.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/TerminalSession.h"
#include "core/files/LocalPaths.h"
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
    for (const QString& kept : releaseNames(softwareFolder)) {
        if (kept.compare(name, Qt::CaseInsensitive) == 0)
            return kept;
    }
    return std::nullopt;
}

int releasesCommand(const Invocation&)
{
    QString software;
    if (const int status = needSoftwareFolder(software))
        return status;
    printSortedLines(releaseNames(software));
    return kExitOk;
}

int releaseFetchCommand(const Invocation& call)
{
    QString software;
    if (const int status = needSoftwareFolder(software))
        return status;
    createFolderPath(software);
    TerminalSession session(call.host);
    const LatestRelease latest = fetchLatestRelease(session.batches(), MakeTempDir(), software);
    if (latest.step != LatestRelease::Step::ArchiveDownloaded) {
        say(latest.problem);
        return kExitFailed;
    }
    if (!latest.download.succeeded())
        return kExitFailed;
    say(texts::kDownloadCompleted);
    printLines({latest.archiveName});
    return kExitOk;
}

int releaseInstallCommand(const Invocation& call)
{
    QString software;
    if (const int status = needSoftwareFolder(software))
        return status;
    const std::optional<QString> release = keptReleaseNamed(software, call.args[0]);
    if (!release)
        return usageError(texts::kCliUnknownRelease.arg(call.args[0], software));
    TerminalSession session(call.host);
    InstallSteps steps;
    steps.stillBusy = [&session] {
        return !session.cancelled();
    };
    steps.beforeExtract = [] {
        say(texts::kExtractingZip);
    };
    // the window hides its progress bar here; on a terminal the upload's progress overwrites it
    steps.afterExtract = [] {
    };
    steps.afterUpload = [] {
        say(texts::kUploadCompleted);
    };
    const InstallOutcome outcome = installRelease(
        session.batches(), session.zip(), {software + *release, *release, call.host}, steps);
    say(outcome.line);
    if (outcome.installed)
        return kExitOk;
    return outcome.unreachable ? kExitUnreachable : kExitFailed;
}

} // namespace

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
                .run = releaseInstallCommand,
            },
        }};
}

} // namespace zo::cli
