// The address history that finished transfers grow, the address box's handlers, and what of the
// window the settings keep from one run to the next.

#include "DialogRecorder.h"
#include "KeptSettings.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZoSim.h"
#include "core/window/SettingsFile.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

using namespace zo;
using zo::test::firstRunGeometry;
using zo::test::firstRunState;
using zo::test::history;
using zo::test::keptState;
using zo::test::settingsFile;

namespace {

// Address text whose screen-dump folder a form opened against an empty settings store is expected
// to show.
const QString kFirstRunAddress = QStringLiteral("192.168.0.");

// Opens a fresh store for each read, so it sees whatever a form already destroyed wrote; a missing
// key comes back as an invalid QVariant, which converts to an empty string or to 0.
QVariant stored(const QString& name)
{
    const std::unique_ptr<QSettings> settings = zo::openSettingsStore();
    return settings->value(QStringLiteral("CvRemoteSkt/") + name);
}

// Writes into the same "CvRemoteSkt/" group that stored() reads.
void store(const QString& name, const QVariant& value)
{
    const std::unique_ptr<QSettings> settings = zo::openSettingsStore();
    settings->setValue(QStringLiteral("CvRemoteSkt/") + name, value);
    // Flushed before the store object is dropped, so a form built right after this call reads the
    // value from the file.
    settings->sync();
}

// Opens the address box's drop-down and clicks one of its entries.
void pickEntry(TZoFtpForm& form, int index)
{
    QComboBox* box = form.ZoIPAddress;
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The popup must be exposed before visualRect gives a usable rectangle to click.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Row index in column 0, in viewport coordinates; the click lands on its centre.
    const QRect entry = view->visualRect(box->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    // Waits, by polling, for the popup to close, which shows the box has taken the clicked entry
    // before the caller checks what followed from it.
    QTRY_VERIFY(!view->window()->isVisible());
}

} // namespace

// QtTest runs these private slots in declaration order. It calls init and cleanup around every
// test function and around every row of a matching _data function, and it calls initTestCase and
// cleanupTestCase once each.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The address history
    void batchAddsItsHostOnce();
    void letterCaseOfTheHost();
    void failedConnectionAddsNothing();
    // Each row added here makes one run of the function below, with the columns read back by
    // QFETCH.
    void itemFailedAfterConnectingAddsItsHost_data();
    void itemFailedAfterConnectingAddsItsHost();
    void webDownloadLeavesTheHistory();
    void pickingAnEntryFollowsIt();
    void twoInstruments();

