// A damaged settings file: every value that can be read is used, the file as it was is kept
// beside it before anything is written over it, and the user is told once.

#include "DialogRecorder.h"
#include "KeptSettings.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace zo;
using zo::test::firstRunGeometry;
using zo::test::firstRunState;
using zo::test::history;
using zo::test::keptState;
using zo::test::settingsFile;

namespace {

// What the window tells once of a damaged settings file.
QString damageNotice(const QString& copy)
{
    return QStringLiteral("The settings in %1 were damaged. The window uses the values that "
                          "could be read, and the file as it was is kept as %2.")
        .arg(settingsFile(), copy);
}

} // namespace

class TestSettingsDamage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void damagedStore_data();
    void damagedStore();
    void oneBadLineKeepsTheRest_data();
    void oneBadLineKeepsTheRest();
    void damagedStoreWithoutRoomForACopy();
};

void TestSettingsDamage::init()
{
    test::forgetEarlierTests();
}

void TestSettingsDamage::cleanup()
{
    // a test that broke the store leaves a usable one to the next, and no copies of it
    if (QFileInfo(settingsFile()).isDir())
        QDir(settingsFile()).removeRecursively();
    QFile::remove(settingsFile());
    const QFileInfo file(settingsFile());
    for (const QString& copy :
         file.dir().entryList({file.fileName() + QStringLiteral(".damaged*")}, QDir::Files))
        QFile::remove(file.dir().filePath(copy));
}

void TestSettingsDamage::damagedStore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("saved");
    // a damaged file is kept as a copy and the user told of it; a folder is no damaged file
    QByteArray noise;
    for (int index = 0; index < 4096; ++index)
        noise += static_cast<char>((index * 151 + 7) % 256);
    QTest::newRow("noise") << noise << false << true;
    QTest::newRow("damaged values")
        << QByteArray("[CvRemoteSkt]\n"
                      "FormVersion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0)\n"
                      "Geometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\n"
                      "PixelsPerInch=@Variant(\\0\\0\\0\\x2)\n"
                      "WindowState=@Rect(1 2\n"
                      "ZoIPAddress.Items=@Variant(\\0\\0\\0\\xb\\0\\0\\0\\x9)\n"
                      "ZoIPAddress.ItemIndex=@Variant(\\0\\0\\0\\xff\\xff)\n"
                      "ZoIPAddress.Text=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5junk)\n"
                      "VideoStandard.TopPanel=@Variant(\\0\\0\\0\\x2\\0\\0)\n")
        << false << true;
    QTest::newRow("a folder in its place") << QByteArray() << true << false;
}

void TestSettingsDamage::damagedStore()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(bool, saved);
    QFile::remove(settingsFile());
    if (folder)
        QVERIFY(QDir().mkpath(settingsFile() + "/inside"));
    else
        QVERIFY(test::writeFile(settingsFile(), content));

    QString kept;
    {
        test::DialogRecorder told;
        TZoFtpForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(keptState(form), firstRunState());
        QCOMPARE(form.geometry(), firstRunGeometry(form));
        QVERIFY(!form.isMaximized() && !form.isMinimized());
        if (folder) {
            QCOMPARE(told.texts(), QStringList{});
        } else {
            QTRY_COMPARE(told.texts(), QStringList{damageNotice(settingsFile() + ".damaged")});
            QCOMPARE(told.requests.first().icon, MessageIcon::Error);
            QCOMPARE(test::readFile(settingsFile() + ".damaged"), content);
        }
        form.RememberDeviceAddress(QStringLiteral("127.0.0.2"));
        kept = keptState(form);

        test::DialogRecorder dialogs;
        QVERIFY(form.close());
        if (saved) {
            QCOMPARE(dialogs.texts(), QStringList{});
        } else {
            QCOMPARE(dialogs.texts(), QStringList{"The settings could not be saved to " +
                                                  settingsFile() + ": access denied."});
            QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
        }
    }
    // a damaged store is replaced by the next save; one that cannot be written stays as it was
    test::DialogRecorder dialogs;
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form), saved ? kept : firstRunState());
    // told once: the file saved since is sound
    QTest::qWait(50);
    QCOMPARE(dialogs.texts().filter(QStringLiteral("damaged")), QStringList{});
}

