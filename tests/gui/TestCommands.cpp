// One command at a time, through the real window against the simulated instrument: pages that
// are not offered never become current; a press of another command's button while one runs is
// refused and changes nothing; a cancel holds for the whole command; destructive commands ask
// first, and No sends nothing; closing while a command runs asks, and tidies up before it goes.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZipArchives.h"
#include "ZoSim.h"
#include "core/engine/TWebCopy.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace zo;

// Registers MessageButton so it can be the type of a QTest data column in
// closingDuringAnInstall_data.
Q_DECLARE_METATYPE(zo::MessageButton)

namespace {

// The address the simulator listens on. Status texts, questions and the local screen-dump folder
// all name it.
const QString kHost = QStringLiteral("127.0.0.1");
// The start of the error-log line written when a second command is pressed while another one runs.
const QString kRefused = QStringLiteral("Another transfer is still running");

// The local folder the window lists releases from.
QString softwareFolder()
{
    return test::dataDir() + QStringLiteral("Software/");
}

// Data that packs about as well as programs do: a block of noise, repeated by writeZip.
QByteArray noiseBlock(int seed)
{
    // The same xorshift generator as the zip builder test, here fixed at 8192 bytes. The seed
    // changes the starting state.
    QByteArray data(8192, Qt::Uninitialized);
    quint32 state = 2463534242u + static_cast<quint32>(seed);
    for (char& byte : data) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return data;
}

// A release of two files, one of them large enough to take a while on a slow instrument.
void writeRelease(const QString& name, int blocks = 64)
{
    // bin/new.bin is 8192 bytes of noise repeated `blocks` times; the default of 64 gives 512 KiB.
    // QCOMPARE returns from this function on a mismatch, which is why it returns void.
    QCOMPARE(test::writeZip(softwareFolder() + name,
                            {{"bin/new.bin", noiseBlock(1), test::ZipEntry::Deflated, blocks},
                             {"readme.txt", "the new read me"}}),
             QString());
}

// Lists the releases again so the new archive appears, then selects it by name. Copy to Zo must
// become enabled, or the tests that press it would prove nothing.
void selectRelease(TZoFtpForm& form, const QString& name)
{
    form.RefreshReleaseList();
    form.SoftwareReleases->setCurrentRow(form.SoftwareReleases->indexOfLine(name));
    QVERIFY(form.CopySwToZo->isEnabled());
}

// Maps every file in one of the simulator's folders to its content, so a test can compare a folder
// before and after a command.
QMap<QString, QByteArray> filesOf(const test::ZoSim& sim, const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : sim.filesIn(folder))
        files[name] = sim.get(folder + QLatin1Char('/') + name);
    return files;
}

// The window's commands as a test starts or presses them.
enum class Command
{
    GetAll,
    CopyToZo,
    GetLatest,
    ListReports,
    DeleteAllScreenDumps,
    DeleteRecoveryFiles,
    GetConfigFile,
    ListPatterns,
};

// Starts a command the way a user would: a mouse click for buttons, trigger() for actions. For the
// pattern listing, it clicks the item button at (0, 1) of the VideoStandard panel.
void pressButton(TZoFtpForm& form, Command command)
{
    switch (command) {
    case Command::GetAll:
        QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
        break;
    case Command::CopyToZo:
        QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
        break;
    case Command::GetLatest:
        QTest::mouseClick(form.RefreshList, Qt::LeftButton);
        break;
    case Command::ListReports:
        QTest::mouseClick(form.ListReports, Qt::LeftButton);
        break;
    case Command::DeleteAllScreenDumps:
        form.DeleteAllScreenDumps->trigger();
        break;
    case Command::DeleteRecoveryFiles:
        QTest::mouseClick(form.DeleteRecoveryFiles, Qt::LeftButton);
        break;
    case Command::GetConfigFile:
        QTest::mouseClick(form.GetConfigFile, Qt::LeftButton);
        break;
    case Command::ListPatterns:
        form.VideoStandard->itemButton(0, 1)->click();
        break;
    }
}

