// The error log a user can use: each line after its time, copied, saved, kept in a file after
// the program has closed, names from the instrument shown safely; and the status bar's word on
// how each command ended.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZoSim.h"
#include "core/engine/TWebCopy.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace zo;

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
// The leading text of the first log line when the window cannot reach the instrument;
// linesAfterTheirTime and selectAllAndCopy compare against it.
const QString kCannotConnect = QStringLiteral("Cannot connect to FTP server 127.0.0.1");

QString logFile()
{
    // The log the program keeps on disk, in the test data folder; keptInAFileAfterClosing and
    // namesFromTheInstrumentShownSafely read it back.
    return test::dataDir() + QStringLiteral("zoftp.log");
}

// Makes the error log's lines as a user does: "Get All" against an instrument that is not there.
void failToConnect(TZoFtpForm& form)
{
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    QVERIFY(form.ErrorLog->count() > 0);
}

// The status bar as one comparable text: the three panels, the third's style.
QString statusBar(const TZoFtpForm& form)
{
    // Panel 0, panel 1, then "text" or "bar" for the progress panel's style, joined by "|"; after
    // four fetched dumps it reads "4 screen dumps fetched||text", where the empty middle is panel
    // 1.
    return QStringLiteral("%1|%2|%3")
        .arg(form.StatusBar->panelText(0), form.StatusBar->panelText(1),
             form.StatusBar->progressStyle() == PanelStyle::Text ? QStringLiteral("text")
                                                                 : QStringLiteral("bar"));
}

// Answers the program's file dialog while it lives, with the given path.
class SaveAnswer
{
public:
    // While this object exists, each save dialog the program opens is recorded in requests and
    // answered with path; an empty path stands for a cancelled dialog.
    explicit SaveAnswer(QString path)
    {
        // setSaveFileAnswerer hands back the answerer it replaces, so the destructor can put it
        // back.
        m_previous = setSaveFileAnswerer([this, path](const SaveFileRequest& request) {
            requests << request;
            return path;
        });
    }
    // Restoring the previous answerer at scope end keeps this answer from reaching later dialogs;
    // saveAs relies on this by opening a separate block for each answer.
    ~SaveAnswer() { setSaveFileAnswerer(m_previous); }
    // The lambda captures this, so a copy would leave the installed answerer writing into the
    // original object's requests; copying is therefore forbidden.
    SaveAnswer(const SaveAnswer&) = delete;
    SaveAnswer& operator=(const SaveAnswer&) = delete;

    // One entry per dialog the program asked for; saveAs checks the count and the suggested path.
    QList<SaveFileRequest> requests;

private:
    SaveFileAnswerer m_previous;
};

} // namespace