void TestSettingsDamage::oneBadLineKeepsTheRest_data()
{
    QTest::addColumn<QByteArray>("badLine");
    QTest::newRow("a line without =") << QByteArray("this line was cut here");
    QTest::newRow("a broken section header") << QByteArray("[CvRemoteSkt");
    QTest::newRow("a value that does not decode")
        << QByteArray("FormVersion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0)");
    QTest::newRow("a raw control character") << QByteArray("Note=\x1b[2J");
    QTest::newRow("zeros from a crash") << QByteArray(24, '\0');
}

void TestSettingsDamage::oneBadLineKeepsTheRest()
{
    QFETCH(QByteArray, badLine);
    const QByteArray content = "[CvRemoteSkt]\n"
                               "ZoIPAddress.Items=127.0.0.1, 127.0.0.5, lab-unit\n"
                               "ZoIPAddress.ItemIndex=1\n" +
                               badLine +
                               "\n"
                               "ZoIPAddress.Text=127.0.0.5\n"
                               "VideoStandard.TopPanel=2\n";
    QVERIFY(test::writeFile(settingsFile(), content));
    QVERIFY(test::writeFile(test::dumpsOf("127.0.0.5") + "five.bmp", test::bitmap(16, 9)));

    {
        test::DialogRecorder told;
        TZoFtpForm form({});
        form.show();
        // every value that could be read is there
        QCOMPARE(keptState(form),
                 QStringLiteral("history=127.0.0.1,127.0.0.5,lab-unit index=1 text=127.0.0.5 "
                                "panel=2"));
        QCOMPARE(form.ScreenDumpList->lines(), QStringList{"five.bmp"});
        // the file as it was is kept beside it before anything is written, and the user told
        QCOMPARE(test::readFile(settingsFile() + ".damaged"), content);
        QTRY_COMPARE(told.texts(), QStringList{damageNotice(settingsFile() + ".damaged")});
        QVERIFY(form.close());
        QCOMPARE(told.texts().size(), 1);
    }
    QCOMPARE(test::readFile(settingsFile() + ".damaged"), content);
    QVERIFY(test::readFile(settingsFile()) != content);

    // the file written at closing is sound: the next run reads it all and says nothing
    test::DialogRecorder dialogs;
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form),
             QStringLiteral("history=127.0.0.1,127.0.0.5,lab-unit index=1 text=127.0.0.5 panel=2"));
    QTest::qWait(50);
    QCOMPARE(dialogs.texts(), QStringList{});
    QVERIFY(!QFileInfo::exists(settingsFile() + ".damaged.2"));
}

void TestSettingsDamage::damagedStoreWithoutRoomForACopy()
{
    const QByteArray content = "[CvRemoteSkt]\nZoIPAddress.Items=127.0.0.1\nbroken\n";
    QVERIFY(test::writeFile(settingsFile(), content));
    // every name for a copy is taken, by folders that cannot be written over
    QVERIFY(QDir().mkpath(settingsFile() + ".damaged"));
    for (int number = 2; number <= 99; ++number)
        QVERIFY(QDir().mkpath(settingsFile() + QStringLiteral(".damaged.%1").arg(number)));
    auto removeFolders = qScopeGuard([] {
        QDir(settingsFile() + ".damaged").removeRecursively();
        for (int number = 2; number <= 99; ++number)
            QDir(settingsFile() + QStringLiteral(".damaged.%1").arg(number)).removeRecursively();
    });

    test::DialogRecorder dialogs;
    TZoFtpForm form({});
    form.show();
    QCOMPARE(history(form), QStringList{"127.0.0.1"});
    QTRY_COMPARE(dialogs.texts().size(), 1);
    QVERIFY(dialogs.texts().first().contains(QStringLiteral("no copy of them could be kept")));
    form.RememberDeviceAddress(QStringLiteral("127.0.0.2"));
    QVERIFY(form.close());
    // the damaged file, the only record of what it held, is not written over
    QCOMPARE(test::readFile(settingsFile()), content);
    QCOMPARE(dialogs.texts().size(), 2);
    QVERIFY(dialogs.texts().last().startsWith(QStringLiteral("The settings were not saved")));
}

ZO_GUI_TEST_MAIN(TestSettingsDamage)
#include "TestSettingsDamage.moc"
