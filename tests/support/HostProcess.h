#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <memory>
#include <optional>

namespace zo::test {

// A helper program of the build machine (the simulator, Python's zip writer) that a test runs.
// Normally a QProcess. A test that runs as a Windows program under Wine cannot read the output
// of a Linux program it starts: there ZOFTP_TEST_LAUNCHER (host:port, with the secret in
// ZOFTP_TEST_LAUNCHER_TOKEN) names tests/support/host_launcher.py, which starts the program on
// the Linux side and relays its output; Windows paths among the arguments become Linux paths.
class HostProcess
{
public:
    HostProcess() = default;
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Starts the program and gives it the input; keepInputOpen leaves its standard input open
    // until stop(). On failure, errorString() says why.
    bool start(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               bool keepInputOpen = false);
    bool isRunning();
    // Waits at most this long for more output; returns at once when the program has ended.
    void waitForOutput(int timeoutMs);
    QByteArray takeOutput();
    QByteArray takeErrors();
    // Waits for the program to end; false when it still runs after the time.
    bool waitForFinished(int timeoutMs);
    // The exit status of a program that ended normally; nothing after a crash or a signal.
    std::optional<int> exitCode() const;
    // Closes its input and ends it: politely first, then by force.
    void stop();
    QString errorString() const { return m_error; }

    // Whether the programs run through the launcher.
    static bool throughLauncher();

private:
    bool startThroughLauncher(const QString& program, const QStringList& arguments,
                              const QByteArray& input, bool keepInputOpen);
    void readMessages();

    QProcess m_process;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_pending;
    QByteArray m_output;
    QByteArray m_errors;
    std::optional<int> m_exit;
    bool m_ended = false;
    QString m_error;
};

} // namespace zo::test