// Qt Test runs initTestCase once, init before each slot below, and cleanupTestCase at the end; the
// slots share m_sim, while tests that need a fault of their own build their own simulator or use a
// closed port.
class TestErrorLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void linesAfterTheirTime();
    void selectAllAndCopy();
    void menuCommands();
    void saveAs();
    void keptInAFileAfterClosing();
    void namesFromTheInstrumentShownSafely();

    void outcomeOfSuccess();
    void outcomeOfFailure();
    void outcomeOfCancel();
    void otherCommandsSayWhatTheyDid();
    void noStaleProgressAfterAPageOrAddressChange();
    void noExtractingZipAfterAFailedExtraction();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestErrorLog::initTestCase()
{
    // The shared simulator is started once here; its error text is printed if it does not start.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestErrorLog::init()
{
    // Every test begins with earlier state forgotten, an empty clipboard and a reset simulator, so
    // clipboard text left by one test cannot satisfy another test's clipboard comparison.
    test::forgetEarlierTests();
    QGuiApplication::clipboard()->clear();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestErrorLog::cleanupTestCase()
{
    m_sim.stop();
}

void TestErrorLog::linesAfterTheirTime()
{
    // A closed port makes failToConnect produce the connection error line.
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    // Shown times have whole-second resolution, so the window is widened by a second on each side;
    // with before at 10:00:00.700, a line shown as 10:00:00 parses to 10:00:00.000, which passes
    // only because before becomes 09:59:59.700.
    const QTime before = QTime::currentTime().addSecs(-1);
    failToConnect(form);
    const QTime after = QTime::currentTime().addSecs(1);

    // lines() holds the text the program logged; shownLines() holds the same rows with the time in
    // front.
    const QStringList lines = form.ErrorLog->lines();
    const QStringList shown = form.ErrorLog->shownLines();
    QCOMPARE(shown.size(), lines.size());
    QVERIFY(lines.first().startsWith(kCannotConnect));
    // Capture 1 is the HH:mm:ss time and capture 2 the text; exactly two spaces separate them.
    static const QRegularExpression timed(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d)  (.*)$"));
    for (qsizetype row = 0; row < shown.size(); ++row) {
        const QRegularExpressionMatch match = timed.match(shown[row]);
        QVERIFY2(match.hasMatch(), qPrintable(shown[row]));
        // the text after the time is the program's own, unchanged
        QCOMPARE(match.captured(2), lines[row]);
        const QTime at = QTime::fromString(match.captured(1), QStringLiteral("HH:mm:ss"));
        // (a run across midnight is let through)
        QVERIFY2(before > after || (at >= before && at <= after), qPrintable(shown[row]));
    }
}

void TestErrorLog::selectAllAndCopy()
{
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    failToConnect(form);
    // A second, known line makes copying one row differ from copying all rows, and gives a fixed
    // last row to check.
    form.ErrorLog->addLine(QStringLiteral("a second line"));
    // The Ctrl+C and Ctrl+A checks below need the window active and the list focused; both are
    // verified first.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ErrorLog->setFocus();
    QVERIFY(form.ErrorLog->hasFocus());

    // one line chosen: Ctrl+C copies it, time and all
    form.ErrorLog->setCurrentRow(form.ErrorLog->count() - 1);
    QTest::keyClick(form.ErrorLog, Qt::Key_C, Qt::ControlModifier);
    // The clipboard gets the shown row, including its time, not the bare logged text.
    QCOMPARE(QGuiApplication::clipboard()->text(), form.ErrorLog->shownLines().last());

    QTest::keyClick(form.ErrorLog, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects every row.
    QCOMPARE(form.ErrorLog->selectedItems().size(), form.ErrorLog->count());
    QTest::keyClick(form.ErrorLog, Qt::Key_C, Qt::ControlModifier);
    // Rows are joined by '\n' with no newline after the last one, unlike the saved file in saveAs.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             form.ErrorLog->shownLines().join(QLatin1Char('\n')));
    QVERIFY(QGuiApplication::clipboard()->text().contains(kCannotConnect));
    // The two spaces are the separator between time and text, so the last copied row is the added
    // line.
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("  a second line")));

    // nothing chosen: the clipboard keeps what it had
    form.ErrorLog->clearSelection();
    // Known text goes in first, so a copy made with nothing selected would replace it and fail the
    // comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(form.ErrorLog, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestErrorLog::menuCommands()
{
    // A bare form with empty arguments and no rig; only the log and its menu are used here.
    TZoFtpForm form({});
    QStringList captions;
    // Separators become "-", so their position in the menu is part of the comparison.
    for (const QAction* action : form.LogPopup->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, (QStringList{"Copy", "Select All", "Save As...", "-", "Clear"}));
    // The shortcuts are the platform's standard Copy and Select All sequences, not fixed keys.
    QCOMPARE(form.CopyLog->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(form.SelectAllLog->shortcut(), QKeySequence(QKeySequence::SelectAll));

    form.ErrorLog->addLines({"one", "two", "three"});
    // The actions are triggered directly, so neither focus nor key events are involved.
    form.SelectAllLog->trigger();
    form.CopyLog->trigger();
    // Three rows give exactly three parts, because the copied text has no trailing newline.
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(copied, form.ErrorLog->shownLines());
    QVERIFY(copied.last().endsWith(QStringLiteral("  three")));
    // Clear empties the list in the window; keptInAFileAfterClosing shows it leaves the log file
    // alone.
    form.ClearLog->trigger();
    QCOMPARE(form.ErrorLog->count(), 0);
}

void TestErrorLog::saveAs()
{
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    failToConnect(form);
    // The file name contains a space.
    const QString path = test::testHome() + QStringLiteral("/saved log.txt");
    {
        SaveAnswer answer(path);
        form.SaveLogAs->trigger();
        // One trigger opens exactly one save dialog.
        QCOMPARE(answer.requests.size(), 1);
        // Both sides are converted to '/' so a native path with backslashes still compares with
        // dataDir().
        QVERIFY(QDir::fromNativeSeparators(answer.requests.first().suggestedPath)
                    .startsWith(QDir::fromNativeSeparators(test::dataDir())));
        QVERIFY(answer.requests.first().suggestedPath.endsWith(QStringLiteral(".txt")));
    }
    // The file holds the shown rows, times included, each ending in '\n'; rows "10:00:01  x" and
    // "10:00:01  y" give "10:00:01  x\n10:00:01  y\n".
    QCOMPARE(
        test::readFile(path),
        test::textFile(
            (form.ErrorLog->shownLines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()));

    // cancelled: nothing written
    QVERIFY(QFile::remove(path));
    {
        // The empty answer plays a cancelled dialog.
        SaveAnswer cancelled{QString()};
        form.SaveLogAs->trigger();
    }
    QVERIFY(!QFileInfo::exists(path));

    // a file that cannot be written says why, and nothing is lost from the log
    const int lines = form.ErrorLog->count();
    {
        // The folder does not exist, so the write fails.
        SaveAnswer nowhere(test::testHome() + QStringLiteral("/no/such/folder/log.txt"));
        // Records the message boxes shown within this block.
        test::DialogRecorder dialogs;
        form.SaveLogAs->trigger();
        QCOMPARE(dialogs.requests.size(), 1);
        QVERIFY(dialogs.texts().first().startsWith(QStringLiteral("Cannot save ")));
        QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
    }
    // The failed save removes no rows from the window.
    QCOMPARE(form.ErrorLog->count(), lines);
}

void TestErrorLog::keptInAFileAfterClosing()
{
    // This holds lines(), not shownLines(), because the file's timestamps differ from the window's
    // and are stripped before comparing.
    QStringList shownFirst;
    {
        test::WindowRig rig(test::closedPort());
        failToConnect(rig.form());
        shownFirst = rig.form().ErrorLog->lines();
        // Closing the window and leaving the block end the first run before the file is read.
        QVERIFY(rig.form().close());
    }
    // File lines carry a full date and time, unlike the window's time alone; capture 1 is the
    // logged text.
    static const QRegularExpression dated(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  (.*)$"));
    // The file is reread on each call; a line without the dated prefix is kept with "<undated> "
    // in front, so it makes the comparison fail instead of being skipped.
    const auto keptTexts = [] {
        QStringList texts;
        const QString content = test::outputText(test::readFile(logFile()));
        // SkipEmptyParts drops the empty part after the final newline.
        for (const QString& line : content.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = dated.match(line);
            texts << (match.hasMatch() ? match.captured(1) : QStringLiteral("<undated> ") + line);
        }
        return texts;
    };
    // The file holds exactly the first run's lines, so nothing else was written to it after init.
    QCOMPARE(keptTexts(), shownFirst);

    // a later run adds to it, even after "Clear" in the window
    test::WindowRig rig(test::closedPort());
    // The new line is added after Clear, so the file must still begin with the first run's lines.
    rig.form().ClearLog->trigger();
    rig.form().ErrorLog->addLine(QStringLiteral("from the second run"));
    QCOMPARE(keptTexts(), shownFirst + QStringList{"from the second run"});
}

void TestErrorLog::namesFromTheInstrumentShownSafely()
{
    // A file name with terminal escape sequences and a bell character in it.
    const QString hostile = QStringLiteral("evil\x1b[2J\x1b]0;owned\x07.bmp");
    // This test's own simulator, which lists the hostile name among the screen dumps next to a
    // normal file.
    test::ZoSim sim({QStringLiteral("--inject-entry"), QStringLiteral("screendumps:") + hostile});
    QVERIFY(sim.put("screendumps/fine.bmp", test::bitmap(16, 9)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    // the log keeps what the program said, and shows it escaped
    QCOMPARE(form.ErrorLog->count(), 1);
    // lines() keeps the raw control characters; the window and the file show each one as \x
    // followed by two lowercase hex digits.
    QVERIFY(form.ErrorLog->lines().first().endsWith(hostile));
    const QString escaped = QStringLiteral("evil\\x1b[2J\\x1b]0;owned\\x07.bmp");
    QVERIFY2(form.ErrorLog->shownLines().first().endsWith(escaped),
             qPrintable(form.ErrorLog->shownLines().first()));
    const QByteArray kept = test::readFile(logFile());
    QVERIFY(kept.contains(escaped.toUtf8()));
    // No raw escape or bell byte reaches the log file.
    QVERIFY(!kept.contains('\x1b') && !kept.contains('\x07'));

    // every list shows names the same way, and keeps them for the program to use
    form.ReportList->replaceLines({QStringLiteral("line\nbreak"), QStringLiteral("plain")});
    // A newline inside a row is shown as \x0a, in the same form as the log's escapes.
    QCOMPARE(form.ReportList->shownLines(), (QStringList{"line\\x0abreak", "plain"}));
    QCOMPARE(form.ReportList->lines(), (QStringList{"line\nbreak", "plain"}));
    form.ReportList->setItemIndex(0);
    // Selection returns the raw text, so the program works with the real name.
    QCOMPARE(form.ReportList->selectedLine(), QStringLiteral("line\nbreak"));
}

void TestErrorLog::outcomeOfSuccess()
{
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
        QVERIFY(m_sim.put(QStringLiteral("screendumps/") + name, test::bitmap(16, 9)));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    // The count drives the wording: four files give the plural form.
    QCOMPARE(statusBar(form), QStringLiteral("4 screen dumps fetched||text"));

    // one, then none
    QVERIFY(QFile::remove(m_sim.pathOf("screendumps/a.bmp")));
    QVERIFY(QFile::remove(m_sim.pathOf("screendumps/b.bmp")));
    QVERIFY(QFile::remove(m_sim.pathOf("screendumps/c.bmp")));
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    // Only d.bmp remains, giving the singular "1 screen dump".
    QCOMPARE(statusBar(form), QStringLiteral("1 screen dump fetched||text"));
    QVERIFY(QFile::remove(m_sim.pathOf("screendumps/d.bmp")));
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    // With no files left, the status says so instead of reporting a count of zero.
    QCOMPARE(statusBar(form), QStringLiteral("No screen dumps on the instrument||text"));
}

void TestErrorLog::outcomeOfFailure()
{
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    failToConnect(form);
    QCOMPARE(statusBar(form), QStringLiteral("Failed: see FTP Error Log||text"));

    // a download that fails among others that arrive is a failure too
    QVERIFY(m_sim.put("screendumps/fine.bmp", test::bitmap(16, 9)));
    QVERIFY(m_sim.put("screendumps/gone.bmp", test::bitmap(16, 9)));
    test::pointAt(form, m_sim.ftpPort());
    // Clearing first makes the search below look only at this run's lines.
    form.ErrorLog->clearLines();
    // whichever download comes first, the other file is gone by its turn
    QString gone;
    // At the first FTP item that starts, the other file is deleted and its name kept in gone;
    // later starts return early because gone is no longer empty.
    QObject::connect(form.WebCopy, &TWebCopy::OnFileStart, &form, [&](int idx) {
        const QString name = form.WebCopy->Items[idx].TargetFilename;
        if (!gone.isEmpty() || form.WebCopy->Items[idx].Protocol != wpFtp)
            return;
        gone = name == QStringLiteral("fine.bmp") ? QStringLiteral("gone.bmp")
                                                  : QStringLiteral("fine.bmp");
        QFile::remove(m_sim.pathOf(QStringLiteral("screendumps/") + gone));
    });
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    // Only the file that was not deleted reaches the list.
    QCOMPARE(form.ScreenDumpList->count(), 1);
    const QString failure = QStringLiteral("Failed FTP download: screendumps/") + gone;
    const QStringList lines = form.ErrorLog->lines();
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [&](const QString& line) { return line.startsWith(failure); }),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // One failed download makes the whole command a failure, even though the other file arrived.
    QCOMPARE(statusBar(form), QStringLiteral("Failed: see FTP Error Log||text"));
}

void TestErrorLog::outcomeOfCancel()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("300000")});
    QVERIFY(sim.put("screendumps/a.bmp", test::bitmap(1000, 1000)));
    QVERIFY(sim.put("screendumps/b.bmp", test::bitmap(10, 10)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    bool pressedAgain = false;
    // During the first progress report with a nonzero size, the button is clicked again;
    // pressedAgain limits this to one extra click.
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (size == 0 || pressedAgain)
                             return;
                         pressedAgain = true;
                         QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
                     });
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    // The second click happened while the download was running, ended the work with Busy cleared,
    // and the status shows the abort.
    QVERIFY(pressedAgain);
    QVERIFY(!form.Busy);
    QCOMPARE(statusBar(form), QStringLiteral("ABORTED!||text"));
}

void TestErrorLog::otherCommandsSayWhatTheyDid()
{
    // Three folders on the instrument give "3 report folders listed".
    for (const char* folder : {"reports/2024", "reports/2025", "reports/2026"})
        QVERIFY(QDir().mkpath(m_sim.pathOf(QLatin1String(folder))));
    QVERIFY(m_sim.put("system.cfg", "name=zo\n"));
    // Started with the -M argument; the Manufacturing page's commands are used below.
    test::WindowRig rig(m_sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();

    test::press(form, form.ReportFiles, form.ListReports);
    QCOMPARE(statusBar(form), QStringLiteral("3 report folders listed||text"));
    test::press(form, form.Manufacturing, form.GetConfigFile);
    QCOMPARE(statusBar(form), QStringLiteral("system.cfg fetched||text"));
    test::DialogRecorder answers;
    // Answers for the message boxes PutConfigFile shows, used in order.
    answers.answers = {MessageButton::Yes, MessageButton::Yes};
    test::press(form, form.Manufacturing, form.PutConfigFile);
    // Only the start of the status is compared.
    QVERIFY2(statusBar(form).startsWith(
                 "system.cfg sent; the instrument's previous one is kept as system "),
             qPrintable(statusBar(form)));
    // After the fetch and the send, the instrument's system.cfg still holds the same bytes.
    QCOMPARE(m_sim.get("system.cfg"), QByteArray("name=zo\n"));

    // the instrument holds none of the recovery files: the count says so
    test::press(form, form.Manufacturing, form.DeleteRecoveryFiles);
    // The status gives the count deleted out of 14 and the reason for the rest.
    QCOMPARE(statusBar(form), QStringLiteral("0 of 14 deleted: the instrument refused the others "
                                             "or did not have them||text"));
}

void TestErrorLog::noStaleProgressAfterAPageOrAddressChange()
{
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    // The batch runs while the ReportFiles page is shown, not the screen dump page.
    form.MainPager->setCurrentWidget(form.ReportFiles);
    // a plain batch, not a command: it leaves the start texts of the item that failed
    form.Busy = true;
    form.TransferFiles(test::testHome() + QStringLiteral("/stale/"),
                       QStringLiteral("screendumps\\"), {"a.bmp"}, false);
    form.Busy = false;
    // After the failure, panel 0 still holds the batch's start text.
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("Download File 1 of 1: "));

    form.MainPager->setCurrentWidget(form.ScreenDumps);
    // Changing pages clears that leftover text, leaving both panels empty and the text style.
    QCOMPARE(statusBar(form), QStringLiteral("||text"));

    // how a command ended stays across pages; another address clears it
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QCOMPARE(statusBar(form), QStringLiteral("Failed: see FTP Error Log||text"));
    form.MainPager->setCurrentWidget(form.SoftwareUpdate);
    QCOMPARE(statusBar(form), QStringLiteral("Failed: see FTP Error Log||text"));
    // Typing another address clears even a command's result.
    test::typeAddress(form, QStringLiteral("127.0.0.5"));
    QCOMPARE(statusBar(form), QStringLiteral("||text"));
}

void TestErrorLog::noExtractingZipAfterAFailedExtraction()
{
    // A file named like a release but holding no zip data, so the extraction fails.
    QVERIFY(test::writeFile(test::dataDir() + "Software/release_9.zip", "no zip archive at all"));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    // an earlier command's word on how it ended
    test::press(form, form.ReportFiles, form.ListReports);
    // This earlier status is what a later failed extraction must not leave stale.
    QCOMPARE(statusBar(form), QStringLiteral("No report folders on the instrument||text"));

    form.MainPager->setCurrentWidget(form.SoftwareUpdate);
    form.SoftwareReleases->setItemIndex(0);
    // The click handler is called directly after the first release is chosen.
    form.SoftwareReleasesClick();
    {
        // the questions and the error box of the failed extraction
        test::DialogRecorder dialogs;
        dialogs.answers = {MessageButton::Yes, MessageButton::Yes};
        QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
        // The extraction has failed and the form is idle again by the time the click returns.
        QVERIFY(!form.Busy);
    }
    // Either the simulator was never contacted or it received no STOR command, so nothing was
    // uploaded.
    QVERIFY(!m_sim.wasContacted() || m_sim.countCommands(QStringLiteral("STOR")) == 0);
    form.MainPager->setCurrentWidget(form.ErrorLogPage);
    // After a page change, the status does not show "Extracting ZIP", panel 1 is empty and the
    // progress panel is in text style.
    QVERIFY(form.StatusBar->panelText(0) != QStringLiteral("Extracting ZIP"));
    QCOMPARE(form.StatusBar->panelText(1), QString());
    QCOMPARE(form.StatusBar->progressStyle(), PanelStyle::Text);
}

ZO_GUI_TEST_MAIN(TestErrorLog)
#include "TestErrorLog.moc"