    // What survives a restart
    void restartAfterClose_data();
    void restartAfterClose();
    void laterShowingKeepsTheState();
    void destroyedWithoutClose();
    void otherPixelsPerInch();
    void firstRun();
    void storedIndexWithoutEntry_data();
    void storedIndexWithoutEntry();
    void storedPanelOutOfRange_data();
    void storedPanelOutOfRange();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestSettings::initTestCase()
{
    // A failure here skips the whole test case and reports the simulator's own error text.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestSettings::init()
{
    // Runs before every test and every data row. A failed reset fails that test before its body
    // starts.
    test::forgetEarlierTests();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestSettings::cleanup()
{
    // a test that broke the store leaves a usable one to the next
    if (QFileInfo(settingsFile()).isDir())
        QDir(settingsFile()).removeRecursively();
    // QFile::remove returns false when there is nothing to remove, and the result is ignored, so a
    // test that never wrote settings passes through. Every test therefore starts from an empty
    // store, which firstRun depends on.
    QFile::remove(settingsFile());
}

void TestSettings::cleanupTestCase()
{
    m_sim.stop();
}

void TestSettings::batchAddsItsHostOnce()
{
    // Three files make a batch of three transfers to one host, yet the history must gain a single
    // entry.
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        QVERIFY(m_sim.put(QStringLiteral("screendumps/") + name, test::bitmap(16, 9)));
    test::WindowRig rig(m_sim, {.known = {QStringLiteral("127.0.0.9")}});
    TZoFtpForm& form = rig.form();

    form.MainPager->setCurrentWidget(form.ScreenDumps);
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);

    QCOMPARE(form.ScreenDumpList->count(), 3);
    // The new host goes after the known one and becomes the selected entry, index 1.
    QCOMPARE(history(form), (QStringList{"127.0.0.9", "127.0.0.1"}));
    QCOMPARE(form.ZoIPAddress->currentIndex(), 1);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.1"));
    QCOMPARE(form.LastDeviceAddress, QStringLiteral("127.0.0.1"));

    // the entry is there: another run against the same host adds nothing
    form.ZoIPAddress->setCurrentIndex(0);
    form.ZoIPAddress->setEditText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QCOMPARE(history(form), (QStringList{"127.0.0.9", "127.0.0.1"}));
    // Index 0 stays selected even though the text now matches entry 1, so a run against a known
    // host does not reselect its entry.
    QCOMPARE(form.ZoIPAddress->currentIndex(), 0);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.1"));
}

void TestSettings::letterCaseOfTheHost()
{
    QVERIFY(m_sim.put("reports/2026/r.txt", "r"));
    test::WindowRig rig(m_sim, {.known = {QStringLiteral("localhost")}});
    TZoFtpForm& form = rig.form();
    form.ZoIPAddress->setCurrentIndex(-1);
    form.ZoIPAddress->setEditText(QStringLiteral("LOCALHOST"));
    form.MainPager->setCurrentWidget(form.ReportFiles);

    QTest::mouseClick(form.ListReports, Qt::LeftButton);
    QCOMPARE(form.ReportList->lines(), QStringList{"2026"});
    // The history keeps the spelling it already had, while LastDeviceAddress takes the text as
    // typed.
    QCOMPARE(history(form), QStringList{"localhost"});
    QCOMPARE(form.LastDeviceAddress, QStringLiteral("LOCALHOST"));
    QCOMPARE(form.ZoIPAddress->currentIndex(), -1);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("LOCALHOST"));

    // differs from the last host only in letter case: searched again, found again
    form.ZoIPAddress->setEditText(QStringLiteral("localhost"));
    QTest::mouseClick(form.ListReports, Qt::LeftButton);
    QCOMPARE(history(form), QStringList{"localhost"});
    QCOMPARE(form.LastDeviceAddress, QStringLiteral("localhost"));
    QCOMPARE(form.ZoIPAddress->currentIndex(), -1);
    // The second run is checked by both the updated LastDeviceAddress and an empty error log.
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestSettings::failedConnectionAddsNothing()
{
    test::WindowRig rig(test::closedPort(), {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();

    form.MainPager->setCurrentWidget(form.ScreenDumps);
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    form.MainPager->setCurrentWidget(form.Manufacturing);
    QTest::mouseClick(form.GetConfigFile, Qt::LeftButton);
    // Queued before the click, so a question raised by DeleteRecoveryFiles is answered Yes and the
    // attempt goes on to the connection.
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.DeleteRecoveryFiles, Qt::LeftButton);

    // QStringList::count with a value counts exact matching lines: one refusal for each of the
    // three clicks.
    QCOMPARE(form.ErrorLog->lines().count(
                 QStringLiteral("Cannot connect to FTP server 127.0.0.1: connection refused")),
             3);
    QCOMPARE(history(form), QStringList{});
    QVERIFY(form.LastDeviceAddress.isEmpty());
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.1"));
}

void TestSettings::itemFailedAfterConnectingAddsItsHost_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("put");
    // With no put, the instrument has no system.cfg, so the Get connects and then fails on the
    // missing file.
    QTest::newRow("download of a missing file") << QStringList{} << false;
    QTest::newRow("refused upload") << QStringList{"--fail-stor", "*"} << true;
}

// Uses its own simulator started with the row's options, so the shared instrument stays untouched.
void TestSettings::itemFailedAfterConnectingAddsItsHost()
{
    QFETCH(QStringList, options);
    QFETCH(bool, put);
    test::ZoSim sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Local copy for the Put row to send.
    QVERIFY(test::writeFile(test::dataDir() + "127.0.0.1/system.cfg", "name=zo\n"));
    test::WindowRig rig(sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.Manufacturing);
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes; // the question before "Put"

    QTest::mouseClick(put ? form.PutConfigFile : form.GetConfigFile, Qt::LeftButton);

    // In both rows the instrument ends without the file, showing that the item failed. The host is
    // still added because the connection itself succeeded.
    QVERIFY(!sim.has("system.cfg"));
    QCOMPARE(history(form), QStringList{"127.0.0.1"});
    QCOMPARE(form.ZoIPAddress->currentIndex(), 0);
    QCOMPARE(form.LastDeviceAddress, QStringLiteral("127.0.0.1"));
}

void TestSettings::webDownloadLeavesTheHistory()
{
    test::ZoSim sim({QStringLiteral("--sample")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    QTest::mouseClick(form.RefreshList, Qt::LeftButton);

    // The release list fills without errors, yet the address history, LastDeviceAddress and the
    // address text all stay as they were.
    QCOMPARE(form.SoftwareReleases->lines(), QStringList{"release_1.6.zip"});
    QCOMPARE(history(form), QStringList{});
    QVERIFY(form.LastDeviceAddress.isEmpty());
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.1"));
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestSettings::pickingAnEntryFollowsIt()
{
    QVERIFY(test::writeFile(test::dumpsOf("127.0.0.1") + "one.bmp", test::bitmap(16, 9)));
    QVERIFY(test::writeFile(test::dumpsOf("127.0.0.5") + "five_a.bmp", test::bitmap(32, 18)));
    QVERIFY(test::writeFile(test::dumpsOf("127.0.0.5") + "five_b.bmp", test::bitmap(64, 36)));
    // Gives the release list an entry that setItemIndex(0) below can select.
    QVERIFY(test::writeFile(test::dataDir() + "Software/release_1.zip", "r"));
    store(QStringLiteral("ZoIPAddress.Items"), QStringList{"127.0.0.1", "127.0.0.5"});
    store(QStringLiteral("ZoIPAddress.ItemIndex"), 0);
    store(QStringLiteral("ZoIPAddress.Text"), QStringLiteral("127.0.0.1"));
    // Built after the store writes so that it starts from the stored history, index and text.
    TZoFtpForm form({});
    form.show();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"one.bmp"});
    // a release chosen without the enabling rule having run since
    form.SoftwareReleases->setItemIndex(0);
    QVERIFY(!form.CopySwToZo->isEnabled());

    // Goes through the popup rather than setCurrentIndex, so the handlers a user's click triggers
    // are the ones that run.
    pickEntry(form, 1);

    QCOMPARE(form.ZoIPAddress->currentIndex(), 1);
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("127.0.0.5"));
    QCOMPARE(form.ScreenDumpList->lines(), (QStringList{"five_a.bmp", "five_b.bmp"}));
    // 32x18 is five_a.bmp, so the first file of the new folder is the one shown.
    QCOMPARE(form.ScreenDumpImage->pixmap().size(), QSize(32, 18));
    // the change handler ran the enabling rule as well
    QVERIFY(form.CopySwToZo->isEnabled());

    // every keystroke refreshes: the list follows the text as it is typed
    test::typeAddress(form, QStringLiteral("127.0.0.1"));
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"one.bmp"});
    // Selecting all and pressing Backspace empties the text in one keystroke. With no address, the
    // list empties and the enabling rule turns the copy button off again.
    form.ZoIPAddress->lineEdit()->selectAll();
    QTest::keyClick(form.ZoIPAddress->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QVERIFY(!form.CopySwToZo->isEnabled());
}

void TestSettings::twoInstruments()
{
    QVERIFY(m_sim.put("screendumps/first.bmp", test::bitmap(16, 9, 1)));
    // one account port for both, as for real instruments
    test::ZoSim second({QStringLiteral("--ftp-port"), QString::number(m_sim.ftpPort()),
                        QStringLiteral("--no-http")},
                       QStringLiteral("127.0.0.5"));
    // Filled before start, while the shared instrument was already started in initTestCase.
    QVERIFY(second.put("screendumps/second.bmp", test::bitmap(32, 18, 2)));
    QVERIFY2(second.start(), qPrintable(second.error()));

    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    test::typeAddress(form, QStringLiteral("127.0.0.5"));
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);

