// The ScreenDumps page against the simulated instrument: "Get All" with its cancels, the picture,
// "Copy Image" and the deletes, pressed through the window and checked on both disks.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZoSim.h"
#include "core/engine/TWebCopy.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace zo;

namespace {

// The simulated instrument's address. dumpsOf and deviceDirOf build the local folders from it, and
// the data folder ends up holding a folder with exactly this name.
const QString kHost = QStringLiteral("127.0.0.1");

} // namespace

// QtTest runs these private slots in the order they are declared. It calls init before each one
// and feeds every slot that has a matching _data function once per row of that function's table.
class TestScreenDumps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts the shared simulator once for the whole class. Tests that need their own list order,
    // rate or delay build a separate ZoSim instead.
    void initTestCase();
    // Runs before every test and row. It wipes what earlier tests left behind, empties the
    // clipboard and resets the shared simulator, so no test depends on the order the tests run in.
    void init();
    void cleanupTestCase();

    // Screen dumps
    void getAllFetchesIntoTheAddressFolder();
    void getAllSkipsNamesThatAreNoLocalFile();
    void getAllFromAnInstrumentWithoutDumps_data();
    void getAllFromAnInstrumentWithoutDumps();
    void cancelDuringTheListing();
    void cancelDuringTheDownloads();
    void deleteFile_data();
    void deleteFile();
    void deleteAllFiles_data();
    void deleteAllFiles();
    void copyImage_data();
    void copyImage();
    void undecodableDumpIsReported();
    void getAllRefusedDuringAnInstall();
    void addressThatLeavesTheDataFolder_data();
    void addressThatLeavesTheDataFolder();
    void addressEditedDuringTheListing();
    void noDocumentsFolder();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestScreenDumps::initTestCase()
{
    // QVERIFY2 carries the simulator's own error text, so a failed start says why instead of only
    // failing.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestScreenDumps::init()
{
    test::forgetEarlierTests();
    // copyImage's no-picture row checks that the clipboard still holds its own text, so the
    // clipboard must start empty every time.
    QGuiApplication::clipboard()->clear();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestScreenDumps::cleanupTestCase()
{
    // Stops the shared simulator once, after the last test.
    m_sim.stop();
}

// The simulator lists in reverse, so the box's order can only come from the form's own sorting.
// The instrument has a text file and a folder named old.bmp besides its three dumps. Exactly three
// RETR commands show that neither of those is fetched.
void TestScreenDumps::getAllFetchesIntoTheAddressFolder()
{
    test::ZoSim sim({QStringLiteral("--list-order"), QStringLiteral("reverse")});
    QVERIFY(sim.put("screendumps/dump_0002.bmp", test::bitmap(64, 36, 2)));
    QVERIFY(sim.put("screendumps/DUMP_0001.BMP", test::bitmap(32, 18, 1)));
    QVERIFY(sim.put("screendumps/c_first.bmp", test::bitmap(48, 27, 3)));
    QVERIFY(sim.put("screendumps/notes.txt", "not a dump"));
    QVERIFY(sim.put("screendumps/old.bmp/inside.bmp", test::bitmap(8, 8)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // an older local copy is overwritten, a dump kept only locally stays listed
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + QStringLiteral("dump_0002.bmp"),
                            test::bitmap(5, 5, 9)));
    QVERIFY(
        test::writeFile(test::dumpsOf(kHost) + QStringLiteral("kept.bmp"), test::bitmap(10, 10)));

    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    // The two expected orders differ. The folder listing puts "DUMP_0001.BMP" before
    // "c_first.bmp", with capitals first. The box sorts without regard to case: c_first,
    // DUMP_0001, dump_0002, kept.
    QCOMPARE(test::entriesOf(test::dumpsOf(kHost)),
             (QStringList{"DUMP_0001.BMP", "c_first.bmp", "dump_0002.bmp", "kept.bmp"}));
    QCOMPARE(test::readFile(test::dumpsOf(kHost) + "dump_0002.bmp"), test::bitmap(64, 36, 2));
    QCOMPARE(test::readFile(test::dumpsOf(kHost) + "DUMP_0001.BMP"), test::bitmap(32, 18, 1));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf(kHost));
    QCOMPARE(form.ScreenDumpList->lines(),
             (QStringList{"c_first.bmp", "DUMP_0001.BMP", "dump_0002.bmp", "kept.bmp"}));
    // The first entry is chosen after the fetch, so the picture is c_first.bmp's 48x27.
    QCOMPARE(form.ScreenDumpList->itemIndex(), 0);
    QCOMPARE(test::pictureSize(form), QSize(48, 27));
    // During the transfer the button reads "Cancel" (see cancelDuringTheListing), so this checks
    // that the caption was put back.
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 3);
}

