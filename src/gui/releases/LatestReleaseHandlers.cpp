// "Get Latest": the manifest from the maker's web server, then the release archive it names.

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/pages/CommandOutcomes.h"
#include "core/releases/LatestRelease.h"
#include "core/releases/ReleaseTexts.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoFtpForm.h"

#include <QScopeGuard>

namespace zo {

void TZoFtpForm::RefreshListClick()
{
    // pressed again while its own downloads (or any other command) run
    if (!ToggleBusy(WindowCommand::GetLatest))
        return;
    const auto ended = qScopeGuard([this] { endCommand(); });
    // without a data folder the archive would land in whatever folder the program started in
    if (DataDir.isEmpty()) {
        showErrorOk(this, texts::kNoSoftwareFolder);
        return;
    }
    const LatestRelease latest = fetchLatestRelease(*m_batches, softwareFolder());
    switch (latest.step) {
    case LatestRelease::Step::ManifestUnreadable:
        showCommandOutcome(Busy ? texts::kOutcomeFailed : texts::kAborted);
        showErrorOk(this, latest.problem);
        break;
    case LatestRelease::Step::NoNewVersion:
        showCommandOutcome(latest.problem);
        showErrorCancel(this, latest.problem);
        break;
    case LatestRelease::Step::ArchiveDownloaded:
        RefreshReleaseList();
        SoftwareReleases->setItemIndex(SoftwareReleases->indexOfLine(latest.archiveName));
        SoftwareReleasesClick();
        // a failed download has its line in the error log; it is not also called completed
        showCommandOutcome(!Busy ? texts::kAborted
                                 : commandOutcome(latest.download, texts::kDownloadCompleted));
        break;
    }
}

} // namespace zo
