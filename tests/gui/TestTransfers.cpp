// The window's batches: what the status bar shows, what the error log gains, when the error
// page comes to the front, and the busy protocol that turns a second press into a cancel.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZoSim.h"
#include "core/device/CommandProgress.h"
#include "core/engine/TWebCopy.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace zo;

namespace {

// Every byte is 'z', so only a file's length varies; statusBarFollowsTheItems asks for 3000 *
// index bytes, giving five files of 3000 to 15000 bytes.
QByteArray filler(int size)
{
    return QByteArray(size, 'z');
}

// What panels 0 and 1 showed as each item started, seen after the window's own handler.
struct StartLog
{
    // The lambda captures this and form by reference and has no context object, so the connection
    // lasts as long as WebCopy does; a StartLog must therefore live no longer than the form, and
    // must not be copied or moved.
    explicit StartLog(TZoFtpForm& form)
    {
        QObject::connect(form.WebCopy, &TWebCopy::OnFileStart, [this, &form](int) {
            operations << form.StatusBar->panelText(0);
            files << form.StatusBar->panelText(1);
            styles << form.StatusBar->progressStyle();
        });
    }
    // operations, files and styles are parallel lists that gain one entry per OnFileStart, so
    // index i is the i-th item started across every command the test runs.
    QStringList operations;
    QStringList files;
    QList<PanelStyle> styles;
};

} // namespace

// Most tests share m_sim; the ones that need a slower or delayed instrument start their own ZoSim
// with extra arguments.
class TestTransfers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The instrument is started once for the whole class; if it cannot start, its error text is
    // reported and no test runs.
    void initTestCase();
    void init();
    void cleanupTestCase();
    void statusBarFollowsTheItems();
    void successfulBatchLeavesNoTrace();
    void unreachableBatchIsReported();
    void unreportedWhenNotBusy();
    void secondPressCancels();
    void otherCommandsWaitForTheRunningBatch();
    void busyCommandsWaitForAPlainBatch();
    void closingStopsTheTransfers();
    void zeroSizeSetsMaxToZero();
    void wholeCommandFiguresMove();
    void errorLogClear();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestTransfers::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

// Emptying the data folder and resetting the instrument keeps files fetched or put by one test
// away from the next.
void TestTransfers::init()
{
    QDir(test::dataDir()).removeRecursively();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestTransfers::cleanupTestCase()
{
    m_sim.stop();
}

void TestTransfers::statusBarFollowsTheItems()
{
    QStringList names;
    for (int index = 1; index <= 5; ++index) {
        names << QStringLiteral("f%1.bin").arg(index);
        QVERIFY(m_sim.put(QStringLiteral("screendumps/") + names.last(), filler(3000 * index)));
    }
    test::WindowRig rig(m_sim, {.shown = false});
    TZoFtpForm& form = rig.form();
    StartLog starts(form);
    // Busy is set by hand because the commands below are called directly rather than through a
    // button; unreportedWhenNotBusy shows that failures reach the error log only while Busy is
    // true.
    form.Busy = true;
    const QString local = test::testHome() + QStringLiteral("/status/");

    // The checks right after this call depend on TransferFiles returning only once the whole batch
    // has ended.
    form.TransferFiles(local, QStringLiteral("screendumps\\"), names, false);
    // The second item started shows its position in the batch, "2 of 5", and panel 1 holds the
    // bare file name without the remote folder.
    QCOMPARE(starts.operations[1], QStringLiteral("Download File 2 of 5: "));
    QCOMPARE(starts.files, names);
    // A download shows a progress bar while it runs; the delete further down shows plain text
    // instead.
    QCOMPARE(starts.styles[0], PanelStyle::Progress);
    // each item's end blanks the panels
    QCOMPARE(form.StatusBar->panelText(0), QString());
    QCOMPARE(form.StatusBar->panelText(1), QString());
    QCOMPARE(form.StatusBar->progressStyle(), PanelStyle::Text);
    // 15000 is the size of f5.bin, the last item (3000 * 5), not the batch total of 45000: the
    // bar's maximum is left at the size of the item that ran last.
    QCOMPARE(form.StatusBar->progressMax(), quint64(15000));

    QStringList found;
    // A listing reports itself as "Directory" and puts its pattern where a file name would go.
    form.ListRemoteFiles(QStringLiteral("screendumps/*.bin"), found, false);
    QCOMPARE(starts.operations.last(), QStringLiteral("Directory"));
    QCOMPARE(starts.files.last(), QStringLiteral("screendumps/*.bin"));
    form.DeleteRemoteFiles(QStringLiteral("screendumps\\"), {"f1.bin"});
    QCOMPARE(starts.operations.last(), QStringLiteral("Delete File 1 of 1: "));
    QCOMPARE(starts.styles.last(), PanelStyle::Text);
    // The batch's item list is empty once a command has returned.
    QCOMPARE(form.WebCopy->Items.Count(), 0);
    QVERIFY(!m_sim.has("screendumps/f1.bin"));
}

void TestTransfers::successfulBatchLeavesNoTrace()
{
    QVERIFY(m_sim.put("reports/2026/r.txt", "r"));
    test::WindowRig rig(m_sim, {.shown = false});
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ReportFiles);
    form.Busy = true;
    QStringList names;
    form.ListRemoteFiles(QStringLiteral("reports/*"), names, true);
    form.TransferFiles(test::testHome() + QStringLiteral("/ok/"), QStringLiteral("reports\\2026\\"),
                       {"r.txt"}, false);
    QCOMPARE(names, QStringList{"2026"});
    // A batch in which every item succeeds adds nothing to the log and leaves the page the user
    // was on.
    QCOMPARE(form.ErrorLog->count(), 0);
    QCOMPARE(form.MainPager->currentWidget(), form.ReportFiles);
}