void TestScreenDumps::getAllSkipsNamesThatAreNoLocalFile()
{
    // Every name here would leave the ScreenDumps folder or name a folder if used as a local path.
    // They cover a parent step, a subfolder, a backslash parent step and a drive prefix.
    const QStringList unsafe = {"../escape.bmp", "sub/inner.bmp", "..\\up.bmp", "c:x.bmp"};
    QStringList options;
    for (const QString& name : unsafe)
        options << QStringLiteral("--inject-entry") << QStringLiteral("screendumps:") + name;
    test::ZoSim sim(options);
    QVERIFY(sim.put("screendumps/fine.bmp", test::bitmap(16, 9)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    QStringList skipped;
    for (const QString& name : unsafe)
        skipped << QStringLiteral("Skipped a name the instrument listed that cannot be a local "
                                  "file name: ") +
                       name;
    // One log line per rejected name, in listing order, and nothing else.
    QCOMPARE(form.ErrorLog->lines(), skipped);
    QCOMPARE(sim.commandArguments(QStringLiteral("RETR")), QStringList{"fine.bmp"});
    QCOMPARE(test::entriesOf(test::dumpsOf(kHost)), QStringList{"fine.bmp"});
    // Nothing landed beside ScreenDumps in the address folder.
    QCOMPARE(test::entriesOf(test::deviceDirOf(kHost)), QStringList{"ScreenDumps"});
    // beside the error log's file
    QCOMPARE(test::entriesOf(test::dataDir()), (QStringList{"127.0.0.1", "Software", "zoftp.log"}));
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"fine.bmp"});
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
}

void TestScreenDumps::getAllFromAnInstrumentWithoutDumps_data()
{
    QTest::addColumn<bool>("folderExists");
    // Both rows leave the instrument with no dumps. One has the folder but empty; the other lacks
    // the folder entirely.
    QTest::newRow("empty screendumps folder") << true;
    QTest::newRow("no screendumps folder") << false;
}

void TestScreenDumps::getAllFromAnInstrumentWithoutDumps()
{
    QFETCH(bool, folderExists);
    // In the second row a different folder is made, so the instrument has content but no
    // screendumps folder.
    QVERIFY(QDir().mkpath(m_sim.pathOf(folderExists ? "screendumps" : "reports")));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    // nothing stored: no folder is made for the address
    QVERIFY(!QFileInfo::exists(test::deviceDirOf(kHost)));
    QCOMPARE(form.ScreenDumpList->count(), 0);
    // With an empty list no entry is selected (-1) and no picture is loaded.
    QCOMPARE(form.ScreenDumpList->itemIndex(), -1);
    QVERIFY(form.ScreenDumpImage->pixmap().isNull());
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
}

