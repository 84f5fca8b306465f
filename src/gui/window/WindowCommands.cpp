// The window's own commands: help, the About box, F5 and passive mode.

#include "core/engine/TWebCopy.h"
#include "core/window/HelpText.h"
#include "core/window/TExeInfo.h"
#include "core/window/Versions.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/HelpWindow.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/SettingsStore.h"
#include "gui/window/ZoFtpForm.h"

#include <QCheckBox>
#include <QTabWidget>

namespace zo {

void TZoFtpForm::HelpClick()
{
    // The help window is made once, owned by the form and reused; its About request opens the same
    // box as the form's own About.
    if (!m_help) {
        m_help = new HelpWindow(this);
        connect(m_help, &HelpWindow::aboutRequested, this, &TZoFtpForm::AboutClick);
    }
    // The page is rebuilt on each opening from the current data folder and settings location.
    m_help->setPage(helpPageHtml({DataDir, JvAppRegistryStorage->location()}));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

HelpWindow* TZoFtpForm::helpWindow() const
{
    return m_help;
}

void TZoFtpForm::AboutClick()
{
    // With the help window showing, the About box is parented to it, so it comes up over that
    // window and not behind it.
    QWidget* parent = m_help && m_help->isVisible() ? static_cast<QWidget*>(m_help) : this;
    showMessage(parent, {MessageIcon::Information,
                         aboutText(ExeInfo->FileVersion(), libraryVersions()),
                         {MessageButton::Ok}});
}

void TZoFtpForm::RefreshCurrentPage()
{
    // Pages other than these three have nothing to refresh, so F5 does nothing there.
    QWidget* page = MainPager->currentWidget();
    if (page == ScreenDumps) {
        RefreshScreenDumpList();
    } else if (page == SoftwareUpdate) {
        // the release chosen stays chosen when it is still there
        const QString chosen = SoftwareReleases->selectedLine();
        RefreshReleaseList();
        // No previous selection gives index -1, nothing chosen; otherwise the same line's index in
        // the rebuilt list, then the click handler updates for that selection.
        SoftwareReleases->setItemIndex(chosen.isEmpty() ? -1
                                                        : SoftwareReleases->indexOfLine(chosen));
        SoftwareReleasesClick();
    } else if (page == ReportFiles) {
        ListReportsClick();
    }
}

void TZoFtpForm::PassiveModeClick()
{
    // The checkbox's state is copied to the transfer component on each toggle.
    WebCopy->FTPPassive = PassiveMode->isChecked();
}

} // namespace zo