// Whether the simulator's log shows anything of a command, by the folder or file it works on.
bool touched(const test::ZoSim& sim, Command command)
{
    // The word that marks the command in the simulator's log: a folder or file it works on, or the
    // FTP delete command.
    QString trace;
    switch (command) {
    case Command::GetAll:
        trace = QStringLiteral("screendumps");
        break;
    case Command::DeleteAllScreenDumps:
        trace = QStringLiteral("DELE");
        break;
    case Command::CopyToZo:
        trace = QStringLiteral("setup");
        break;
    case Command::GetLatest:
        trace = QStringLiteral("HTTP GET");
        break;
    case Command::ListReports:
        trace = QStringLiteral("reports");
        break;
    case Command::DeleteRecoveryFiles:
        trace = QStringLiteral("factoryapp");
        break;
    case Command::GetConfigFile:
        trace = QStringLiteral("system.cfg");
        break;
    case Command::ListPatterns:
        trace = QStringLiteral("patterns");
        break;
    }
    // the web server's log lines ("HTTP GET /Software/zo/setup3.ini") name no instrument's file
    const QStringList lines = sim.log().filter(trace);
    return std::any_of(lines.begin(), lines.end(), [command](const QString& line) {
        // Get Latest counts on any matching line, because it works over the web server. Every
        // other command counts only on a line from the FTP side.
        return command == Command::GetLatest || line.startsWith(QStringLiteral("FTP "));
    });
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hiddenPagesNeverBecomeCurrent_data();
    void hiddenPagesNeverBecomeCurrent();
    void anotherCommandIsRefused_data();
    void anotherCommandIsRefused();
    void cancelHoldsForTheWholeCommand();
    void pressAfterAnInstallAsksFirst();
    void questionsAnsweredNo_data();
    void questionsAnsweredNo();
    void closingDuringAnInstall_data();
    void closingDuringAnInstall();
    void unreachableInstrumentIsTriedOnce();

private:
    // The value of ZOFTP_MANIFEST_URL when the test case began. cleanup() puts it back after every
    // test function and row, so a change made during one does not carry into the next.
    QByteArray m_closedManifestUrl;
};

void TestCommands::initTestCase()
{
    m_closedManifestUrl = qgetenv("ZOFTP_MANIFEST_URL");
}

void TestCommands::init()
{
    // Runs before every test function and every data row.
    test::forgetEarlierTests();
}

void TestCommands::cleanup()
{
    qputenv("ZOFTP_MANIFEST_URL", m_closedManifestUrl);
}

void TestCommands::hiddenPagesNeverBecomeCurrent_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("without -M") << QStringList{};
    QTest::newRow("-M") << QStringList{"-M"};
}

