// The window's batch operations and the handlers of the transfer component's events: busy
// state, status bar progress and the error log.

#include "core/device/DeviceBatches.h"
#include "core/device/ProgressTexts.h"
#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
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
    return m_form.ZoIPAddress->currentText();
}

bool WindowBatchHost::isBusy() const
{
    return m_form.Busy;
}

void WindowBatchHost::appendErrorLog(const QString& line)
{
    m_form.ErrorLog->addLine(line);
}

void WindowBatchHost::showErrorLog()
{
    m_form.MainPager->setCurrentWidget(m_form.ErrorLogPage);
}

void TZoFtpForm::DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names)
{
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

namespace {

// Commands whose button reads "Cancel" while they run: its second press cancels them.
bool cancelledByItsButton(WindowCommand command)
{
    return command == WindowCommand::CopyToZo || command == WindowCommand::GetAll;
}

// The long user commands: their transfers report failures while they run.
bool holdsBusy(WindowCommand command)
{
    switch (command) {
    case WindowCommand::GetLatest:
    case WindowCommand::CopyToZo:
    case WindowCommand::GetAll:
    case WindowCommand::DropPatterns:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TZoFtpForm::pressedWhileCommandRuns(WindowCommand command)
{
    if (RunningCommand == WindowCommand::None)
        return false;
    if (command == RunningCommand && cancelledByItsButton(command))
        cancelCommand();
    else
        ErrorLog->addLine(texts::kRefusedWhileRunning);
    return true;
}

bool TZoFtpForm::ToggleBusy(WindowCommand command)
{
    if (pressedWhileCommandRuns(command))
        return false;
    startCommand(command);
    return true;
}

void TZoFtpForm::startCommand(WindowCommand command)
{
    RunningCommand = command;
    m_commandScope = std::make_unique<CommandScope>(*m_batches);
    Busy = holdsBusy(command);
    // "Get Latest" waits while a command with a cancelling button runs
    RefreshList->setEnabled(!cancelledByItsButton(command));
}

void TZoFtpForm::cancelCommand()
{
    if (RunningCommand == WindowCommand::None)
        return;
    m_batches->cancelCommand();
    ZipBuilder->Cancel();
    Busy = false;
    showCommandOutcome(texts::kAborted);
}

void TZoFtpForm::endCommand()
{
    RunningCommand = WindowCommand::None;
    m_commandScope.reset();
    Busy = false;
    RefreshList->setEnabled(true);
    if (m_closeRequested)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TZoFtpForm::WebCopyFileStart(int idx)
{
    const TWebCopyItem& item = WebCopy->Items[idx];
    const FileStartTexts shown = fileStartTexts(item, idx, WebCopy->Items.Count());
    StatusBar->setProgressStyle(shown.showsProgress ? PanelStyle::Progress : PanelStyle::Text);
    StatusBar->setProgressPosition(0);
    StatusBar->setPanelText(0, shown.operation);
    StatusBar->setPanelText(1, shown.file);
}

void TZoFtpForm::WebCopyFileDone(int idx)
{
    RememberDeviceAddress(WebCopy->Items[idx].FTPHost);
    StatusBar->setPanelText(0, QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setProgressStyle(PanelStyle::Text);
}

void TZoFtpForm::WebCopyCopyProgress(int /*fileidx*/, quint64 size, quint64 totsize)
{
    if (StatusBar->progressMax() != totsize)
        StatusBar->setProgressMax(totsize);
    StatusBar->setProgressPosition(size);
}

void TZoFtpForm::WebCopyErrorInfo(int ErrorCode, const QString& ErrorInfo)
{
    m_batches->handleErrorInfo(ErrorCode, ErrorInfo);
}

void TZoFtpForm::WebCopyRemovedFileFailed(int /*idx*/)
{
    // a refused delete is not reported: the instrument may simply not have had the file
}

void TZoFtpForm::showCommandOutcome(const QString& outcome)
{
    StatusBar->setPanelText(0, outcome);
    StatusBar->setPanelText(1, QString());
    StatusBar->setProgressStyle(PanelStyle::Text);
    StatusBar->setProgressPosition(0);
    m_outcome = outcome;
}

bool TZoFtpForm::commandRuns() const
{
    return RunningCommand != WindowCommand::None || Busy || WebCopy->isExecuting();
}

void TZoFtpForm::clearStaleProgress(bool keepOutcome)
{
    if (commandRuns())
        return;
    // what a command wrote there itself ("Extracting ZIP" after a failed extraction) goes
    if (!keepOutcome || StatusBar->panelText(0) != m_outcome)
        StatusBar->setPanelText(0, QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setProgressStyle(PanelStyle::Text);
    StatusBar->setProgressPosition(0);
}

void TZoFtpForm::ClearLogClick()
{
    ErrorLog->clearLines();
}

} // namespace zo