void TestTransfers::unreachableBatchIsReported()
{
    // Nothing listens on closedPort(), so every connection attempt is refused.
    test::WindowRig rig(test::closedPort(), {.shown = false});
    TZoFtpForm& form = rig.form();
    StartLog starts(form);
    form.Busy = true;
    form.TransferFiles(test::testHome() + QStringLiteral("/unreachable/"),
                       QStringLiteral("screendumps\\"), {"a.bmp", "b.bmp"}, false);
    // The connection failure is logged once; the first item carries the reason, and the second is
    // named without one.
    QCOMPARE(form.ErrorLog->lines(),
             (QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused",
                          "Failed FTP download: screendumps/a.bmp: connection refused",
                          "Failed FTP download: screendumps/b.bmp"}));
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    // the failed item ended without its done event: its start texts stay
    QCOMPARE(starts.operations, QStringList{"Download File 1 of 2: "});
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("Download File 1 of 2: "));
    // Busy stays as the test set it: a failed batch does not clear it.
    QVERIFY(form.Busy);
}

void TestTransfers::unreportedWhenNotBusy()
{
    test::WindowRig rig(m_sim, {.shown = false});
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ReportFiles);
    // With Busy false, a file that is missing on the server adds no line to the log and the page
    // does not change.
    form.TransferFiles(test::testHome() + QStringLiteral("/quiet/"), QStringLiteral("\\"),
                       {"nothere.cfg"}, false);
    QCOMPARE(form.ErrorLog->count(), 0);
    QCOMPARE(form.MainPager->currentWidget(), form.ReportFiles);

    // a listing always shows the error page when it fails, without a line of its own
    test::pointAt(form, test::closedPort());
    QStringList names;
    form.ListRemoteFiles(QStringLiteral("reports/*"), names, true);
    QCOMPARE(form.ErrorLog->lines(),
             QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused"});
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
}