    // Each new host is appended in order, and the last one used stays selected.
    QCOMPARE(history(form), (QStringList{"127.0.0.1", "127.0.0.5"}));
    QCOMPARE(form.ZoIPAddress->currentIndex(), 1);
    // Each instrument's dump lands only in the folder named after its own host.
    QCOMPARE(QDir(test::dumpsOf("127.0.0.1")).entryList(QDir::Files), QStringList{"first.bmp"});
    QCOMPARE(QDir(test::dumpsOf("127.0.0.5")).entryList(QDir::Files), QStringList{"second.bmp"});
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"second.bmp"});
    QCOMPARE(form.ErrorLog->lines(), QStringList{});

    // Switching back to entry 0 lists the first host's folder, and its 16x9 image is shown.
    pickEntry(form, 0);
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"first.bmp"});
    QCOMPARE(form.ScreenDumpImage->pixmap().size(), QSize(16, 9));
}

void TestSettings::restartAfterClose_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

void TestSettings::restartAfterClose()
{
    QFETCH(bool, maximized);
    QVERIFY(test::writeFile(test::dumpsOf("127.0.0.7") + "seven.bmp", test::bitmap(16, 9)));
    // Left 40, top 50, width 900, height 560. Restored as is in the normal row, and as the normal
    // geometry in the maximized row.
    const QRect placed(40, 50, 900, 560);
    QString kept;
    {
        TZoFtpForm form({});
        form.show();
        form.RememberDeviceAddress(QStringLiteral("127.0.0.1"));
        form.RememberDeviceAddress(QStringLiteral("127.0.0.5"));
        form.ZoIPAddress->setEditText(QStringLiteral("127.0.0.7"));
        form.VideoStandard->setTopPanel(2);
        form.setGeometry(placed);
        if (maximized)
            form.showMaximized();
        // Captured while the first form is still open, then compared with what the second form
        // restores.
        kept = keptState(form);
        QCOMPARE(kept,
                 QStringLiteral("history=127.0.0.1,127.0.0.5 index=1 text=127.0.0.7 panel=2"));
        QVERIFY(form.close());
    }
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form), kept);
    QCOMPARE(form.isMaximized(), maximized);
    // A maximized window's geometry is the screen area, so the placed rectangle can only be
    // checked through normalGeometry.
    if (!maximized)
        QCOMPARE(form.geometry(), placed);
    else
        QCOMPARE(form.normalGeometry(), placed);
    // the restored address's screen dumps are listed
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("127.0.0.7"));
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"seven.bmp"});
    // the image has its shape from the start: within its holder, 16:9 where the holder allows
    const QWidget* holder = form.ScreenDumpImage->parentWidget();
    QVERIFY(holder->rect().contains(form.ScreenDumpImage->geometry()));
    // Integer arithmetic: a width of 640 gives 640*9/16 = 360, and a holder 300 tall caps that at
    // 300.
    QCOMPARE(form.ScreenDumpImage->height(),
             std::min(holder->height(), form.ScreenDumpImage->width() * 9 / 16));
}

