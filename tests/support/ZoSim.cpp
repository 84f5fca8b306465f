/*
 * Runs the zo-sim Python simulator as a child process inside a private temporary folder, which
 * holds the FTP root, the web root and the log file. start() launches it and reads the ports it
 * reports. The file helpers then work directly on those folders, and the log readers parse the log
 * file line by line. reset() lets one running simulator be reused between tests.
 */
#include "ZoSim.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>

namespace zo::test {

ZoSim::ZoSim(QStringList options, QString host)
    : m_options(std::move(options)), m_host(std::move(host))
{}

ZoSim::~ZoSim()
{
    // Stopping here ties the simulator's lifetime to this object, so a failing test cannot leave
    // it running.
    stop();
}

QString ZoSim::root() const
{
    return m_folder.path() + QStringLiteral("/root");
}

QString ZoSim::webRoot() const
{
    return m_folder.path() + QStringLiteral("/web");
}

QString ZoSim::httpUrl(const QString& path) const
{
    return QStringLiteral("http://%1:%2/%3").arg(m_host).arg(m_httpPort).arg(path);
}

QString ZoSim::manifestUrl() const
{
    return httpUrl(QStringLiteral("Software/zo/setup3.ini"));
}

bool ZoSim::start()
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList arguments = {QStringLiteral(ZOFTP_SOURCE_DIR "/tools/zo-sim/zo-sim"),
                             QStringLiteral("--root"),
                             root(),
                             QStringLiteral("--web-root"),
                             webRoot(),
                             QStringLiteral("--host"),
                             m_host,
                             QStringLiteral("--log"),
                             m_folder.path() + QStringLiteral("/log"),
                             QStringLiteral("--exit-on-stdin-eof")};
    // Caller options come after the fixed ones, and reset() searches them for --login-dir.
    arguments << m_options;
    if (!m_process.start(QStringLiteral("/usr/bin/python3"), arguments, {}, true)) {
        m_error = QStringLiteral("zo-sim did not start: ") + m_process.errorString();
        return false;
    }
    // Polls in 200 ms steps for at most 30 seconds. If the process dies or the time runs out,
    // whatever it printed on both streams goes into the error.
    QDeadlineTimer deadline(30000);
    QByteArray output;
    while (!output.contains('\n')) {
        if (deadline.hasExpired() || !m_process.isRunning()) {
            m_error = QStringLiteral("zo-sim did not get ready: ") +
                      QString::fromLocal8Bit(output + m_process.takeErrors());
            return false;
        }
        m_process.waitForOutput(200);
        output += m_process.takeOutput();
    }
    // The match may occur anywhere in the collected output, not only on its first line. For
    // example, "READY ftp=2121 http=8080\n" gives ftpPort 2121 and httpPort 8080.
    const QRegularExpression ready(QStringLiteral("READY ftp=(\\d+) http=(\\d+)"));
    const QRegularExpressionMatch match = ready.match(QString::fromLatin1(output));
    if (!match.hasMatch()) {
        m_error = QStringLiteral("unexpected zo-sim output: ") + QString::fromLatin1(output);
        return false;
    }
    m_ftpPort = match.captured(1).toInt();
    m_httpPort = match.captured(2).toInt();
    return true;
}

void ZoSim::stop()
{
    m_process.stop();
}

bool ZoSim::reset()
{
    if (!m_process.isRunning()) {
        m_error = QStringLiteral("zo-sim is no longer running: ") +
                  QString::fromLocal8Bit(m_process.takeErrors());
        return false;
    }
    // Both folders are emptied before the login folder is recreated, because pathOf places that
    // folder under the root that was just emptied.
    if (!emptyFolder(root()) || !emptyFolder(webRoot()))
        return false;
    const qsizetype loginOption = m_options.indexOf(QStringLiteral("--login-dir"));
    if (loginOption >= 0 && loginOption + 1 < m_options.size() &&
        !QDir().mkpath(pathOf(m_options[loginOption + 1]))) {
        m_error = QStringLiteral("cannot make the login folder again");
        return false;
    }
    // The log is only truncated, so the running simulator can keep writing to the same file.
    clearLog();
    return true;
}

bool ZoSim::emptyFolder(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A symlink to a folder is removed as a link with QFile::remove, so its target is never
        // descended into. The loop stops at the first failure, and entries removed before it stay
        // removed.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.filePath()).removeRecursively()
                                 : QFile::remove(entry.filePath());
        if (!removed) {
            m_error = QStringLiteral("cannot remove ") + entry.filePath();
            return false;
        }
    }
    return true;
}

bool ZoSim::put(const QString& relative, const QByteArray& content) const
{
    return writeFile(pathOf(relative), content);
}

QByteArray ZoSim::get(const QString& relative) const
{
    return readFile(pathOf(relative));
}

bool ZoSim::has(const QString& relative) const
{
    return QFile::exists(pathOf(relative));
}

QStringList ZoSim::filesIn(const QString& folder) const
{
    // Lists only files, not subfolders, sorted by name and including hidden ones.
    QStringList names = QDir(pathOf(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

bool ZoSim::putWeb(const QString& relative, const QByteArray& content) const
{
    return writeFile(webRoot() + QLatin1Char('/') + relative, content);
}

QStringList ZoSim::log() const
{
    const QString text = QString::fromUtf8(readFile(m_folder.path() + QStringLiteral("/log")));
    // Blank lines, including the one after the final newline, are dropped.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int ZoSim::countCommands(const QString& command) const
{
    // The trailing (\s|$) keeps the command whole: counting "RETR" matches "FTP 3 RETR a.bin" and
    // a bare "FTP 3 RETR", but not a longer command that starts with RETR.
    const QRegularExpression pattern(QStringLiteral("^FTP \\S+ ") +
                                     QRegularExpression::escape(command) +
                                     QStringLiteral("(\\s|$)"));
    int count = 0;
    for (const QString& line : log()) {
        if (pattern.match(line).hasMatch())
            ++count;
    }
    return count;
}

QStringList ZoSim::commandArguments(const QString& command) const
{
    // A space must follow the command, so log lines for this command with no argument contribute
    // nothing to the list.
    const QRegularExpression pattern(QStringLiteral("^FTP \\S+ ") +
                                     QRegularExpression::escape(command) +
                                     QStringLiteral(" (.*)$"));
    QStringList arguments;
    for (const QString& line : log()) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            arguments << match.captured(1);
    }
    return arguments;
}

QStringList ZoSim::commandsOf(const QStringList& commands) const
{
    const QRegularExpression pattern(QStringLiteral("^FTP \\S+ (\\S+(?: .*)?)$"));
    QStringList found;
    for (const QString& line : log()) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch() &&
            commands.contains(match.captured(1).section(QLatin1Char(' '), 0, 0)))
            found << match.captured(1);
    }
    return found;
}

void ZoSim::clearLog() const
{
    // The result is ignored; truncating a log that does not exist yet just leaves it absent.
    QFile::resize(m_folder.path() + QStringLiteral("/log"), 0);
}

int closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free loopback port. Once the probe closes, nothing listens on
    // it, unless another process takes it afterwards.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace zo::test
