// The busy state of the window: a command's press, its cancel or refusal, its end, and what the
// status bar says when it has ended.

#include "core/device/DeviceBatches.h"
#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
#include "core/pages/CommandOutcomes.h"
#include "core/releases/ReleaseTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoFtpForm.h"

#include <QPushButton>
#include <QTimer>

namespace zo {
namespace {

// how long a refused press says why in the status bar
constexpr int kRefusalShownMs = 8000;
// how often the whole command's figures follow the clock
constexpr int kProgressTickMs = 1000;

} // namespace

CommandRun::CommandRun(TZoFtpForm& form, WindowCommand command)
    : m_form(form), m_began(form.ToggleBusy(command))
{}

CommandRun::~CommandRun()
{
    if (m_began)
        m_form.endCommand();
}

WindowCommand TZoFtpForm::runningCommand() const
{
    return m_running ? m_running->command : WindowCommand::None;
}

bool TZoFtpForm::pressedWhileCommandRuns(WindowCommand command)
{
    if (!m_running)
        return false;
    if (command == m_running->command && commandInfo(command).cancelledByItsButton)
        cancelCommand();
    else
        refusePress();
    return true;
}

bool TZoFtpForm::ToggleBusy(WindowCommand command)
{
    if (pressedWhileCommandRuns(command))
        return false;
    startCommand(command);
    return true;
}

void TZoFtpForm::refusePress()
{
    ErrorLog->addLine(texts::kRefusedWhileRunning);
    // where the user looks after a press that did nothing
    StatusBar->showMessage(texts::kRefusedPress.arg(m_running->caption), kRefusalShownMs);
}

void TZoFtpForm::startCommand(WindowCommand command)
{
    const WindowCommandInfo& info = commandInfo(command);
    QObject* control = commandControl(*this, command);
    m_running =
        std::make_unique<RunningCommand>(command, controlCaption(control), m_batches->command());
    Busy = info.holdsBusy;
    if (info.cancelledByItsButton && control) {
        control->setProperty("text", texts::kCaptionCancel);
        if (command == WindowCommand::GetAll)
            SavedGetAllCaption = m_running->caption;
    }
    // "Get Latest" waits while another command with a cancelling button runs; during its own
    // downloads it is that button
    RefreshList->setEnabled(!info.cancelledByItsButton || command == WindowCommand::GetLatest);
    StatusBar->setPanelText(OfficeStatusBar::kCommandPanel, QString());
    if (!m_progressTicker) {
        m_progressTicker = new QTimer(this);
        connect(m_progressTicker, &QTimer::timeout, this, &TZoFtpForm::showCommandProgress);
    }
    m_progressTicker->start(kProgressTickMs);
}

void TZoFtpForm::showCommandProgress()
{
    if (m_running)
        StatusBar->setPanelText(
            OfficeStatusBar::kCommandPanel,
            commandProgressText(m_batches->command().progress(), m_batches->clockMs(), true));
}

void TZoFtpForm::cancelCommand()
{
    if (!m_running)
        return;
    m_batches->cancelCommand();
    ZipBuilder->Cancel();
    Busy = false;
    showCommandOutcome(texts::kAborted);
}

void TZoFtpForm::endCommand()
{
    if (!m_running)
        return;
    QObject* control = commandControl(*this, m_running->command);
    if (commandInfo(m_running->command).cancelledByItsButton && control)
        control->setProperty("text", m_running->caption);
    const bool closeRequested = m_running->closeRequested;
    // a refusal's reason was that this command ran: it makes way for how the command ended
    StatusBar->clearMessage();
    // what the command moved in all stays shown; its speed is over
    m_progressTicker->stop();
    StatusBar->setPanelText(
        OfficeStatusBar::kCommandPanel,
        commandProgressText(m_batches->command().progress(), m_batches->clockMs(), false));
    m_running.reset();
    Busy = false;
    RefreshList->setEnabled(true);
    if (closeRequested)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

BatchResult TZoFtpForm::commandEnd(const BatchResult& result) const
{
    BatchResult ended = result;
    ended.stop = strongerEnd(ended.stop, m_batches->command().stop());
    return ended;
}

bool TZoFtpForm::commandLogged() const
{
    return m_running && m_running->linesLogged > 0;
}

void TZoFtpForm::showCommandEnd(const BatchResult& result, const QString& success)
{
    showCommandOutcome(endText(commandEnd(result), success, commandLogged()));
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
    return m_running || Busy || WebCopy->isExecuting();
}

void TZoFtpForm::clearStaleProgress(bool keepOutcome)
{
    if (commandRuns())
        return;
    // what a command wrote there itself ("Extracting ZIP" after a failed extraction) goes
    if (!keepOutcome || StatusBar->panelText(0) != m_outcome)
        StatusBar->setPanelText(0, QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setPanelText(OfficeStatusBar::kCommandPanel, QString());
    StatusBar->setProgressStyle(PanelStyle::Text);
    StatusBar->setProgressPosition(0);
}

} // namespace zo