void TestSettings::laterShowingKeepsTheState()
{
    // Only text and panel are stored, so the history is empty and the index is -1.
    store(QStringLiteral("ZoIPAddress.Text"), QStringLiteral("127.0.0.3"));
    store(QStringLiteral("VideoStandard.TopPanel"), 2);
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form), QStringLiteral("history= index=-1 text=127.0.0.3 panel=2"));
    form.ZoIPAddress->setEditText(QStringLiteral("127.0.0.4"));
    form.VideoStandard->setTopPanel(1);

    // restored once per run: hiding and showing again brings nothing back
    form.hide();
    form.show();
    // After hide and show the state keeps the values changed in between, not the stored ones.
    QCOMPARE(keptState(form), QStringLiteral("history= index=-1 text=127.0.0.4 panel=1"));
}

void TestSettings::destroyedWithoutClose()
{
    QString kept;
    {
        TZoFtpForm form({});
        form.show();
        form.RememberDeviceAddress(QStringLiteral("127.0.0.3"));
        form.ZoIPAddress->setEditText(QStringLiteral("127.0.0.4"));
        form.VideoStandard->setTopPanel(3);
        kept = keptState(form);
    }
    // Read after the form was destroyed without close(), so destruction alone writes the settings.
    QCOMPARE(stored(QStringLiteral("ZoIPAddress.Text")).toString(), QStringLiteral("127.0.0.4"));
    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form), kept);
    QCOMPARE(kept, QStringLiteral("history=127.0.0.3 index=0 text=127.0.0.4 panel=3"));
}

