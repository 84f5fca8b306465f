// "Get Latest": the manifest from the maker's web server, then the release archive it names.

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/pages/CommandOutcomes.h"
#include "core/releases/LatestRelease.h"
#include "core/releases/ReleaseTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::RefreshListClick()
{
    // pressed again while its own downloads run it cancels them; while another command runs it
    // is refused
    const CommandRun run(*this, WindowCommand::GetLatest);
    if (!run)
        return;
    // without a data folder the archive would land in whatever folder the program started in
    if (DataDir.isEmpty()) {
        showErrorOk(this, texts::kNoSoftwareFolder);
        return;
    }
    const LatestRelease latest = fetchLatestRelease(*m_batches, softwareFolder());
    switch (latest.step) {
    case LatestRelease::Step::ManifestUnreadable: {
        BatchResult unread;
        unread.failed = 1;
        unread.failureCause = latest.problem;
        showCommandEnd(unread, {});
        // the user who cancelled knows why nothing came
        if (!m_batches->command().cancelled())
            showErrorOk(this, latest.problem);
        break;
    }
    case LatestRelease::Step::NoNewVersion:
        showCommandOutcome(latest.problem);
        showErrorCancel(this, latest.problem);
        break;
    case LatestRelease::Step::ArchiveDownloaded:
        RefreshReleaseList();
        SoftwareReleases->setItemIndex(SoftwareReleases->indexOfLine(latest.archiveName));
        SoftwareReleasesClick();
        // a failed download has its line in the error log; it is not also called completed
        showCommandEnd(latest.download, texts::kDownloadCompleted);
        break;
    }
}

} // namespace zo
