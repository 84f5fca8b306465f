#include "TestEnvironment.h"

#include "core/engine/WorkerWait.h"
#include "core/files/LocalPaths.h"
#include "core/window/SettingsFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zo::test {
namespace {

std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// The settings store of the test process: an INI file in the test home, or, with
// ZOFTP_TEST_SETTINGS=registry on Windows, a registry key of its own that goes away when the
// process ends (never the user's own Software\Corvane\FTPClient).
QByteArray settingsStore(const QByteArray& iniFile)
{
#ifdef Q_OS_WIN
    if (qgetenv("ZOFTP_TEST_SETTINGS") == "registry") {
        static const QString key = QStringLiteral("Software\\Corvane\\FTPClientTest-") +
                                   QUuid::createUuid().toString(QUuid::Id128);
        std::atexit([] { deleteRegistryKey(key); });
        return QStringLiteral("HKEY_CURRENT_USER\\%1").arg(key).toLocal8Bit();
    }
#endif
    return iniFile;
}

} // namespace

#ifdef Q_OS_WIN
namespace {

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A key below HKEY_CURRENT_USER without values and without subkeys.
bool isEmptyKey(const QString& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(key), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LSTATUS status = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr,
                                            nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

} // namespace

bool deleteRegistryKey(const QString& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, wide(key));
    if (status != ERROR_SUCCESS)
        return status == ERROR_FILE_NOT_FOUND;
    // the emptied key, then the parents it leaves empty, up to the one below Software
    QString path = key;
    while (path.count(QLatin1Char('\\')) > 0 && isEmptyKey(path) &&
           RegDeleteKeyW(HKEY_CURRENT_USER, wide(path)) == ERROR_SUCCESS)
        path.truncate(path.lastIndexOf(QLatin1Char('\\')));
    HKEY handle = nullptr;
    const bool gone =
        RegOpenKeyExW(HKEY_CURRENT_USER, wide(key), 0, KEY_READ, &handle) == ERROR_FILE_NOT_FOUND;
    if (handle)
        RegCloseKey(handle);
    return gone;
}
#endif

EnvironmentOverride::EnvironmentOverride(const char* name, const QString& value)
    : m_name(name), m_before(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

EnvironmentOverride::~EnvironmentOverride()
{
    if (m_was)
        qputenv(m_name, m_before);
    else
        qunsetenv(m_name);
}

TemporaryFolderOverride::TemporaryFolderOverride(const QString& folder)
    : m_tmpdir("TMPDIR", folder)
#ifdef Q_OS_WIN
      ,
      m_tmp("TMP", QDir::toNativeSeparators(folder)),
      m_temp("TEMP", QDir::toNativeSeparators(folder))
#endif
{}

void prepareEnvironment(bool gui)
{
    prepareWorkerThreads();
    home() =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zoftp-test-XXXXXX"));
    const QString root = home()->path();
    const auto folder = [&root](const char* name) {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path.toLocal8Bit();
    };
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder(".config"));
    qputenv("XDG_DATA_HOME", folder(".local/share"));
    qputenv("XDG_CACHE_HOME", folder(".cache"));
    QFile::setPermissions(QString::fromLocal8Bit(folder("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", folder("runtime"));
    qputenv("TMPDIR", folder("tmp"));
#ifdef Q_OS_WIN
    // Windows finds its temporary folder through TMP and TEMP: one of our own, as elsewhere, so
    // that test programs running side by side never see each other's files
    qputenv("TMP", QDir::toNativeSeparators(QString::fromLocal8Bit(folder("tmp"))).toLocal8Bit());
    qputenv("TEMP", qgetenv("TMP"));
#endif
    folder("Documents");
    // the program's own overrides: on Windows HOME and XDG_* mean nothing to it
    qputenv("ZOFTP_DATA_DIR", QDir::toNativeSeparators(dataDir()).toLocal8Bit());
    qputenv("ZOFTP_SETTINGS", settingsStore(folder(".config/Corvane") + "/FTPClient.conf"));
    // the maker's server is never contacted from a test
    qputenv("ZOFTP_MANIFEST_URL", "http://127.0.0.1:9/Software/zo/setup3.ini");
    qunsetenv("ZOFTP_PORT");
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("ftp_proxy");
    qunsetenv("all_proxy");
    if (gui)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // Qt's offscreen platform reads fonts from a folder, by default one beside Qt that holds
    // none: the system's own, or those ZOFTP_TEST_FONTS names (under Wine, the host's, so that
    // text measures as it does in the Linux tests)
    if (gui && !qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        const QString fonts = qEnvironmentVariableIsSet("ZOFTP_TEST_FONTS")
                                  ? qEnvironmentVariable("ZOFTP_TEST_FONTS")
                                  : qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts");
        qputenv("QT_QPA_FONTDIR", fonts.toLocal8Bit());
    }
#endif
}

QString testHome()
{
    return home() ? home()->path() : QString();
}

// The folders the program shows, as it shows them: with the platform's own separators.
QString documentsPath()
{
    return QDir::toNativeSeparators(testHome() + QStringLiteral("/Documents"));
}

QString dataDir()
{
    return documentsPath() + QDir::separator() + QStringLiteral("CorvaneZoFtp") + QDir::separator();
}

QString deviceDirOf(const QString& address)
{
    return dataDir() + address + QDir::separator();
}

QString dumpsOf(const QString& address)
{
    return deviceDirOf(address) + QStringLiteral("ScreenDumps") + QDir::separator();
}

QString guessableWorkFolder()
{
    return QDir::tempPath() + QStringLiteral("/CorvaneFtp") +
           QString::number(zo::currentThreadNumber()) + QLatin1Char('/');
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

DocumentsFolderAway::DocumentsFolderAway() : m_dataDir(qgetenv("ZOFTP_DATA_DIR"))
{
    qunsetenv("ZOFTP_DATA_DIR");
    m_away = QDir().rename(documentsPath(), documentsPath() + QStringLiteral(".away"));
}

DocumentsFolderAway::~DocumentsFolderAway()
{
    if (m_away)
        QDir().rename(documentsPath() + QStringLiteral(".away"), documentsPath());
    qputenv("ZOFTP_DATA_DIR", m_dataDir);
}

void forgetEarlierTests()
{
    QDir(dataDir()).removeRecursively();
    const std::unique_ptr<QSettings> settings = zo::openSettingsStore();
    settings->clear();
    settings->sync();
    qunsetenv("ZOFTP_PORT");
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QByteArray withUnixLineEnds(QByteArray output)
{
#ifdef Q_OS_WIN
    output.replace("\r\n", "\n");
#endif
    return output;
}

QByteArray textFile(QByteArray lines)
{
#ifdef Q_OS_WIN
    lines.replace("\n", "\r\n");
#endif
    return lines;
}

QString outputText(const QByteArray& output)
{
    return QString::fromUtf8(withUnixLineEnds(output));
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zo::test
