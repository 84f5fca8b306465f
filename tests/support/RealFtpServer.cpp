#include "RealFtpServer.h"

#include "TestEnvironment.h"
#include "ZoSim.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>

namespace zo::test {
namespace {

// the instrument's account, as the servers know it
const QByteArray kUser = "zouser";
// Only its hash, from passwordHash, is written into the servers' account files.
const QByteArray kPassword = "quillmont";
// The same number serves as user id and group id in every account file and for every chown.
constexpr uid_t kAccountId = 4242;

QString serversDir()
{
    // A directory fixed at build time; both daemons are looked for under its root/usr.
    return QStringLiteral(ZOFTP_FTP_SERVERS_DIR);
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as failure, as does a file that cannot be opened.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The folder and what it holds belong to the account, which the server acts as.
bool giveToAccount(const QString& folder)
{
    // Every entry is tried even after a failure. The chown stands before the && so it still runs,
    // and given stays false once any chown fails.
    bool given = ::chown(QFile::encodeName(folder).constData(), kAccountId, kAccountId) == 0;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        given =
            ::chown(QFile::encodeName(entries.next()).constData(), kAccountId, kAccountId) == 0 &&
            given;
    return given;
}

// openssl passwd -6 prints a SHA-512 crypt hash. Output trimmed of its newline; empty when openssl
// fails or prints nothing within 10 s.
QByteArray passwordHash()
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("passwd"), QStringLiteral("-6"), QString::fromLatin1(kPassword)});
    openssl.waitForFinished(10000);
    return openssl.readAllStandardOutput().trimmed();
}

} // namespace

// Creating root() here lets put fill the folder before start.
RealFtpServer::RealFtpServer(Kind kind)
    : m_kind(kind), m_folder(QStringLiteral("/tmp/zoftp-server-XXXXXX"))
{
    QDir().mkpath(root());
}

RealFtpServer::~RealFtpServer()
{
    stop();
}

bool RealFtpServer::start()
{
    // Changing file owners and mounting over /etc both need root, so without it start fails with
    // this message.
    if (::geteuid() != 0) {
        m_error = QStringLiteral("the real FTP servers run as root (as in CI)");
        return false;
    }
    // the served folder is the account's, and reachable for it
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
    if (!giveToAccount(root())) {
        m_error = QStringLiteral("cannot give the served folder to the account");
        return false;
    }
    // The port is chosen before either server's configuration or command line is built from it.
    m_port = closedPort();
    // Merged channels let waitUntilListening report everything the server printed when it fails.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    const bool started = m_kind == Kind::Vsftpd ? startVsftpd() : startPureFtpd();
    return started && waitUntilListening();
}

bool RealFtpServer::startVsftpd()
{
    const QString daemon = serversDir() + QStringLiteral("/root/usr/sbin/vsftpd");
    if (!QFile::exists(daemon)) {
        m_error = daemon + QStringLiteral(" is missing: run scripts/deps --ftp-servers");
        return false;
    }
    // the account exists only in this server's mount namespace: a passwd, shadow and group
    // with it added, and the PAM service that checks it, mounted over the system's own
    const QString etc = m_folder.path() + QStringLiteral("/etc");
    // pam.d is made here because writeText creates no folders.
    QDir().mkpath(etc + QStringLiteral("/pam.d"));
    // This empty folder becomes vsftpd's secure_chroot_dir.
    QDir().mkpath(m_folder.path() + QStringLiteral("/empty"));
    // Each account file starts as a copy of the system's own, so existing users and groups still
    // resolve inside the namespace.
    const auto system = [](const char* name) {
        return readFile(QString::fromLatin1(name));
    };
    const QByteArray id = QByteArray::number(kAccountId);
    // The && chain stops at the first failed write.
    bool written =
        writeText(etc + "/passwd", system("/etc/passwd") + kUser + ":x:" + id + ':' + id +
                                       "::" + QFile::encodeName(root()) + ":/bin/sh\n") &&
        writeText(etc + "/shadow",
                  system("/etc/shadow") + kUser + ':' + passwordHash() + ":19000:0:99999:7:::\n") &&
        writeText(etc + "/group", system("/etc/group") + kUser + ":x:" + id + ":\n") &&
        writeText(etc + "/pam.d/vsftpd", "auth required pam_unix.so\n"
                                         "account required pam_unix.so\n"
                                         "session required pam_permit.so\n");
    const QString config = m_folder.path() + QStringLiteral("/vsftpd.conf");
    // background=NO keeps vsftpd in the foreground as m_process's child, so stop and
    // waitUntilListening see it.
    written = written && writeText(config, "listen=YES\n"
                                           "listen_address=127.0.0.1\n"
                                           "listen_port=" +
                                               QByteArray::number(m_port) +
                                               "\nbackground=NO\n"
                                               "anonymous_enable=NO\n"
                                               "local_enable=YES\n"
                                               "write_enable=YES\n"
                                               "local_umask=022\n"
                                               "chroot_local_user=YES\n"
                                               "allow_writeable_chroot=YES\n"
                                               "pam_service_name=vsftpd\n"
                                               "secure_chroot_dir=" +
                                               QFile::encodeName(m_folder.path()) +
                                               "/empty\n"
                                               "seccomp_sandbox=NO\n"
                                               "pasv_enable=YES\n"
                                               "pasv_address=127.0.0.1\n"
                                               "port_enable=YES\n"
                                               "connect_from_port_20=NO\n"
                                               "xferlog_enable=NO\n");
    if (!written) {
        m_error = QStringLiteral("cannot write the server's configuration");
        return false;
    }
    // sh binds the four files in order and starts vsftpd only if all succeed. exec replaces the
    // shell, so terminate reaches the daemon itself.
    const QString mounts = QStringLiteral("mount --bind %1/passwd /etc/passwd && "
                                          "mount --bind %1/shadow /etc/shadow && "
                                          "mount --bind %1/group /etc/group && "
                                          "mount --bind %1/pam.d /etc/pam.d && exec %2 %3")
                               .arg(etc, daemon, config);
    // unshare --mount with private propagation confines the bind mounts to this process tree, so
    // the system's /etc stays untouched.
    m_process.start(QStringLiteral("unshare"),
                    {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                     QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                     mounts});
    // True means only launched; waitUntilListening decides whether the server came up.
    return true;
}

