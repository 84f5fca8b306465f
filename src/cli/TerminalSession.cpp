#include "cli/TerminalSession.h"

#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/Output.h"
#include "core/device/ProgressTexts.h"
#include "core/device/TransferTexts.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/ShownText.h"

#include <algorithm>

namespace zo::cli {
namespace {

// how often a Ctrl+C is looked for while the event loop runs
constexpr int kInterruptPollMs = 100;

// ends the line a carriage return went back to, wiping what a longer line left behind
constexpr const char* kClearToLineEnd = "\x1b[K";

} // namespace

void CliHost::appendErrorLog(const QString& line)
{
    // names and replies from the instrument never reach the terminal raw
    say(shownSafely(line));
}

TerminalSession::TerminalSession(const QString& host) : m_host(host), m_batches(m_webCopy, m_host)
{
    reportErrors();
    if (stderrIsTerminal())
        showProgress();
    cancelOnInterrupt();
}

void TerminalSession::reportErrors()
{
    QObject::connect(&m_webCopy, &TWebCopy::OnErrorInfo, [this](int code, const QString& text) {
        m_batches.handleErrorInfo(code, text);
    });
    // the window keeps quiet here, since the instrument may not have had the file; a script
    // that named the file wants to know
    QObject::connect(&m_webCopy, &TWebCopy::OnRemovedFileFailed, [this](int idx) {
        const TWebCopyItem& item = m_webCopy.Items[idx];
        say(texts::kCliNotDeleted.arg(item.TargetDir, item.URL));
    });
    m_zip.setErrorReporter(say);
}

void TerminalSession::showProgress()
{
    QObject::connect(&m_webCopy, &TWebCopy::OnFileStart, [this](int idx) {
        const FileStartTexts shown =
            fileStartTexts(m_webCopy.Items[idx], idx, m_webCopy.Items.Count());
        m_fileLine = shown.operation + shown.file;
        drawProgressLine(m_fileLine);
    });
    QObject::connect(&m_webCopy, &TWebCopy::OnCopyProgress,
                     [this](int, quint64 size, quint64 total) {
                         const QString percent =
                             total ? QStringLiteral(" %1%").arg(size * 100 / total) : QString();
                         drawProgressLine(m_fileLine + percent);
                     });
    QObject::connect(&m_webCopy, &TWebCopy::OnFileDone, [this] { drawProgressLine(QString()); });
    QObject::connect(&m_zip, &TZipBuilder::OnTotalProgress, [this](qint64, int percent) {
        drawProgressLine(
            QStringLiteral("%1 %2%").arg(texts::kExtractingZip).arg(std::min(percent, 100)));
    });
}

void TerminalSession::drawProgressLine(const QString& line)
{
    standardError() << '\r' << line << kClearToLineEnd << Qt::flush;
}

void TerminalSession::cancelOnInterrupt()
{
    installInterruptHandler();
    QObject::connect(&m_interruptPoll, &QTimer::timeout, [this] {
        if (!interruptRequested() || m_cancelled)
            return;
        m_cancelled = true;
        m_webCopy.CancelCopy();
        m_zip.Cancel();
        say(texts::kAborted);
    });
    m_interruptPoll.start(kInterruptPollMs);
}

} // namespace zo::cli
