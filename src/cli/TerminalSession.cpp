/*
 * Connects one command's transfer component, zip component and batches to the terminal. The
 * constructor builds the host and batches on the webCopy, and a CommandGuard begins a command on
 * the batches' Command for the session's life. It then applies the options before any transfer and
 * connects signals so that errors, finished items and progress reach the UnitReport. Last, it
 * starts a timer that polls for Ctrl+C. CliHost gives the batches the address and port from the
 * command line and sends their error log to the same report.
 */
#include "cli/TerminalSession.h"

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/LineWriter.h"
#include "cli/UnitReport.h"
#include "core/device/CommandProgress.h"
#include "core/device/DeviceAccount.h"
#include "core/device/ProgressTexts.h"
#include "core/device/TransferTexts.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/ShownText.h"

#include <algorithm>

namespace zo::cli {
namespace {

// how often a Ctrl+C is looked for while the event loop runs
constexpr int kInterruptPollMs = 100;
// between the file's progress and the whole command's on the progress line
const QString kFiguresGap = QStringLiteral(" | ");

} // namespace

int CliHost::ftpPort() const
{
    // The --port option wins; without it the device's usual port is used.
    return m_port.value_or(devicePort());
}

void CliHost::appendErrorLog(const QString& line)
{
    // names and replies from the instrument never reach the terminal raw
    m_report.error(shownSafely(line));
}

TerminalSession::TerminalSession(const Invocation& call)
    : m_report(call.report), m_host(call.host, call.options.port, call.report),
      m_batches(m_webCopy, m_host), m_command(m_batches.command())
{
    applyOptions(call.options);
    reportErrors();
    reportTransfers();
    // Progress is drawn only when the style allows it (off with --quiet) and stderr is a terminal,
    // so redirected output does not fill with progress lines.
    if (m_report.style().progress && stderrIsTerminal())
        showProgress();
    cancelOnInterrupt();
}

void TerminalSession::applyOptions(const Options& options)
{
    // A timeout left unset in the options keeps TWebCopy's own value; passive mode is always taken
    // from the options.
    if (options.connectTimeoutMs)
        m_webCopy.setConnectTimeoutMs(*options.connectTimeoutMs);
    if (options.stallTimeoutMs)
        m_webCopy.setStallTimeoutMs(*options.stallTimeoutMs);
    m_webCopy.FTPPassive = options.passive;
}

void TerminalSession::reportErrors()
{
    QObject::connect(&m_webCopy, &TWebCopy::OnErrorInfo, [this](int code, const QString& text) {
        m_batches.handleErrorInfo(code, text);
    });
    // the window keeps quiet here, since the instrument may not have had the file; a script
    // that named the file wants to know
    QObject::connect(&m_webCopy, &TWebCopy::OnRemovedFileFailed, [this](int idx) {
        // The index from the signal picks the item, whose target folder and URL name what was not
        // deleted.
        const TWebCopyItem& item = m_webCopy.Items[idx];
        m_report.error(texts::kCliNotDeleted.arg(item.TargetDir, item.URL));
    });
    m_zip.setErrorReporter([this](const QString& line) { m_report.error(line); });
}

void TerminalSession::reportTransfers()
{
    // This is connected even without progress, so the record's files and bytes are complete
    // however the command is shown.
    QObject::connect(&m_webCopy, &TWebCopy::OnFileDone,
                     [this](int idx) { m_report.itemDone(m_webCopy.Items[idx]); });
}

void TerminalSession::showProgress()
{
    QObject::connect(&m_webCopy, &TWebCopy::OnFileStart, [this](int idx) {
        const FileStartTexts shown =
            fileStartTexts(m_webCopy.Items[idx], idx, m_webCopy.Items.Count());
        m_fileLine = shown.operation + shown.file;
        drawProgress(m_fileLine);
    });
    QObject::connect(
        &m_webCopy, &TWebCopy::OnCopyProgress, [this](int, quint64 size, quint64 total) {
            // A zero total gives no percent at all. For example, 512 of 2048 bytes gives " 25%".
            const QString percent =
                total ? QStringLiteral(" %1%").arg(size * 100 / total) : QString();
            // Progress across all the command's batches is added after the gap only when there is
            // some to show.
            const QString command =
                commandProgressText(m_batches.command().progress(), m_batches.clockMs(), true);
            drawProgress(m_fileLine + percent +
                         (command.isEmpty() ? QString() : kFiguresGap + command));
        });
    // An empty progress line is drawn when a file ends, alongside the itemDone connection above.
    QObject::connect(&m_webCopy, &TWebCopy::OnFileDone, [this] { drawProgress(QString()); });
    QObject::connect(&m_zip, &TZipBuilder::OnTotalProgress, [this](qint64, int percent) {
        // The percent is capped at 100 before it is shown.
        drawProgress(
            QStringLiteral("%1 %2%").arg(texts::kExtractingZip).arg(std::min(percent, 100)));
    });
}

void TerminalSession::cancelOnInterrupt()
{
    QObject::connect(&m_interruptPoll, &QTimer::timeout, [this] {
        // m_cancelled makes later polls do nothing, so one Ctrl+C cancels once and not every 100
        // ms.
        if (!interruptRequested() || m_cancelled)
            return;
        m_cancelled = true;
        m_report.markCancelled();
        m_batches.cancelCommand();
        m_zip.Cancel();
        m_report.status(texts::kAborted);
    });
    // The timer fires only while an event loop runs on this thread.
    m_interruptPoll.start(kInterruptPollMs);
}

} // namespace zo::cli