void TestScreenDumps::cancelDuringTheListing()
{
    // The listing is held back, leaving time to press Cancel while it is still running.
    test::ZoSim sim({QStringLiteral("--list-delay"), QStringLiteral("5")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(20, 20)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    QString captionWhileListing;
    // Counts both listing commands, so the trigger fires whichever of the two the form sends.
    const auto listing = [&sim] {
        return sim.countCommands(QStringLiteral("MLSD")) +
                   sim.countCommands(QStringLiteral("LIST")) >
               0;
    };
    // Once the listing has begun, the caption is recorded and the button is clicked a second time.
    // That click is the cancel.
    test::WhenSeen second(listing, [&] {
        captionWhileListing = form.GetAllScreenDumps->text();
        QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    });
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    QVERIFY(second.done);
    QCOMPARE(captionWhileListing, QStringLiteral("Cancel"));
    // A cancel during the listing switches to the error log page. The log stays empty and the
    // status bar says ABORTED!.
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 0);
    // No local folder is created, because no dump was fetched.
    QVERIFY(!QFileInfo::exists(test::dumpsOf(kHost)));
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("ABORTED!"));
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
}

void TestScreenDumps::cancelDuringTheDownloads()
{
    // The rate slows the transfer enough for a click to land mid-download. The sorted order makes
    // a, b, c arrive in that order, so index 1 is b.bmp.
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("500000"),
                     QStringLiteral("--list-order"), QStringLiteral("sorted")});
    // One 500x500 bitmap is used for all three names, so each kept file can be compared against
    // the same bytes.
    const QByteArray dump = test::bitmap(500, 500);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        QVERIFY(sim.put(QStringLiteral("screendumps/") + name, dump));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    // the second press comes once the second dump has begun to arrive
    int running = -1;
    bool pressedAgain = false;
    QObject::connect(form.WebCopy, &TWebCopy::OnFileStart, &form, [&](int idx) {
        running = form.WebCopy->Items[idx].Protocol == wpFtp ? idx : -1;
    });
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         // The click fires once, on the first progress with bytes for item 1
                         // (b.bmp). Zero-size progress is ignored, so the download has really
                         // started.
                         if (running != 1 || size == 0 || pressedAgain)
                             return;
                         pressedAgain = true;
                         QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
                     });
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    QVERIFY(pressedAgain);
    // Unlike a cancel during the listing, a cancel during the downloads stays on the ScreenDumps
    // page.
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    // what arrived whole is kept and listed; the dump cut short leaves nothing, the next never
    // starts
    QStringList fetched = test::entriesOf(test::dumpsOf(kHost));
    // Either result is accepted. b.bmp may finish before the cancel takes effect, but a.bmp is
    // always there.
    QVERIFY2(fetched == QStringList{"a.bmp"} || fetched == (QStringList{"a.bmp", "b.bmp"}),
             qPrintable(fetched.join(' ')));
    for (const QString& name : fetched)
        QCOMPARE(test::readFile(test::dumpsOf(kHost) + name), dump);
    // Two RETR commands, for a and b: c.bmp was never requested.
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 2);
    QCOMPARE(form.ScreenDumpList->lines(), fetched);
    // The kept a.bmp is selected and shown at its full 500x500.
    QCOMPARE(test::pictureSize(form), QSize(500, 500));
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("ABORTED!"));
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
}

void TestScreenDumps::deleteFile_data()
{
    // selected is the row picked before deleting, or -1 for no selection. answer is queued for the
    // confirmation. asked says whether a confirmation is expected, and deleted whether the
    // instrument loses b.bmp.
    QTest::addColumn<int>("selected");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << 1 << MessageButton::Yes << true << true;
    QTest::newRow("no") << 1 << MessageButton::No << true << false;
    // With nothing selected, no question is asked and the queued Yes is never used.
    QTest::newRow("nothing selected") << -1 << MessageButton::Yes << false << false;
}

