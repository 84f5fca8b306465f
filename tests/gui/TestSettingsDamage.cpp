// A damaged settings file: every value that can be read is used; a file that cannot be read is
// kept beside it once before anything is written over it, and the user is told once. A fresh
// profile is no damage.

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

// What the window tells once of a settings file it cannot read.
QString damageNotice(const QString& copy)
{
    return QStringLiteral("The settings in %1 could not be read. The window starts with the "
                          "values it could read and saves sound settings when it closes; the "
                          "file as it was is kept as %2.")
        .arg(settingsFile(), copy);
}

} // namespace

class TestSettingsDamage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void freshProfileStartedTwice();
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
    QFile::remove(settingsFile() + ".damaged");
}

void TestSettingsDamage::freshProfileStartedTwice()
{
    // closed before anything was used, then started again: an empty history is no damage
    for (int run = 0; run < 2; ++run) {
        test::DialogRecorder dialogs;
        TZoFtpForm form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(keptState(form), firstRunState());
        QTest::qWait(50);
        QVERIFY(form.close());
        QCOMPARE(dialogs.texts(), QStringList{});
    }
    QVERIFY(QFileInfo(settingsFile()).isFile());
    const QFileInfo file(settingsFile());
    QCOMPARE(file.dir().entryList({file.fileName() + QStringLiteral("*")}, QDir::Files),
             QStringList{file.fileName()});
}

void TestSettingsDamage::damagedStore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("saved");
    // a file that cannot be read is kept as a copy and the user told of it; values that do not
    // decode are only skipped; a folder is no damaged file
    QByteArray noise;
    for (int index = 0; index < 4096; ++index)
        noise += static_cast<char>((index * 151 + 7) % 256);
    QTest::newRow("noise") << noise << true << false << true;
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
        << false << false << true;
    QTest::newRow("a folder in its place") << QByteArray() << false << true << false;
}

void TestSettingsDamage::damagedStore()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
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
        if (!unreadable) {
            QTest::qWait(50);
            QCOMPARE(told.texts(), QStringList{});
            QVERIFY(!QFileInfo::exists(settingsFile() + ".damaged"));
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
    QTest::addColumn<bool>("unreadable"); // the store cannot read the file as a whole
    QTest::newRow("a line without =") << QByteArray("this line was cut here") << false;
    QTest::newRow("a broken section header") << QByteArray("[CvRemoteSkt") << true;
    QTest::newRow("a value that does not decode")
        << QByteArray("FormVersion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0)") << false;
    QTest::newRow("a raw control character") << QByteArray("Note=\x1b[2J") << false;
    QTest::newRow("zeros from a crash") << QByteArray(24, '\0') << false;
}

void TestSettingsDamage::oneBadLineKeepsTheRest()
{
    QFETCH(QByteArray, badLine);
    QFETCH(bool, unreadable);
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
        // a file the store cannot read is kept beside it before anything is written, and the
        // user told; a line it only skips costs nothing that could be read
        if (unreadable) {
            QCOMPARE(test::readFile(settingsFile() + ".damaged"), content);
            QTRY_COMPARE(told.texts(), QStringList{damageNotice(settingsFile() + ".damaged")});
        } else {
            QTest::qWait(50);
        }
        QVERIFY(form.close());
        QCOMPARE(told.texts().size(), unreadable ? 1 : 0);
    }
    QCOMPARE(QFileInfo::exists(settingsFile() + ".damaged"), unreadable);
    QVERIFY(test::readFile(settingsFile()) != content);

    // the file written at closing is sound: the next run reads it all and says nothing
    test::DialogRecorder dialogs;
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form),
             QStringLiteral("history=127.0.0.1,127.0.0.5,lab-unit index=1 text=127.0.0.5 panel=2"));
    QTest::qWait(50);
    QCOMPARE(dialogs.texts(), QStringList{});
}

void TestSettingsDamage::damagedStoreWithoutRoomForACopy()
{
    const QByteArray content = "[CvRemoteSkt\nZoIPAddress.Items=127.0.0.1\n";
    QVERIFY(test::writeFile(settingsFile(), content));
    // the name for the copy is taken by a folder, which cannot be written over
    QVERIFY(QDir().mkpath(settingsFile() + ".damaged/inside"));
    auto removeFolder = qScopeGuard([] { QDir(settingsFile() + ".damaged").removeRecursively(); });

    {
        test::DialogRecorder dialogs;
        TZoFtpForm form({});
        form.show();
        QTRY_COMPARE(dialogs.texts().size(), 1);
        QVERIFY2(dialogs.texts().first().contains(QStringLiteral("no copy of them could be kept")),
                 qPrintable(dialogs.texts().first()));
        form.RememberDeviceAddress(QStringLiteral("127.0.0.2"));
        QVERIFY(form.close());
        QCOMPARE(dialogs.texts().size(), 1);
    }
    // what could be read is saved soundly, and the next start reads it all and says nothing
    test::DialogRecorder dialogs;
    TZoFtpForm form({});
    form.show();
    QCOMPARE(history(form), (QStringList{"127.0.0.1", "127.0.0.2"}));
    QTest::qWait(50);
    QCOMPARE(dialogs.texts(), QStringList{});
}

ZO_GUI_TEST_MAIN(TestSettingsDamage)
#include "TestSettingsDamage.moc"
