// What only Windows has, run as a Windows program (under Wine on the build machine): the
// settings in the registry, the Documents folder Windows reports, a replaced file flushed and
// renamed over the old one by the Windows file layer, the version resource of the programs, and
// worker threads that end after matching a regular expression (MinGW's thread_local fault).

#include "TestEnvironment.h"
#include "core/engine/WorkerWait.h"
#include "core/files/SafeFile.h"
#include "core/window/SettingsFile.h"
#include "core/window/StartUp.h"
#include "core/window/TExeInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>
#include <QtTest>
#include <shlobj.h>
#include <windows.h>

using namespace zo;

namespace {

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString registryText(const QString& key, const QString& value)
{
    wchar_t text[256] = {};
    DWORD size = sizeof(text);
    if (RegGetValueW(HKEY_CURRENT_USER, wide(key), wide(value), RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(text);
}

QString knownDocumentsFolder()
{
    PWSTR path = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path) != S_OK)
        return {};
    const QString folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
}

} // namespace

class TestWindowsPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsInTheRegistry();
    void documentsFolder();
    void replacingFiles_data();
    void replacingFiles();
    void versionResource();
    void workersThatMatchedRegularExpressionsEnd();
};

void TestWindowsPlatform::settingsInTheRegistry()
{
    {
        // the user's own store is only looked at
        test::EnvironmentOverride unset("ZOFTP_SETTINGS", {});
        const std::unique_ptr<QSettings> store = openSettingsStore();
        QCOMPARE(store->format(), QSettings::NativeFormat);
        QCOMPARE(store->fileName(),
                 QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Corvane\\FTPClient"));
    }
    const QString key = QStringLiteral("Software\\Corvane\\FTPClientTest-") +
                        QUuid::createUuid().toString(QUuid::Id128);
    test::EnvironmentOverride own("ZOFTP_SETTINGS", QStringLiteral("HKEY_CURRENT_USER\\") + key);
    {
        const std::unique_ptr<QSettings> store = openSettingsStore();
        store->setValue(QStringLiteral("CvRemoteSkt/ZoIPAddress"), QStringLiteral("192.168.0.5"));
        store->sync();
        QCOMPARE(store->status(), QSettings::NoError);
    }
    // a value of the group's key, as the registry editor shows it
    QCOMPARE(registryText(key + QStringLiteral("\\CvRemoteSkt"), QStringLiteral("ZoIPAddress")),
             QStringLiteral("192.168.0.5"));
    QCOMPARE(openSettingsStore()->value(QStringLiteral("CvRemoteSkt/ZoIPAddress")).toString(),
             QStringLiteral("192.168.0.5"));
    QVERIFY(test::deleteRegistryKey(key));
}

void TestWindowsPlatform::documentsFolder()
{
    test::EnvironmentOverride unset("ZOFTP_DATA_DIR", {});
    const QString documents = knownDocumentsFolder();
    QVERIFY(!documents.isEmpty());
    // only the name is asked for: nothing is made in the real folder
    QCOMPARE(programDataDir(), documents + QStringLiteral("\\CorvaneZoFtp\\"));
}

void TestWindowsPlatform::replacingFiles_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("heldOpen");
    QTest::newRow("new file") << false << false;
    // the new copy is flushed (FlushFileBuffers) before it takes the old one's name
    QTest::newRow("replacing") << true << false;
    // an image viewer holding the old copy without letting it be deleted: Windows refuses the
    // rename, and the old copy stays whole
    QTest::newRow("old copy held open") << true << true;
}

void TestWindowsPlatform::replacingFiles()
{
    QFETCH(bool, existing);
    QFETCH(bool, heldOpen);
    const QString folder = test::testHome() + QStringLiteral("/replace/");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir::toNativeSeparators(folder + QStringLiteral("dump.bmp"));
    if (existing)
        QVERIFY(test::writeFile(path, "old copy"));
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (heldOpen) {
        holder = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(holder != INVALID_HANDLE_VALUE);
    }
    const QByteArray content(3 * SafeFile::kWriteBlock / 2, 'n');
    bool committed = false;
    QString error;
    {
        SafeFile file(path);
        QVERIFY(file.open());
        QVERIFY(file.write(content.constData(), content.size()));
        committed = file.commit();
        error = file.errorString();
    }
    if (holder != INVALID_HANDLE_VALUE)
        CloseHandle(holder);
    QCOMPARE(committed, !heldOpen);
    QCOMPARE(test::readFile(path), heldOpen ? QByteArray("old copy") : content);
    QCOMPARE(error.isEmpty(), !heldOpen);
    // no temporary copy stays behind either way
    QCOMPARE(test::entriesOf(folder), QStringList{QStringLiteral("dump.bmp")});
}

void TestWindowsPlatform::versionResource()
{
    const QString version = QStringLiteral(ZOFTP_FILE_VERSION);
    QCOMPARE(TExeInfo::fileVersionOf(QStringLiteral(ZOFTP_WINDOW_PATH)), version);
    QCOMPARE(TExeInfo::fileVersionOf(QStringLiteral(ZOFTP_CLI_PATH)), version);
    // a program without one: the version it was built as
    QCOMPARE(TExeInfo::fileVersionOf(QCoreApplication::applicationFilePath()), QString());
    QCOMPARE(TExeInfo().FileVersion(), version);
}

void TestWindowsPlatform::workersThatMatchedRegularExpressionsEnd()
{
    // before the fix each of these threads crashed the process as it ended, most of the time
    const QRegularExpression listing(QStringLiteral("^([-d])\\S+\\s+(\\d+)\\s+(.+)$"));
    for (int round = 0; round < 20; ++round) {
        bool matched = false;
        WorkerThread worker;
        worker.start([&] {
            matched = listing.match(QStringLiteral("-rw-r--r-- 5120 dump_0001.bmp")).hasMatch();
        });
        worker.join();
        QVERIFY(matched);
    }
}

ZO_TEST_MAIN(TestWindowsPlatform, QCoreApplication, false)
#include "TestWindowsPlatform.moc"