void TestTransfers::secondPressCancels()
{
    // A rate limit of 300000 keeps the 1000 x 1000 bitmap transferring long enough for the second
    // press to land while it is running.
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("300000")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(1000, 1000)));
    QVERIFY(sim.put("screendumps/b.bmp", test::bitmap(10, 10)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);

    bool pressedAgain = false;
    QString captionWhileRunning;
    bool latestEnabledWhileRunning = true;
    // size == 0 skips any progress report sent before bytes arrive, and pressedAgain makes sure
    // the button is clicked only once, however many reports follow.
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (size == 0 || pressedAgain)
                             return;
                         pressedAgain = true;
                         captionWhileRunning = form.GetAllScreenDumps->text();
                         latestEnabledWhileRunning = form.RefreshList->isEnabled();
                         // This is the same button, which now reads "Cancel", so the click cancels
                         // the batch.
                         QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
                     });
    // The click returns only after the batch has ended, which is why every check below can run
    // without waiting.
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);

    QVERIFY(pressedAgain);
    QCOMPARE(captionWhileRunning, QStringLiteral("Cancel"));
    QVERIFY(!latestEnabledWhileRunning);
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("ABORTED!"));
    QCOMPARE(form.StatusBar->progressStyle(), PanelStyle::Text);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(form.ErrorLog->count(), 0);
    QCOMPARE(form.MainPager->currentWidget(), form.ScreenDumps);
    const QString local =
        test::documentsPath() + QStringLiteral("/CorvaneZoFtp/127.0.0.1/ScreenDumps");
    // QDir::Hidden is included so that a partial or temporary file left behind by the aborted
    // download would also be caught.
    QCOMPARE(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestTransfers::otherCommandsWaitForTheRunningBatch()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("500000")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(700, 700)));
    QVERIFY(sim.put("reports/2026/r.txt", "r"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    // A line seeded beforehand shows that the refused List Reports did not clear or refill the
    // list.
    form.ReportList->addLine(QStringLiteral("from before"));

    bool pressed = false;
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (size > 0 && !pressed) {
                             pressed = true;
                             QTest::mouseClick(form.ListReports, Qt::LeftButton);
                             QTest::mouseClick(form.RefreshList, Qt::LeftButton);
                         }
                     });
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QVERIFY(pressed);
    // Both refused presses can log a line, so only the count's lower bound and the text of the
    // first line are checked.
    QVERIFY(form.ErrorLog->count() >= 1);
    QVERIFY(form.ErrorLog->lines().first().startsWith(
        QStringLiteral("Another transfer is still running")));
    QCOMPARE(form.ReportList->lines(), QStringList{"from before"});
    // the running batch finished undisturbed
    const QString local =
        test::documentsPath() + QStringLiteral("/CorvaneZoFtp/127.0.0.1/ScreenDumps/");
    QCOMPARE(test::readFile(local + QStringLiteral("a.bmp")), test::bitmap(700, 700));
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"a.bmp"});
}

void TestTransfers::busyCommandsWaitForAPlainBatch()
{
    // Delaying the listing keeps List Reports waiting long enough for the timer's Get All press,
    // 300 ms later, to arrive while it is still busy.
    test::ZoSim sim({QStringLiteral("--list-delay"), QStringLiteral("1")});
    QVERIFY(sim.put("reports/2026/r.txt", "r"));
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(4, 4)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    // "Get All" pressed while "List Reports" waits for its listing cannot start
    QTimer::singleShot(300, &form,
                       [&form] { QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton); });
    QTest::mouseClick(form.ListReports, Qt::LeftButton);
    QCOMPARE(form.ReportList->lines(), QStringList{"2026"});
    QVERIFY(form.ErrorLog->lines().value(0).startsWith(
        QStringLiteral("Another transfer is still running")));
    QVERIFY(!form.Busy);
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    QVERIFY(form.RefreshList->isEnabled());
    // No RETR reached the instrument, so Get All never started a download.
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 0);
}