// Drives the page widget with every key, the wheel, accessibility actions and direct calls,
// recording each page that becomes current. No step may reach a page that is not offered, and
// every offered page must be reached.
void TestCommands::hiddenPagesNeverBecomeCurrent()
{
    QFETCH(QStringList, arguments);
    // With -M the Manufacturing page is offered, so only two pages stay hidden.
    const bool manufacturing = arguments.contains("-M");
    TZoFtpForm form(arguments);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTabWidget* pager = form.MainPager;
    QTabBar* bar = pager->tabBar();
    const QList<QWidget*> hidden =
        manufacturing ? QList<QWidget*>{form.TestPatternsPage, form.Archives}
                      : QList<QWidget*>{form.TestPatternsPage, form.Archives, form.Manufacturing};
    QSet<QWidget*> visited;
    QStringList steps;
    // Records the current page after each step. If that page is hidden, a line naming the step and
    // the page is kept, and it appears in the failure.
    const auto check = [&](const QString& step) {
        visited.insert(pager->currentWidget());
        if (hidden.contains(pager->currentWidget()))
            steps << step + QStringLiteral(" reached ") + pager->currentWidget()->objectName();
    };

    // Ten presses in each direction, more than there are pages, so the cycling wraps around past
    // any hidden page.
    for (int turn = 0; turn < 10; ++turn) {
        QTest::keyClick(pager, Qt::Key_Tab, Qt::ControlModifier);
        check("Ctrl+Tab");
    }
    for (int turn = 0; turn < 10; ++turn) {
        QTest::keyClick(pager, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        check("Ctrl+Shift+Tab");
    }
    for (int turn = 0; turn < 10; ++turn) {
        QTest::keyClick(pager, Qt::Key_PageDown, Qt::ControlModifier);
        check("Ctrl+PgDn");
    }
    for (int turn = 0; turn < 10; ++turn) {
        QTest::keyClick(pager, Qt::Key_PageUp, Qt::ControlModifier);
        check("Ctrl+PgUp");
    }
    bar->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        for (int turn = 0; turn < 10; ++turn) {
            QTest::keyClick(bar, key);
            check("arrow keys on the tab bar");
        }
    }
    // Wheel steps of -120 and +120 over the middle of the tab bar, ten each way.
    for (const int delta : {-120, 120}) {
        for (int turn = 0; turn < 10; ++turn) {
            QWheelEvent wheel(
                QPointF(bar->rect().center()), bar->mapToGlobal(QPointF(bar->rect().center())),
                QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            check("the wheel over the tab bar");
        }
    }
    // Presses every tab through its accessibility action, as an assistive tool would.
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(tabs);
    for (int index = 0; index < tabs->childCount(); ++index) {
        QAccessibleActionInterface* actions = tabs->child(index)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
        check("accessibility");
    }
    // Indexes from -1 to 8 include one below the first tab and ones beyond the last tab, as well
    // as the indexes of hidden pages.
    for (int index = -1; index <= 8; ++index) {
        pager->setCurrentIndex(index);
        check("setCurrentIndex");
    }
    // Asking for a hidden page directly must also leave it not current.
    for (QWidget* page : hidden) {
        pager->setCurrentWidget(page);
        check("setCurrentWidget");
    }

    QCOMPARE(steps, QStringList());
    // the drivers did move: every page offered was reached
    QCOMPARE(visited.size(), manufacturing ? 5 : 4);
}

void TestCommands::anotherCommandIsRefused_data()
{
    QTest::addColumn<Command>("started");
    QTest::addColumn<Command>("pressed"); // while the started one runs
    QTest::newRow("Copy to Zo during Get All") << Command::GetAll << Command::CopyToZo;
    QTest::newRow("Get All during Copy to Zo") << Command::CopyToZo << Command::GetAll;
    QTest::newRow("List Reports during Copy to Zo") << Command::CopyToZo << Command::ListReports;
    QTest::newRow("Delete All during Get All") << Command::GetAll << Command::DeleteAllScreenDumps;
    QTest::newRow("recovery delete during Copy to Zo")
        << Command::CopyToZo << Command::DeleteRecoveryFiles;
    QTest::newRow("Get config during Get All") << Command::GetAll << Command::GetConfigFile;
    QTest::newRow("pattern listing during Get All") << Command::GetAll << Command::ListPatterns;
    QTest::newRow("Copy to Zo during Get Latest") << Command::GetLatest << Command::CopyToZo;
    QTest::newRow("Get All during Get Latest") << Command::GetLatest << Command::GetAll;
}

// Starts one command, and when its first file starts, presses another command. The press must be
// refused with one error-log line and a status-bar message, ask nothing and touch nothing. The
// started command must still run to its end.
void TestCommands::anotherCommandIsRefused()
{
    QFETCH(Command, started);
    QFETCH(Command, pressed);
    // The rate option slows the simulator, so the started command is still running when the second
    // press arrives.
    test::ZoSim sim(
        {QStringLiteral("--sample"), QStringLiteral("--rate"), QStringLiteral("400000")});
    // A 400 by 400 screen dump, so Get All has a file large enough to be running during the press.
    const QByteArray dump = test::bitmap(400, 400);
    QVERIFY(sim.put("screendumps/big.bmp", dump));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    writeRelease("release_3.zip");
    test::WindowRig rig(sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    selectRelease(form, "release_3.zip");
    // Each list is seeded with a line, so the test can see whether the refused command changed it.
    form.ReportList->addLine(QStringLiteral("from before"));
    form.UserPatternList->addLine(QStringLiteral("from before"));
    form.ScreenDumpList->addLine(QStringLiteral("big.bmp"));
    form.ScreenDumpList->setItemIndex(0);
    // Snapshots of the instrument's folders. The refused command must leave them unchanged.
    const auto screenDumpsBefore = filesOf(sim, "screendumps");
    const auto factoryBefore = filesOf(sim, "factoryapp");
    test::DialogRecorder dialogs;
    // Only Copy to Zo asks a question before it starts. A Yes is queued for it, and the pressed
    // command would get no answer of its own.
    dialogs.answers << MessageButton::Yes; // the started command's own question

    int questionsBeforePress = -1;
    bool done = false;
    QString message;
    // On the first file the started command begins, the other command is pressed once. The count
    // of questions and the log are taken first, so the checks below see only what the press
    // caused.
    QObject::connect(form.WebCopy, &TWebCopy::OnFileStart, &form, [&](int) {
        if (done)
            return;
        done = true;
        questionsBeforePress = static_cast<int>(dialogs.requests.size());
        sim.clearLog();
        pressButton(form, pressed);
        // Read straight after the press, because the message is cleared once the running command
        // ends.
        message = form.StatusBar->currentMessage();
    });
    const QString startedCaption = started == Command::GetAll     ? QStringLiteral("Get All")
                                   : started == Command::CopyToZo ? QStringLiteral("Copy to Zo")
                                                                  : QStringLiteral("Get Latest");
    // The click returns only after the started command has ended. The checks below rely on this.
    pressButton(form, started);

    QVERIFY(done);
    // refused with one line, and a word in the status bar where the user looks, asking nothing,
    // leaving its own page as it was
    QCOMPARE(form.ErrorLog->lines().filter(kRefused).size(), 1);
    QCOMPARE(message, QStringLiteral("Not started: \"%1\" is still running").arg(startedCaption));
    // once the running command has ended, the reason is no longer true and makes way
    QCOMPARE(form.StatusBar->currentMessage(), QString());
    QCOMPARE(dialogs.requests.size(), questionsBeforePress);
    QVERIFY2(!touched(sim, pressed), qPrintable(sim.log().join('\n')));
    QCOMPARE(form.ReportList->lines(), QStringList{"from before"});
    // When the pressed command is the pattern listing, the pattern list is not compared.
    if (pressed != Command::ListPatterns)
        QCOMPARE(form.UserPatternList->lines(), QStringList{"from before"});
    QCOMPARE(filesOf(sim, "factoryapp"), factoryBefore);
    // The Get All button shows its own caption again.
    QCOMPARE(form.GetAllScreenDumps->text(), QStringLiteral("Get All"));
    // the running command went on to its end
    switch (started) {
    case Command::GetAll:
        // Get All copied the dump into the local folder for this host, and left the instrument's
        // copies in place.
        QCOMPARE(test::readFile(test::dumpsOf(kHost) + "big.bmp"), dump);
        QCOMPARE(filesOf(sim, "screendumps"), screenDumpsBefore);
        break;
    case Command::CopyToZo:
        QCOMPARE(form.StatusBar->panelText(0),
                 QStringLiteral("release_3.zip installed on 127.0.0.1"));
        QCOMPARE(sim.get("setup/readme.txt"), QByteArray("the new read me"));
        break;
    case Command::GetLatest:
        // Get Latest downloaded release_1.6.zip, identical to the web server's copy.
        QCOMPARE(test::readFile(softwareFolder() + "release_1.6.zip"),
                 test::readFile(sim.webRoot() + "/Software/zo/release_1.6.zip"));
        break;
    default:
        QFAIL("no such row");
    }
    // Nothing is left marked as running.
    QVERIFY(!form.Busy);
    QCOMPARE(form.runningCommand(), WindowCommand::None);
}

// Closing the window during a pattern drop from two folders, answered Yes, must stop the first
// batch and never start the second, with no folder listing afterwards.
void TestCommands::cancelHoldsForTheWholeCommand()
{
    // files dropped from two folders go in two batches; the cancel stops both
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("200000")});
    // The simulator must have the pattern folder the drop goes into.
    QVERIFY(QDir().mkpath(sim.pathOf("patterns/NTSCyuv")));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString desktop = test::testHome() + QStringLiteral("/Desktop/");
    // The first file is 512 KiB of noise, so it is still being sent when the close comes. The
    // second is small.
    QVERIFY(test::writeFile(desktop + "one/first.pat", noiseBlock(1).repeated(64)));
    QVERIFY(test::writeFile(desktop + "two/second.pat", "from the second folder"));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    form.VideoStandard->setTopPanel(0);
    form.VideoStandard->setItemIndex(0, 1);
    test::DialogRecorder dialogs;
    // The answer to the question that closing during a command asks.
    dialogs.answers << MessageButton::Yes;
    bool closed = false;
    // At the first progress report with a nonzero size, the window is closed while the first file
    // is being sent. The flag stops it closing more than once.
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (closed || size == 0)
                             return;
                         closed = true;
                         form.close();
                     });

    form.TestPatternsDrop({desktop + "one/first.pat", desktop + "two/second.pat"});

    QVERIFY(closed);
    // Only the first file's upload began.
    QCOMPARE(sim.countCommands(QStringLiteral("STOR")), 1);
    QVERIFY(!sim.has("patterns/NTSCyuv/second.pat"));
    // nor was the folder listed again afterwards
    QCOMPARE(sim.countCommands(QStringLiteral("MLSD")) + sim.countCommands(QStringLiteral("LIST")),
             0);
    // The window goes away once the command has been stopped and tidied up.
    QTRY_VERIFY(!form.isVisible());
}

