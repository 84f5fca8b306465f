// The window's batch operations and the handlers of the transfer component's events: busy
// state, status bar progress and the error log.

#include "core/device/DeviceBatches.h"
#include "core/device/ProgressTexts.h"
#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
#include "gui/device/CommandRun.h"
#include "gui/device/WindowBatchHost.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoFtpForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace zo {

QString WindowBatchHost::addressText() const
{
    // This is the box's current text, typed or chosen, with no check of its form.
    return m_form.ZoIPAddress->currentText();
}

bool WindowBatchHost::isBusy() const
{
    return m_form.Busy;
}

void WindowBatchHost::appendErrorLog(const QString& line)
{
    // m_running is set only while a command runs. Lines added at other times are shown but counted
    // for no command.
    m_form.ErrorLog->addLine(line);
    // a command's failure points at the log only where the log tells why
    if (m_form.m_running)
        ++m_form.m_running->linesLogged;
}

void WindowBatchHost::showErrorLog()
{
    // Only the page changes. The log's contents and selection are left as they were.
    m_form.MainPager->setCurrentWidget(m_form.ErrorLogPage);
}

void TZoFtpForm::DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names)
{
    // These four forward to the batches, which run on the transfer component and report through
    // this host.
    m_batches->DeleteRemoteFiles(remotePrefix, names);
}

void TZoFtpForm::TransferFiles(const QString& localDir, const QString& remotePrefix,
                               const QStringList& names, bool upload)
{
    m_batches->TransferFiles(localDir, remotePrefix, names, upload);
}

void TZoFtpForm::ListRemoteFiles(const QString& remotePattern, QStringList& names,
                                 bool wantDirectories)
{
    m_batches->ListRemoteFiles(remotePattern, names, wantDirectories);
}

void TZoFtpForm::ReportFailedTransfers()
{
    m_batches->ReportFailedTransfers();
}

void TZoFtpForm::WebCopyFileStart(int idx)
{
    // idx indexes WebCopy->Items. fileStartTexts also takes the item count, so the operation text
    // can place this file among the others.
    const TWebCopyItem& item = WebCopy->Items[idx];
    const FileStartTexts shown = fileStartTexts(item, idx, WebCopy->Items.Count());
    StatusBar->setProgressStyle(shown.showsProgress ? PanelStyle::Progress : PanelStyle::Text);
    // The position starts at 0 for each file. A previous file's bar is never carried over.
    StatusBar->setProgressPosition(0);
    StatusBar->setPanelText(0, shown.operation);
    StatusBar->setPanelText(1, shown.file);
}

void TZoFtpForm::WebCopyFileDone(int idx)
{
    // Only an address that a file really went to or came from is remembered.
    RememberDeviceAddress(WebCopy->Items[idx].FTPHost);
    StatusBar->setPanelText(0, QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setProgressStyle(PanelStyle::Text);
    // The file's own texts are cleared, and then the command's overall progress is shown again.
    showCommandProgress();
}

void TZoFtpForm::WebCopyCopyProgress(int /*fileidx*/, quint64 size, quint64 totsize)
{
    // The maximum is reset only when the total differs. For example, when a 40 000-byte file
    // follows a 10 000-byte one, the maximum changes once and each later call moves only the
    // position.
    if (StatusBar->progressMax() != totsize)
        StatusBar->setProgressMax(totsize);
    StatusBar->setProgressPosition(size);
    showCommandProgress();
}

void TZoFtpForm::WebCopyErrorInfo(int ErrorCode, const QString& ErrorInfo)
{
    // Error codes and their wording are judged by the batches, not here.
    m_batches->handleErrorInfo(ErrorCode, ErrorInfo);
}

void TZoFtpForm::WebCopyRemovedFileFailed(int /*idx*/)
{
    // a refused delete is not reported: the instrument may simply not have had the file
}

void TZoFtpForm::ClearLogClick()
{
    // This clears only the lines shown in the window. A running command's linesLogged count is not
    // reset.
    ErrorLog->clearLines();
}

} // namespace zo