bool RealFtpServer::startPureFtpd()
{
    const QString bin = serversDir() + QStringLiteral("/root/usr");
    if (!QFile::exists(bin + QStringLiteral("/sbin/pure-ftpd"))) {
        m_error =
            bin + QStringLiteral("/sbin/pure-ftpd is missing: run scripts/deps --ftp-servers");
        return false;
    }
    const QString passwd = m_folder.path() + QStringLiteral("/pureftpd.passwd");
    const QString database = m_folder.path() + QStringLiteral("/pureftpd.pdb");
    // the account's line as pure-pw writes it, with a SHA-512 hash: pure-pw's own (argon2)
    // takes seconds to check, at every login
    if (!writeText(passwd, kUser + ':' + passwordHash() + ':' + QByteArray::number(kAccountId) +
                               ':' + QByteArray::number(kAccountId) +
                               "::" + QFile::encodeName(root()) + "/./::::::::::::\n")) {
        m_error = QStringLiteral("cannot write the account file");
        return false;
    }
    // Success is judged by the database file existing, not by pure-pw's exit status.
    QProcess makeDatabase;
    makeDatabase.setProcessChannelMode(QProcess::MergedChannels);
    makeDatabase.start(bin + QStringLiteral("/bin/pure-pw"),
                       {QStringLiteral("mkdb"), database, QStringLiteral("-f"), passwd});
    makeDatabase.waitForFinished(10000);
    if (!QFile::exists(database)) {
        m_error = QStringLiteral("pure-pw made no account database: ") +
                  QString::fromLocal8Bit(makeDatabase.readAll());
        return false;
    }
    // chrooted, no anonymous login, no name lookups, the account's low user id allowed
    m_process.start(bin + QStringLiteral("/sbin/pure-ftpd"),
                    {QStringLiteral("-S"), QStringLiteral("127.0.0.1,%1").arg(m_port),
                     QStringLiteral("-l"), QStringLiteral("puredb:") + database,
                     QStringLiteral("-A"), QStringLiteral("-E"), QStringLiteral("-H"),
                     QStringLiteral("-u"), QStringLiteral("1")});
    return true;
}

bool RealFtpServer::waitUntilListening()
{
    // One 15 s budget covers every probe. A single pass can take up to about 2.6 s.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // A server that has exited will never listen; its merged output explains why.
        if (m_process.state() == QProcess::NotRunning) {
            m_error =
                QStringLiteral("the server ended: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        // A connect alone is not enough: the server must send a line beginning with 220, its ready
        // greeting. Otherwise the probe retries after 100 ms.
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(m_port));
        if (probe.waitForConnected(500) && probe.waitForReadyRead(2000) &&
            probe.readAll().startsWith("220"))
            return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("the server did not greet within 15 s: ") +
              QString::fromLocal8Bit(m_process.readAll());
    return false;
}

void RealFtpServer::stop()
{
    // A server that never started, or already ended, needs nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Politely first, then by force after 5 s, waiting up to 5 s more.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Writes through root(), then gives every entry under it to the account again so the server may
// read and change the new file.
bool RealFtpServer::put(const QString& relative, const QByteArray& content) const
{
    const QString path = root() + QLatin1Char('/') + relative;
    if (!writeFile(path, content))
        return false;
    return giveToAccount(root());
}

QByteArray RealFtpServer::get(const QString& relative) const
{
    return readFile(root() + QLatin1Char('/') + relative);
}

bool RealFtpServer::has(const QString& relative) const
{
    return QFile::exists(root() + QLatin1Char('/') + relative);
}

QStringList RealFtpServer::filesIn(const QString& folder) const
{
    // Names are relative to the folder, hidden files included, sorted by name. A missing folder
    // gives an empty list.
    return QDir(root() + QLatin1Char('/') + folder)
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList RealFtpServer::foldersIn(const QString& folder) const
{
    // Subfolders only, without . and .., hidden ones included.
    return QDir(root() + QLatin1Char('/') + folder)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace zo::test