void TestTransfers::closingStopsTheTransfers()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("200000")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(1000, 1000)));
    QVERIFY(sim.put("screendumps/b.bmp", test::bitmap(1000, 1000, 2)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    // The single Yes answers the question asked when the window is closed while the command is
    // still running.
    dialogs.answers << MessageButton::Yes;
    bool closed = false;
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (size > 0 && !closed) {
                             closed = true;
                             form.close();
                         }
                     });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QVERIFY(closed);
    // asked first, and the window went once the command had stopped
    QCOMPARE(dialogs.requests.size(), 1);
    QVERIFY(dialogs.requests.first().text.startsWith("\"Get All\" is still running."));
    QCOMPARE(dialogs.requests.first().defaultButton, MessageButton::No);
    QTRY_VERIFY(!form.isVisible());
    // two 3 MB files at 200 kB/s would take half a minute
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!form.Busy);
    // Only the first file's RETR was sent: closing stopped the batch before the second item
    // started.
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 1);
    const QString local =
        test::documentsPath() + QStringLiteral("/CorvaneZoFtp/127.0.0.1/ScreenDumps");
    QCOMPARE(QDir(local).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestTransfers::zeroSizeSetsMaxToZero()
{
    // An empty remote file checks that a zero size gives a maximum of 0 and a shown percent of 0,
    // and that the local file is still created.
    QVERIFY(m_sim.put("screendumps/empty.bmp", QByteArray()));
    test::WindowRig rig(m_sim, {.shown = false});
    TZoFtpForm& form = rig.form();
    form.TransferFiles(test::testHome() + QStringLiteral("/zero/"), QStringLiteral("screendumps\\"),
                       {"empty.bmp"}, false);
    QCOMPARE(form.StatusBar->progressMax(), quint64(0));
    QCOMPARE(form.StatusBar->shownPercent(), 0);
    QVERIFY(QFileInfo::exists(test::testHome() + QStringLiteral("/zero/empty.bmp")));
}

void TestTransfers::wholeCommandFiguresMove()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("400000")});
    const QByteArray dump = test::bitmap(400, 250);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        QVERIFY(sim.put(QStringLiteral("screendumps/") + name, dump));
    // total is computed from the bitmap's own size before the instrument starts, and is used both
    // as the final panel text and inside the pattern below.
    const QString total = shownSize(3 * quint64(dump.size()), 3 * quint64(dump.size()), false);
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    QStringList shown;
    // The timer samples the command panel every 50 ms and records a text only when it differs from
    // the last one recorded, so the list keeps the figures in the order they appeared.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = form.StatusBar->panelText(OfficeStatusBar::kCommandPanel);
        if (!text.isEmpty() && (shown.isEmpty() || shown.last() != text))
            shown << text;
    });
    watch.start(50);

    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    // bytes done of the whole command's, with its speed and the time left, as it went on
    const QRegularExpression figures(
        QStringLiteral(R"(^([\d.]+) kB of %1, [\d.]+ kB/s, \d+ s left$)")
            .arg(QRegularExpression::escape(total)));
    QList<double> done;
    for (const QString& text : std::as_const(shown)) {
        const QRegularExpressionMatch match = figures.match(text);
        if (match.hasMatch())
            done << match.captured(1).toDouble();
    }
    QVERIFY2(done.size() >= 3, qPrintable(shown.join('\n')));
    QVERIFY2(std::is_sorted(done.begin(), done.end()), qPrintable(shown.join('\n')));
    // At least three samples, non-decreasing, starting below 600 kB and ending above 300 kB, show
    // the figures moving across the whole command rather than restarting with each file.
    QVERIFY(done.first() < 600 && done.last() > 300);
    // in the end, what it moved in all
    QCOMPARE(form.StatusBar->panelText(OfficeStatusBar::kCommandPanel), total);
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("3 screen dumps fetched"));
}

void TestTransfers::errorLogClear()
{
    // A bare form with no rig is enough: ClearLog on a log that is already empty must leave it
    // empty rather than fail.
    TZoFtpForm form({});
    form.ClearLog->trigger();
    QCOMPARE(form.ErrorLog->count(), 0);
    form.ErrorLog->addLines({"one", "two"});
    form.ClearLog->trigger();
    QCOMPARE(form.ErrorLog->count(), 0);
    // Only the text reaches the log; the number passed with it does not appear in the line.
    form.WebCopyErrorInfo(12, QStringLiteral("three"));
    QCOMPARE(form.ErrorLog->lines(), QStringList{"three"});
}

ZO_GUI_TEST_MAIN(TestTransfers)
#include "TestTransfers.moc"
