/*
 * Runs a helper program in one of two ways. It can run as a local QProcess, or, when the launcher
 * variable is set, the launcher runs it over TCP and relays its output. Each public method checks
 * m_socket first: without one it forwards to m_process, and with one it drains the socket through
 * readMessages. readMessages splits the newline-ended JSON replies into output, errors, an exit
 * status or a launch failure. m_ended and m_exit carry the program's state between calls. stop
 * runs from the destructor, so a HostProcess that goes out of scope ends its program.
 */
#include "HostProcess.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zo::test {
namespace {

// Bounds starting the local process, connecting to the launcher and writing the request.
constexpr int kConnectMs = 10000;
// terminated, then killed after 5 s
constexpr int kStopMs = 15000;

} // namespace

HostProcess::~HostProcess()
{
    stop();
}

bool HostProcess::throughLauncher()
{
    // Only presence counts. A value with no colon gets the "does not answer" error in
    // startThroughLauncher.
    return qEnvironmentVariableIsSet("ZOFTP_TEST_LAUNCHER");
}

bool HostProcess::start(const QString& program, const QStringList& arguments,
                        const QByteArray& input, bool keepInputOpen)
{
    // The launcher path never touches m_process. It stays NotRunning, and later calls branch on
    // m_socket.
    if (throughLauncher())
        return startThroughLauncher(program, arguments, input, keepInputOpen);
    // Separate channels keep takeOutput and takeErrors reading different streams.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kConnectMs)) {
        m_error = m_process.errorString();
        return false;
    }
    if (!input.isEmpty())
        m_process.write(input);
    // Closing input gives the program end of file after the given bytes. With keepInputOpen it
    // stays open until stop closes it.
    if (!keepInputOpen)
        m_process.closeWriteChannel();
    return true;
}

bool HostProcess::startThroughLauncher(const QString& program, const QStringList& arguments,
                                       const QByteArray& input, bool keepInputOpen)
{
    const QString launcher = qEnvironmentVariable("ZOFTP_TEST_LAUNCHER");
    const qsizetype colon = launcher.lastIndexOf(QLatin1Char(':'));
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(launcher.left(colon), launcher.mid(colon + 1).toUShort());
    if (colon < 0 || !m_socket->waitForConnected(kConnectMs)) {
        m_error = QStringLiteral("the launcher at %1 does not answer: %2")
                      .arg(launcher, m_socket->errorString());
        return false;
    }
    // The input travels as base64 text, because a JSON string cannot hold arbitrary bytes.
    const QJsonObject request{{"token", qEnvironmentVariable("ZOFTP_TEST_LAUNCHER_TOKEN")},
                              {"program", program},
                              {"arguments", QJsonArray::fromStringList(arguments)},
                              {"input", QString::fromLatin1(input.toBase64())},
                              {"keep_input_open", keepInputOpen}};
    // One compact object ended by a newline, the same framing readMessages expects of the replies.
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!m_socket->waitForBytesWritten(kConnectMs)) {
        m_error = QStringLiteral("the launcher took no request: ") + m_socket->errorString();
        return false;
    }
    // True means only that the request was written. A launch failure arrives later as a message
    // with none of out, err or exit.
    return true;
}

void HostProcess::readMessages()
{
    if (!m_socket)
        return;
    // A message split across reads waits in m_pending until its newline arrives.
    m_pending += m_socket->readAll();
    // Each pass consumes one full line. With pending text {"out":"aGk="}\n{"ex, the first message
    // is handled and the partial one is kept.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QJsonObject message = QJsonDocument::fromJson(m_pending.left(end)).object();
        m_pending.remove(0, end + 1);
        if (message.contains(QLatin1String("out"))) {
            m_output += QByteArray::fromBase64(message.value("out").toString().toLatin1());
        } else if (message.contains(QLatin1String("err"))) {
            m_errors += QByteArray::fromBase64(message.value("err").toString().toLatin1());
        } else if (message.contains(QLatin1String("exit"))) {
            // A negative status ends the run but leaves m_exit empty, so exitCode returns nothing.
            const int status = message.value("exit").toInt();
            m_ended = true;
            if (status >= 0)
                m_exit = status;
        } else {
            m_ended = true;
            m_error = QStringLiteral("the launcher did not start it: ") +
                      message.value("error").toString();
        }
    }
    // A closed connection also ends the run, so waiters stop instead of looping until their
    // deadline.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        m_ended = true;
}

bool HostProcess::isRunning()
{
    if (!m_socket)
        return m_process.state() == QProcess::Running;
    readMessages();
    return !m_ended;
}

void HostProcess::waitForOutput(int timeoutMs)
{
    if (!m_socket) {
        m_process.waitForReadyRead(timeoutMs);
        return;
    }
    if (!isRunning())
        return;
    m_socket->waitForReadyRead(timeoutMs);
    readMessages();
}

QByteArray HostProcess::takeOutput()
{
    if (!m_socket)
        return m_process.readAllStandardOutput();
    readMessages();
    // The buffer is handed over and emptied, so each byte is returned once.
    return std::exchange(m_output, {});
}

QByteArray HostProcess::takeErrors()
{
    if (!m_socket)
        return m_process.readAllStandardError();
    readMessages();
    // m_error is appended but not cleared, so a launcher error appears in every call.
    return std::exchange(m_errors, {}) + m_error.toUtf8();
}

bool HostProcess::waitForFinished(int timeoutMs)
{
    if (!m_socket)
        return m_process.waitForFinished(timeoutMs);
    // Waits in slices of at most 200 ms so isRunning rechecks the state between reads. A 1000 ms
    // wait makes about five slices.
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning() && !deadline.hasExpired())
        m_socket->waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
    return !isRunning();
}

std::optional<int> HostProcess::exitCode() const
{
    if (!m_socket) {
        // A program still running, or one that crashed, gives nothing.
        if (m_process.state() != QProcess::NotRunning ||
            m_process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return m_process.exitCode();
    }
    return m_exit;
}

void HostProcess::stop()
{
    if (m_socket) {
        // any byte asks the launcher to end the program; its exit tells that it is gone
        if (isRunning() && m_socket->write("x", 1) == 1 && m_socket->waitForBytesWritten(kStopMs))
            waitForFinished(kStopMs);
        // After the reset, later calls take the QProcess branch, where m_process reads as not
        // running. A second stop from the destructor therefore returns at once.
        m_socket->abort();
        m_socket.reset();
        m_ended = true;
        return;
    }
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Input is closed first so a program reading it sees end of file. Then it is terminated, and
    // killed if still alive after 5 s.
    m_process.closeWriteChannel();
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace zo::test