// A click on Copy to Zo queued while the install's last rename finishes must not start a second
// install without a question. A later click must ask again, and the No answer must send nothing.
void TestCommands::pressAfterAnInstallAsksFirst()
{
    test::ZoSim sim;
    QVERIFY(sim.put("setup/readme.txt", "the old read me"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Four blocks, 32 KiB, so the install finishes quickly.
    writeRelease("release_3.zip", 4);
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    selectRelease(form, "release_3.zip");
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    // a "Cancel" meant for the install, pressed as its last file takes its name: it reaches the
    // window while the install tidies up, or just after it has ended
    bool pressed = false;
    // Acts only on the last item, and only when that item is an FTP rename: the point where the
    // last uploaded file takes its final name.
    QObject::connect(form.WebCopy, &TWebCopy::OnFileDone, &form, [&](int idx) {
        if (pressed || form.WebCopy->Items[idx].Protocol != wpFtpRename ||
            idx != form.WebCopy->Items.Count() - 1)
            return;
        pressed = true;
        // Queued, so the click reaches the window after this signal's handlers return, while the
        // install tidies up or just after it ends.
        QMetaObject::invokeMethod(
            &form, [&form] { QTest::mouseClick(form.CopySwToZo, Qt::LeftButton); },
            Qt::QueuedConnection);
    });

    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    QTRY_VERIFY(pressed);
    // Gives the queued click time to land and any install it might start time to show in the log.
    QTest::qWait(200);

    // one install; a second would have had to be answered Yes
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("release_3.zip installed on 127.0.0.1"));
    // The two files of the release were uploaded under ".zo-new" names exactly once.
    QCOMPARE(sim.commandArguments(QStringLiteral("STOR")).filter(QStringLiteral(".zo-new")).size(),
             2);
    // At most the install's own question and one for the late click, and each has No as its
    // default button.
    QVERIFY(dialogs.requests.size() <= 2);
    for (const MessageRequest& request : std::as_const(dialogs.requests))
        QCOMPARE(request.defaultButton, MessageButton::No);

    // and a press well after the end asks again; No sends nothing
    sim.clearLog();
    const qsizetype asked = dialogs.requests.size();
    // A single click, made with nothing running.
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    QCOMPARE(dialogs.requests.size(), asked + 1);
    QVERIFY(dialogs.requests.last().text.startsWith("Install release_3.zip"));
    // The No answer sent nothing to the instrument.
    QVERIFY(!sim.wasContacted());
}

void TestCommands::questionsAnsweredNo_data()
{
    // The command is stored as an int and cast back to WindowCommand in the test.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("question"); // its first line
    QTest::newRow("Copy to Zo") << int(WindowCommand::CopyToZo)
                                << "Install release_3.zip on the instrument 127.0.0.1?\n";
    QTest::newRow("recovery files") << int(WindowCommand::DeleteRecoveryFiles)
                                    << "Delete the 14 factory recovery files on the "
                                       "instrument 127.0.0.1?\n";
    QTest::newRow("one screen dump") << int(WindowCommand::DeleteScreenDump)
                                     << "Do you want to delete this screen dump on remote Zo\n";
    QTest::newRow("all screen dumps") << int(WindowCommand::DeleteAllScreenDumps)
                                      << "Do you want to delete ALL screen dumps on remote Zo\n";
}

// Each row starts a destructive command, which must ask once with the row's first line naming the
// host. After No, the instrument's files must be unchanged, no command may be left running, and
// nothing may be logged.
void TestCommands::questionsAnsweredNo()
{
    QFETCH(int, command);
    QFETCH(QString, question);
    test::ZoSim sim({QStringLiteral("--sample")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    writeRelease("release_3.zip", 4);
    test::WindowRig rig(sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    selectRelease(form, "release_3.zip");
    // A local screen dump, listed by RefreshScreenDumpList, so the screen-dump commands have
    // something to act on.
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "dump_0001.bmp", test::bitmap(16, 9)));
    form.RefreshScreenDumpList();
    // Every file on the instrument before the question, compared after the No.
    const QStringList before = test::treeOf(sim.root());
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::No;

    switch (static_cast<WindowCommand>(command)) {
    case WindowCommand::CopyToZo:
        QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
        break;
    case WindowCommand::DeleteRecoveryFiles:
        QTest::mouseClick(form.DeleteRecoveryFiles, Qt::LeftButton);
        break;
    case WindowCommand::DeleteScreenDump:
        form.DeleteScreenDump->trigger();
        break;
    default:
        form.DeleteAllScreenDumps->trigger();
        break;
    }

    // Asked exactly once, with the row's first line.
    QVERIFY(dialogs.confirmedOnce(question));
    QVERIFY(dialogs.texts().first().contains(kHost));
    QCOMPARE(test::treeOf(sim.root()), before);
    // the count of all screen dumps comes from the instrument's listing; nothing else is sent
    if (static_cast<WindowCommand>(command) == WindowCommand::DeleteAllScreenDumps)
        QCOMPARE(sim.commandsOf({"DELE", "STOR", "RNFR", "RETR"}), QStringList());
    else
        QVERIFY(!sim.wasContacted());
    QCOMPARE(form.runningCommand(), WindowCommand::None);
    QCOMPARE(form.ErrorLog->lines(), QStringList());
}

void TestCommands::closingDuringAnInstall_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("yes: stop and close") << MessageButton::Yes;
    QTest::newRow("no: stay") << MessageButton::No;
}

// Closing the window during an install asks, with No as the default button. Yes stops the install,
// leaving the instrument's setup folder as it was, and closes the window within seconds. No lets
// the install finish and keeps the window open.
void TestCommands::closingDuringAnInstall()
{
    QFETCH(MessageButton, answer);
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("200000")});
    // An older new.bin and a user settings file, which must be left as they were when the install
    // is stopped.
    QVERIFY(sim.put("setup/new.bin", "the old one"));
    QVERIFY(sim.put("setup/user1.set", "the user's settings"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const auto before = filesOf(sim, "setup");
    // 128 blocks give a 1 MiB file which, at the slowed rate, takes seconds to send.
    writeRelease("release_3.zip", 128);
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    selectRelease(form, "release_3.zip");
    test::DialogRecorder dialogs;
    // Yes for the install's own question, then the row's answer for the closing question.
    dialogs.answers << MessageButton::Yes << answer;
    bool closed = false;
    // At the first progress report with a nonzero size, the window is closed once while the large
    // file is being sent.
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         if (closed || size == 0)
                             return;
                         closed = true;
                         form.close();
                     });
    QElapsedTimer clock;
    clock.start();

    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    QVERIFY(closed);
    QCOMPARE(dialogs.requests.size(), 2);
    QVERIFY(dialogs.requests.last().text.startsWith("\"Copy to Zo\" is still running."));
    QCOMPARE(dialogs.requests.last().defaultButton, MessageButton::No);
    if (answer == MessageButton::Yes) {
        // stopped and tidied up, then gone: a megabyte at 200 kB/s would have taken seconds
        QTRY_VERIFY(!form.isVisible());
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // Not one file in setup changed, including the older new.bin.
        QCOMPARE(filesOf(sim, "setup"), before);
        QCOMPARE(form.ErrorLog->lines().last(),
                 QStringLiteral("The instrument keeps its previous software: the installation "
                                "was cancelled"));
    } else {
        QVERIFY(form.isVisible());
        QCOMPARE(form.StatusBar->panelText(0),
                 QStringLiteral("release_3.zip installed on 127.0.0.1"));
        QCOMPARE(sim.get("setup/readme.txt"), QByteArray("the new read me"));
        // The install left the user's settings file in place.
        QCOMPARE(sim.get("setup/user1.set"), QByteArray("the user's settings"));
        // A short wait shows that the No does not lead to a late close.
        QTest::qWait(100);
        QVERIFY(form.isVisible());
    }
}