void TestScreenDumps::deleteFile()
{
    QFETCH(int, selected);
    QFETCH(MessageButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    QVERIFY(m_sim.put("screendumps/a.bmp", test::bitmap(40, 30, 1)));
    QVERIFY(m_sim.put("screendumps/b.bmp", test::bitmap(80, 45, 2)));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    // Fills both the local folder and the box with a.bmp and b.bmp from the shared simulator.
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    QCOMPARE(form.ScreenDumpList->lines(), (QStringList{"a.bmp", "b.bmp"}));
    if (selected >= 0)
        form.ScreenDumpList->setCurrentRow(selected);
    else
        form.ScreenDumpList->setItemIndex(-1);
    // The picture before the delete, compared afterwards to show the delete left it alone.
    const QSize shown = test::pictureSize(form);

    // Records each message box the form raises and answers it from the answers queue.
    test::DialogRecorder dialogs;
    dialogs.answers << answer;
    form.DeleteScreenDump->trigger();

    if (asked) {
        // Exactly one confirmation, with this opening line.
        QVERIFY(dialogs.confirmedOnce(
            QStringLiteral("Do you want to delete this screen dump on remote Zo\n")));
        // which file, on which instrument
        QVERIFY(
            dialogs.texts().first().contains(QStringLiteral("b.bmp on the instrument ") + kHost));
    } else {
        QVERIFY(dialogs.requests.isEmpty());
    }
    // Only b.bmp, the selected row, leaves the instrument; the No row leaves both.
    QCOMPARE(m_sim.filesIn("screendumps"),
             deleted ? QStringList{"a.bmp"} : (QStringList{"a.bmp", "b.bmp"}));
    // only the instrument's copy goes: the local file, the entry and the picture stay
    QCOMPARE(test::entriesOf(test::dumpsOf(kHost)), (QStringList{"a.bmp", "b.bmp"}));
    QCOMPARE(form.ScreenDumpList->lines(), (QStringList{"a.bmp", "b.bmp"}));
    QCOMPARE(form.ScreenDumpList->itemIndex(), selected);
    QCOMPARE(test::pictureSize(form), shown);
    // Row 1 is b.bmp, so the picture shown is its 80x45.
    if (selected >= 0)
        QCOMPARE(shown, QSize(80, 45));
}

void TestScreenDumps::deleteAllFiles_data()
{
    QTest::addColumn<bool>("localDump");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    // With no local dump the box is empty. Then nothing is asked, and the queued Yes goes unused.
    QTest::newRow("nothing selected") << false << MessageButton::Yes << false << false;
    QTest::newRow("no") << true << MessageButton::No << true << false;
    QTest::newRow("yes") << true << MessageButton::Yes << true << true;
}

void TestScreenDumps::deleteAllFiles()
{
    QFETCH(bool, localDump);
    QFETCH(MessageButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    // C.BMP is in capitals, so it only counts as a dump if the extension is matched without regard
    // to case.
    const QStringList dumps = {"C.BMP", "a.bmp", "b.bmp"};
    for (const QString& name : dumps)
        QVERIFY(m_sim.put(QStringLiteral("screendumps/") + name, test::bitmap(16, 9)));
    // The text file is not a dump; it must survive the delete and is not counted.
    QVERIFY(m_sim.put("screendumps/notes.txt", "kept"));
    // the local folder holds one of the instrument's dumps
    if (localDump)
        QVERIFY(test::writeFile(test::dumpsOf(kHost) + "a.bmp", test::bitmap(16, 9)));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    // Fills the box from the local folder only, so the instrument is not contacted yet.
    form.RefreshScreenDumpList();

    test::DialogRecorder dialogs;
    dialogs.answers << answer;
    form.DeleteAllScreenDumps->trigger();

    if (asked) {
        QVERIFY(dialogs.confirmedOnce(
            QStringLiteral("Do you want to delete ALL screen dumps on remote Zo\n")));
        // how many, as the instrument has just listed them, and where
        QVERIFY(dialogs.texts().first().contains(QStringLiteral("All 3 screen dumps on the "
                                                                "instrument ") +
                                                 kHost));
    } else {
        QVERIFY(dialogs.requests.isEmpty());
    }
    // answered No, the instrument was only listed
    QCOMPARE(m_sim.wasContacted(), asked);
    QCOMPARE(m_sim.countCommands(QStringLiteral("DELE")) > 0, deleted);
    QCOMPARE(m_sim.filesIn("screendumps"),
             deleted ? QStringList{"notes.txt"}
                     : (QStringList{"C.BMP", "a.bmp", "b.bmp", "notes.txt"}));
    // Deleting everything on the instrument leaves the local folder and the box untouched.
    QCOMPARE(test::entriesOf(test::dumpsOf(kHost)),
             localDump ? QStringList{"a.bmp"} : QStringList{});
    QCOMPARE(form.ScreenDumpList->lines(), localDump ? QStringList{"a.bmp"} : QStringList{});
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
}

void TestScreenDumps::copyImage_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("picture shown") << true;
    QTest::newRow("no picture") << false;
}

void TestScreenDumps::copyImage()
{
    QFETCH(bool, withPicture);
    if (withPicture)
        QVERIFY(test::writeFile(test::dumpsOf(kHost) + "shot.bmp", test::bitmap(120, 68, 5)));
    // A form of its own, with no arguments and no simulator. Copying works only from the local
    // folder.
    TZoFtpForm form({});
    form.show();
    form.ZoIPAddress->setEditText(kHost);
    // The address is set first, so the refresh reads that address's local dumps folder.
    form.RefreshScreenDumpList();
    QCOMPARE(form.ScreenDumpImage->pixmap().isNull(), !withPicture);
    // Known text is placed on the clipboard, so the no-picture row can show that copying left it
    // unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept on the clipboard"));

    form.CopyScreenDump->trigger();

    if (withPicture) {
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), QSize(120, 68));
        // The centre pixel (60,34 of 120x68) must equal the same pixel decoded from the same
        // bytes, so the copied image is the dump itself.
        QCOMPARE(copied.pixelColor(60, 34),
                 QImage::fromData(test::bitmap(120, 68, 5)).pixelColor(60, 34));
    } else {
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept on the clipboard"));
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
    }
}