void TestSettings::otherPixelsPerInch()
{
    QString kept;
    {
        TZoFtpForm form({});
        form.show();
        form.RememberDeviceAddress(QStringLiteral("127.0.0.1"));
        form.VideoStandard->setTopPanel(1);
        form.setGeometry(40, 50, 900, 560);
        form.showMaximized();
        kept = keptState(form);
        QVERIFY(form.close());
    }
    // A positive value proves the form wrote it, since a missing key converts to 0.
    const int savedAt = stored(QStringLiteral("PixelsPerInch")).toInt();
    QVERIFY(savedAt > 0);
    // Any value other than the saved one will do, for example 96 becomes 120. The state and
    // maximized flag still come back, but the normal geometry falls back to the first-run one.
    store(QStringLiteral("PixelsPerInch"), savedAt + 24);

    TZoFtpForm form({});
    form.show();
    QCOMPARE(keptState(form), kept);
    QVERIFY(form.isMaximized());
    QCOMPARE(form.normalGeometry(), firstRunGeometry(form));
}

void TestSettings::firstRun()
{
    TZoFtpForm form({});
    form.show();
    // Waits for exposure so the frame geometry includes the window frame before its corner is
    // checked.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(keptState(form), firstRunState());
    // The outer frame corner, not the client area, sits at the screen origin.
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(form.geometry(), firstRunGeometry(form));
    QVERIFY(!form.isMaximized() && !form.isMinimized());
    QCOMPARE(form.VideoStandard->panelCaption(form.VideoStandard->topPanel()),
             QStringLiteral("SD"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf(kFirstRunAddress));
}

void TestSettings::storedIndexWithoutEntry_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<int>("selected");
    // Two entries are stored, so 2 is one past the last. Every row except 1 must leave nothing
    // selected.
    QTest::newRow("past the end") << QVariant(2) << -1;
    QTest::newRow("far out") << QVariant(50) << -1;
    QTest::newRow("none") << QVariant(-1) << -1;
    QTest::newRow("negative") << QVariant(-4) << -1;
    // A stored value that does not convert to a number is treated like an index out of range.
    QTest::newRow("not a number") << QVariant(QStringLiteral("first")) << -1;
    QTest::newRow("an entry") << QVariant(1) << 1;
}

void TestSettings::storedIndexWithoutEntry()
{
    QFETCH(QVariant, index);
    QFETCH(int, selected);
    store(QStringLiteral("ZoIPAddress.Items"), QStringList{"127.0.0.1", "127.0.0.2"});
    store(QStringLiteral("ZoIPAddress.ItemIndex"), index);
    store(QStringLiteral("ZoIPAddress.Text"), QStringLiteral("127.0.0.3"));
    TZoFtpForm form({});
    form.show();
    QCOMPARE(history(form), (QStringList{"127.0.0.1", "127.0.0.2"}));
    QCOMPARE(form.ZoIPAddress->currentIndex(), selected);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.3"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("127.0.0.3"));
}

void TestSettings::storedPanelOutOfRange_data()
{
    QTest::addColumn<QVariant>("panel");
    QTest::addColumn<int>("open");
    // Values 4, -1, 99 and non-numbers open panel 0, while 3 and 1 are kept as stored.
    QTest::newRow("4") << QVariant(4) << 0;
    QTest::newRow("-1") << QVariant(-1) << 0;
    QTest::newRow("99") << QVariant(99) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("HD-1080")) << 0;
    QTest::newRow("3") << QVariant(3) << 3;
    QTest::newRow("1") << QVariant(1) << 1;
}

void TestSettings::storedPanelOutOfRange()
{
    QFETCH(QVariant, panel);
    QFETCH(int, open);
    store(QStringLiteral("VideoStandard.TopPanel"), panel);
    TZoFtpForm form({});
    form.show();
    QCOMPARE(form.VideoStandard->topPanel(), open);
}

ZO_GUI_TEST_MAIN(TestSettings)
#include "TestSettings.moc"