// With nothing listening on the port, Copy to Zo must try to connect only once. It must then say
// that the instrument keeps its previous software, both in the log and in the status bar.
void TestCommands::unreachableInstrumentIsTriedOnce()
{
    writeRelease("release_3.zip", 4);
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    selectRelease(form, "release_3.zip");
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;

    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    const QStringList log = form.ErrorLog->lines();
    // A single connection failure line means a single attempt.
    QCOMPARE(log.filter(QStringLiteral("Cannot connect to FTP server 127.0.0.1")).size(), 1);
    QCOMPARE(log.last(), QStringLiteral("The instrument keeps its previous software: the "
                                        "instrument could not be reached"));
    // The status bar's first panel carries the same final line as the log.
    QCOMPARE(form.StatusBar->panelText(0), log.last());

    // read whole: cut with "…" where the window is narrow, and then whole in the tooltip
    form.resize(form.minimumSizeHint());
    QTRY_VERIFY(form.StatusBar->shownText(0) != log.last());
    // Cut text ends with the ellipsis character U+2026.
    QVERIFY2(form.StatusBar->shownText(0).endsWith(QChar(0x2026)),
             qPrintable(form.StatusBar->shownText(0)));
    // What is shown before the ellipsis is the start of the whole message.
    QVERIFY(log.last().startsWith(form.StatusBar->shownText(0).chopped(1)));
    QCOMPARE(form.StatusBar->panelToolTip(0), log.last());
    // Wide enough for the whole message, which is then shown in full, and the tooltip is cleared.
    form.resize(1600, form.height());
    QTRY_COMPARE(form.StatusBar->shownText(0), log.last());
    QCOMPARE(form.StatusBar->panelToolTip(0), QString());
}

ZO_GUI_TEST_MAIN(TestCommands)
#include "TestCommands.moc"