void TestScreenDumps::undecodableDumpIsReported()
{
    // The name sorts before b_good.bmp, so it is the entry chosen when the list loads. It starts
    // with the bitmap marker but holds no bitmap.
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "a_broken.bmp", "BM this is no bitmap"));
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "b_good.bmp", test::bitmap(24, 12)));
    TZoFtpForm form({});
    form.show();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    test::DialogRecorder dialogs;
    // Typing the address loads the list and picks the first entry. Decoding that entry fails and
    // raises one error box.
    test::typeAddress(form, kHost);

    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
    QCOMPARE(dialogs.requests.first().buttons, QList<MessageButton>{MessageButton::Ok});
    // The message names the failing file by its full local path.
    QVERIFY2(dialogs.texts().first().contains(test::dumpsOf(kHost) + "a_broken.bmp"),
             qPrintable(dialogs.texts().first()));
    QCOMPARE(form.ScreenDumpList->lines(), (QStringList{"a_broken.bmp", "b_good.bmp"}));
    QCOMPARE(form.ScreenDumpList->itemIndex(), 0);
    // The broken entry stays listed and selected, with no picture.
    QVERIFY(form.ScreenDumpImage->pixmap().isNull());

    // the next entry still shows
    form.ScreenDumpList->setCurrentRow(1);
    QCOMPARE(test::pictureSize(form), QSize(24, 12));
    // Showing a good entry raises no further message.
    QCOMPARE(dialogs.requests.size(), 1);
}

