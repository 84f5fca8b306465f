// "Copy to Zo": the selected release installed in the instrument's setup folder, staged so that
// the instrument keeps its software if anything goes wrong.

#include "core/files/TZipBuilder.h"
#include "core/releases/InstallRelease.h"
#include "core/releases/ReleaseTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoFtpForm.h"

#include <QPushButton>
#include <QTabWidget>

namespace zo {

void TZoFtpForm::CopySwToZoClick()
{
    if (SoftwareReleases->itemIndex() < 0)
        return;
    // the install's own "Cancel" stops it; while another command runs the press is refused
    if (pressedWhileCommandRuns(WindowCommand::CopyToZo))
        return;
    // asked every time: a press meant as "Cancel" that arrives just after an install has ended
    // cannot start another
    const InstallRequest request{softwareFolder() + SoftwareReleases->selectedLine(),
                                 SoftwareReleases->selectedLine(), addressText()};
    if (!confirmDestructive(this, texts::kConfirmInstall.arg(request.archiveName, request.address)))
        return;
    const CommandRun run(*this, WindowCommand::CopyToZo);
    if (!run)
        return;

    InstallSteps steps;
    steps.beforeExtract = [this] {
        StatusBar->setPanelText(0, texts::kExtractingZip);
        StatusBar->setProgressMax(100);
        StatusBar->setProgressPosition(0);
        StatusBar->setProgressStyle(PanelStyle::Progress);
    };
    steps.afterExtract = [this] {
        StatusBar->setProgressStyle(PanelStyle::Text);
    };
    steps.afterUpload = [this] {
        StatusBar->setPanelText(0, texts::kUploadCompleted);
    };
    const InstallOutcome outcome = installRelease(*m_batches, *ZipBuilder, request, steps);
    // what an install cut off earlier had left was put right first
    if (!outcome.repair.isEmpty())
        ErrorLog->addLine(outcome.repair);
    showCommandOutcome(outcome.line);
    if (outcome.installed())
        return;
    ErrorLog->addLine(outcome.line);
    // nothing was done: the user learns at once who holds the instrument
    if (outcome.end == BatchEnd::Refused) {
        showErrorOk(this, outcome.line);
        return;
    }
    // what the instrument holds after a failure is shown; the user knows what a cancel did
    if (outcome.end != BatchEnd::Cancelled)
        MainPager->setCurrentWidget(ErrorLogPage);
}

void TZoFtpForm::ZipBuilderTotalProgress(qint64 /*TotalSize*/, int PerCent)
{
    StatusBar->setProgressPosition(static_cast<quint64>(std::max(PerCent, 0)));
}

} // namespace zo
