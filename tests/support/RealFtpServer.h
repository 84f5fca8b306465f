#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zo::test {

// A real FTP server of Debian's, unpacked by scripts/deps --ftp-servers (never installed, so
// its package scripts start no service), run by the test on a free loopback port with a
// configuration of its own and the instrument's account, and stopped by it. It serves a folder
// of its own as the account's root. vsftpd checks the account with the system's own PAM
// modules, so it runs in a private mount namespace where the account exists; Pure-FTPd keeps
// it in a file of its own. Both need root (the test's CI runs as root); start() fails, never
// skips, and error() says why.
class RealFtpServer
{
public:
    enum class Kind
    {
        Vsftpd,
        PureFtpd,
    };

    explicit RealFtpServer(Kind kind);
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    bool start();
    void stop();
    QString error() const { return m_error; }
    int port() const { return m_port; }

    // Files of the served folder, by path below it; what is put there belongs to the account.
    bool put(const QString& relative, const QByteArray& content) const;
    QByteArray get(const QString& relative) const;
    bool has(const QString& relative) const;
    QStringList filesIn(const QString& folder) const;
    QStringList foldersIn(const QString& folder) const;

private:
    QString root() const { return m_folder.path() + QStringLiteral("/root"); }
    bool startVsftpd();
    bool startPureFtpd();
    bool waitUntilListening();

    Kind m_kind;
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace zo::test