void TestScreenDumps::getAllRefusedDuringAnInstall()
{
    // the installation of a release runs while it uploads, slowly
    test::ZoSim sim({QStringLiteral("--sample"), QStringLiteral("--rate"), QStringLiteral("4000")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // The local Software folder in the data folder, where the release list is read from.
    const QString software = test::dataDir() + QStringLiteral("Software/");
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    QVERIFY(
        QFile::copy(sim.webRoot() + "/Software/zo/release_1.6.zip", software + "release_1.6.zip"));
    form.RefreshReleaseList();
    form.MainPager->setCurrentWidget(form.SoftwareUpdate);
    form.SoftwareReleases->setCurrentRow(0);
    QVERIFY(form.CopySwToZo->isEnabled());
    test::DialogRecorder dialogs;
    // Answers the installer's confirmation, so the upload really starts.
    dialogs.answers << MessageButton::Yes;

    bool pressed = false;
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         // Waits for real upload progress while the form is busy, then switches to
                         // the ScreenDumps page and presses Get All once.
                         if (pressed || size == 0 || !form.Busy)
                             return;
                         pressed = true;
                         form.MainPager->setCurrentWidget(form.ScreenDumps);
                         QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
                     });
    // The install starts from this click and drives the whole test through the progress handler.
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    QVERIFY(pressed);
    // the press was refused and changed nothing: the install went on to its end
    QCOMPARE(form.ErrorLog->lines(),
             QStringList{"Another transfer is still running: wait for it to finish, or cancel "
                         "it, then try again"});
    // The install still reached its end, and the uploaded setup/top.bin is whole at 8192 bytes.
    QCOMPARE(form.StatusBar->panelText(0),
             QStringLiteral("release_1.6.zip installed on 127.0.0.1"));
    QCOMPARE(sim.get("setup/top.bin").size(), 8192);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    // The refused press left no caption saved, since it never swapped Get All for Cancel.
    QVERIFY(form.SavedGetAllCaption.isEmpty());
    // The instrument was never asked to change into screendumps, and no local dumps folder
    // appeared.
    QCOMPARE(sim.commandArguments(QStringLiteral("CWD")).filter(QStringLiteral("screendumps")),
             QStringList{});
    QVERIFY(!QFileInfo::exists(test::dumpsOf(kHost)));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
}

void TestScreenDumps::addressThatLeavesTheDataFolder_data()
{
    // Each address would take the local path out of the data folder if it were used as a folder
    // name.
    QTest::addColumn<QString>("address");
    QTest::newRow("..") << QStringLiteral("..");
    QTest::newRow("a/b") << QStringLiteral("a/b");
    QTest::newRow("..\\x") << QStringLiteral("..\\x");
}

void TestScreenDumps::addressThatLeavesTheDataFolder()
{
    QFETCH(QString, address);
    // for "..": a screen dump and a configuration file just outside the data folder
    const QString documents = test::documentsPath() + QLatin1Char('/');
    QVERIFY(test::writeFile(documents + "ScreenDumps/outside.bmp", test::bitmap(8, 8)));
    QVERIFY(test::writeFile(documents + "system.cfg", "outside"));
    // Removes the planted files even if the test fails, because they lie outside the test's data
    // folder.
    auto removeOutside = qScopeGuard([&] {
        QDir(documents + "ScreenDumps").removeRecursively();
        QFile::remove(documents + "system.cfg");
    });
    TZoFtpForm form({QStringLiteral("-M")});
    form.show();
    // The Documents contents before any press, compared afterwards to prove nothing was written
    // there.
    const QStringList documentsBefore = test::entriesOf(documents);
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    test::DialogRecorder dialogs;
    test::typeAddress(form, address);
    // The address box keeps what was typed, and no list is loaded from outside, not even
    // outside.bmp.
    QCOMPARE(form.ZoIPAddress->currentText(), address);
    QCOMPARE(form.ScreenDumpList->count(), 0);

    // Get All, Get Config and Put Config each build a path from the address, and each must refuse
    // it.
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    test::press(form, form.Manufacturing, form.GetConfigFile);
    test::press(form, form.Manufacturing, form.PutConfigFile);

    // One error box per press, each naming the rejected address.
    QCOMPARE(dialogs.requests.size(), 3);
    for (const MessageRequest& request : dialogs.requests) {
        QVERIFY2(request.text.startsWith(QStringLiteral("The address \"") + address +
                                         QStringLiteral("\" cannot be used")),
                 qPrintable(request.text));
        QCOMPARE(request.icon, MessageIcon::Error);
    }
    // Only Software exists in the data folder: no folder was made for the address.
    QCOMPARE(test::entriesOf(test::dataDir()), QStringList{"Software"});
    QCOMPARE(test::entriesOf(documents), documentsBefore);
    QCOMPARE(test::entriesOf(documents + "ScreenDumps"), QStringList{"outside.bmp"});
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestScreenDumps::addressEditedDuringTheListing()
{
    // A shorter delay than in cancelDuringTheListing, still long enough for an edit to land
    // mid-listing.
    test::ZoSim sim({QStringLiteral("--list-delay"), QStringLiteral("2")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(16, 9)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString outside = test::documentsPath() + QStringLiteral("/ScreenDumps/");
    auto removeOutside = qScopeGuard([&] { QDir(outside).removeRecursively(); });
    // known already: the finished listing leaves the box as it is
    test::WindowRig rig(sim, {.known = {kHost}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;

    // the downloads take the address in the box once the listing is done
    test::WhenSeen edit([&sim] { return sim.countCommands(QStringLiteral("MLSD")) > 0; },
                        [&form] { test::typeAddress(form, QStringLiteral("..")); });
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    QVERIFY(edit.done);
    // One refusal, for "..", raised when the downloads look up the address.
    QCOMPARE(dialogs.texts().size(), 1);
    QVERIFY2(
        dialogs.texts().first().startsWith(QStringLiteral("The address \"..\" cannot be used")),
        qPrintable(dialogs.texts().first()));
    QVERIFY(!QFileInfo::exists(outside));
    QCOMPARE(test::entriesOf(test::dataDir()), QStringList{"Software"});
    // No dump was fetched, and nothing was written outside the data folder.
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 0);
    // The edited address is kept in the box.
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral(".."));
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QVERIFY(!form.Busy);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
}

void TestScreenDumps::noDocumentsFolder()
{
    ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS();
    QVERIFY(m_sim.put("screendumps/a.bmp", test::bitmap(16, 9)));
    QVERIFY(m_sim.put("system.cfg", "name=zo\n"));
    // Makes the Documents folder unavailable while this object lives; isAway confirms that it
    // worked.
    const test::DocumentsFolderAway away;
    QVERIFY(away.isAway());
    // without a data folder, paths would be taken from wherever the program was started
    const QString startedIn = test::testHome() + QStringLiteral("/started-in");
    // Plants a folder and files at the relative paths the address would give. Any read or write
    // that fell back on the working folder would hit these.
    QVERIFY(QDir().mkpath(startedIn + "/127.0.0.1/ScreenDumps"));
    QVERIFY(test::writeFile(startedIn + "/127.0.0.1/system.cfg", "name=local\n"));
    QVERIFY(test::writeFile(startedIn + "/127.0.0.1/ScreenDumps/there.bmp", test::bitmap(8, 8)));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(startedIn));
    // Puts back the working folder even if a check fails.
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

    test::WindowRig rig(m_sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    // The form found no data folder.
    QVERIFY(form.DataDir.isEmpty());
    test::DialogRecorder dialogs;
    test::typeAddress(form, kHost);
    QCOMPARE(form.ScreenDumpList->count(), 0);
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    test::press(form, form.Manufacturing, form.GetConfigFile);
    test::press(form, form.Manufacturing, form.PutConfigFile);

    // Each of the three presses is refused with the same message, before any connection is made.
    QCOMPARE(dialogs.requests.size(), 3);
    for (const MessageRequest& request : dialogs.requests) {
        QCOMPARE(request.text, QStringLiteral("No Documents folder was found to keep the "
                                              "instrument's files in."));
        QCOMPARE(request.icon, MessageIcon::Error);
    }
    // The instrument was never contacted, and neither the files in the working folder nor the
    // instrument's system.cfg changed.
    QVERIFY(!m_sim.wasContacted());
    QCOMPARE(test::entriesOf(startedIn + "/127.0.0.1/ScreenDumps"), QStringList{"there.bmp"});
    QCOMPARE(test::readFile(startedIn + "/127.0.0.1/system.cfg"), QByteArray("name=local\n"));
    QCOMPARE(m_sim.get("system.cfg"), QByteArray("name=zo\n"));
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QVERIFY(!form.Busy);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
}

// Q_OBJECT is declared in this .cpp, so the moc output for it is included right here.
ZO_GUI_TEST_MAIN(TestScreenDumps)
#include "TestScreenDumps.moc"
