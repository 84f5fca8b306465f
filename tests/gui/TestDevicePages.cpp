// The device pages against the simulated instrument: reports, manufacturing and test patterns,
// pressed through the window and checked on the instrument's and the local disk.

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

// Drives the instrument pages of the FTP form (report listing, the manufacturing actions on
// recovery files and system.cfg, and the user test pattern panels) against simulated FTP
// instruments, then checks the simulator's files and received commands together with the
// per-address folder on the PC. Three shared simulators are started once in initTestCase, reset
// before every test in init and stopped in cleanupTestCase. Tests that need their own listing
// style or fault build a private ZoSim, seed it and start it themselves. Each test seeds files,
// opens a WindowRig on a simulator or a closed port, presses a button, and compares lists,
// dialogs, status bar, error log and the current page. Registering MessageButton as a metatype
// lets it serve as a QTest data column.
Q_DECLARE_METATYPE(zo::MessageButton)

namespace {

// The address the checks expect in dialog and error texts, and the one whose per-address folder on
// the PC (deviceDirOf) the manufacturing tests inspect.
const QString kHost = QStringLiteral("127.0.0.1");

// The instrument's user test patterns: two files and a subfolder in every standard's folder.
bool putPatterns(const test::ZoSim& sim)
{
    // Starts true and is ANDed with each folder's puts. The puts come before "&& written", so one
    // failed folder does not stop later folders from being written, though a failed put skips the
    // rest of its own folder.
    bool written = true;
    // Seven folders, one for each standard item that patternListingPerItem_data maps to a panel
    // and item.
    for (const QString& folder :
         QStringList{"PALyuv", "NTSCyuv", "720yuv", "720rgb", "1035yuv", "1080yuv", "1080rgb"}) {
        const QString base = QStringLiteral("patterns/") + folder + QLatin1Char('/');
        // Each folder gets <folder>_a.pat and <folder>_b.pat, holding the folder name, plus
        // sub/inner.pat. The expected listings leave out both "sub" and inner.pat, so only the
        // folder's own files may be shown.
        written = sim.put(base + folder + QStringLiteral("_a.pat"), folder.toUtf8()) &&
                  sim.put(base + folder + QStringLiteral("_b.pat"), folder.toUtf8()) &&
                  sim.put(base + QStringLiteral("sub/inner.pat"), "inner") && written;
    }
    // True only when every put in every folder succeeded.
    return written;
}

// What the pattern list shows for a standard's folder of putPatterns, listed in reverse order.
QStringList patternsOf(const QString& folder)
{
    // Meant for the reverse-listing simulator, which lists _b before _a. The tests compare in
    // order, so the form must keep the order the server gives rather than sorting the patterns.
    return {folder + QStringLiteral("_b.pat"), folder + QStringLiteral("_a.pat")};
}

} // namespace

// Qt Test runs the private slots in declaration order: initTestCase once, init before each test
// function (and before each data row), and cleanupTestCase at the end.
class TestDevicePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Reports
    void listReports_data();
    void listReports();
    void listReportsWithoutFolders_data();
    void listReportsWithoutFolders();

    // Manufacturing
    void deleteRecoveryFiles();
    void deleteRecoveryFilesOnABareInstrument();
    void getConfigFile_data();
    void getConfigFile();
    void putWithoutLocalCopy();
    void putSendsTheLocalCopy_data();
    void putSendsTheLocalCopy();
    void failedPutKeepsTheInstrumentsFile_data();
    void failedPutKeepsTheInstrumentsFile();

    // Test patterns
    void patternListingPerItem_data();
    void patternListingPerItem();
    void panelCaptionAndOpen_data();
    void panelCaptionAndOpen();
    void emptyOrAbsentStandardFolder_data();
    void emptyOrAbsentStandardFolder();
    void patternListingUnreachable();
    void updateButtonsDoNothing();
    void droppedFilesGoToTheChosenStandard_data();
    void droppedFilesGoToTheChosenStandard();
    void dropWhileABatchRunsIsRefused();

private:
    // the instruments shared by the tests that need no fault of their own
    test::ZoSim m_sim;
    // Lists directory entries in reverse order. The pattern tests use it so that a list matching
    // patternsOf proves the form kept the server's order.
    test::ZoSim m_reverseListing{{QStringLiteral("--list-order"), QStringLiteral("reverse")}};
    // the login starts in /zo, which has a system.cfg of its own: the root's is the one
    test::ZoSim m_loginInZo{{QStringLiteral("--login-dir"), QStringLiteral("/zo")}};
};

void TestDevicePages::initTestCase()
{
    // If any simulator fails to start, QVERIFY2 reports that simulator's error text and ends
    // initTestCase, and Qt Test then runs none of the tests.
    for (test::ZoSim* sim : {&m_sim, &m_reverseListing, &m_loginInZo})
        QVERIFY2(sim->start(), qPrintable(sim->error()));
}

void TestDevicePages::init()
{
    test::forgetEarlierTests();
    // Every test starts with an empty clipboard.
    QGuiApplication::clipboard()->clear();
    // Resetting drops the files that earlier tests put, such as the patterns or system.cfg.
    // deleteRecoveryFilesOnABareInstrument and the Put tests rely on the shared simulators holding
    // only what they put themselves.
    for (test::ZoSim* sim : {&m_sim, &m_reverseListing, &m_loginInZo})
        QVERIFY2(sim->reset(), qPrintable(sim->error()));
}

void TestDevicePages::cleanupTestCase()
{
    for (test::ZoSim* sim : {&m_sim, &m_reverseListing, &m_loginInZo})
        sim->stop();
}

void TestDevicePages::listReports_data()
{
    // Extra simulator arguments that select the listing format. The MLSD row passes none.
    QTest::addColumn<QStringList>("style");
    QTest::newRow("MLSD") << QStringList{};
    QTest::newRow("unix LIST") << QStringList{"--no-mlsd"};
    QTest::newRow("MS-DOS LIST, two-digit years") << QStringList{"--no-mlsd", "--listing", "dos2"};
    QTest::newRow("MS-DOS LIST, four-digit years") << QStringList{"--no-mlsd", "--listing", "dos4"};
}

void TestDevicePages::listReports()
{
    QFETCH(QStringList, style);
    // A private simulator, because the arguments differ per row. Every row also reverses the
    // listing order.
    test::ZoSim sim(style + QStringList{"--list-order", "reverse"});
    QVERIFY(sim.put("reports/2026-12-05_1415/report.txt", "r"));
    QVERIFY(sim.put("reports/alpha/report.txt", "r"));
    QVERIFY(sim.put("reports/Beta/report.txt", "r"));
    // Plain files beside the folders: only folders count as reports.
    QVERIFY(sim.put("reports/index.txt", "files are not listed"));
    QVERIFY(sim.put("reports/zeta.txt", "z"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    // A stale line, so the check can show the listing replaces the list instead of appending to
    // it.
    form.ReportList->addLine(QStringLiteral("from an earlier listing"));

    test::press(form, form.ReportFiles, form.ListReports);

    // With the reverse listing the server sends zeta.txt, index.txt, alpha, Beta, 2026-...; the
    // expected list has only the folders, ordered case-insensitively (digits, then alpha, then
    // Beta). A case-sensitive sort would put Beta before alpha.
    const QStringList reports = {"2026-12-05_1415", "alpha", "Beta"};
    QCOMPARE(form.ReportList->lines(), reports);
    QCOMPARE(form.MainPager->currentWidget(), form.ReportFiles);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});

    // another address leaves the reports of the last instrument listed
    test::typeAddress(form, QStringLiteral("127.0.0.9"));
    // The combo box shows the typed address even though nothing was listed for it.
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("127.0.0.9"));
    QCOMPARE(form.ReportList->lines(), reports);
}

void TestDevicePages::listReportsWithoutFolders_data()
{
    // Files to put on the shared simulator before the listing; "reachable" false points the window
    // at a closed port instead.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("only files in reports") << QStringList{"reports/index.txt"} << true;
    QTest::newRow("no reports folder") << QStringList{"setup/a.set"} << true;
    QTest::newRow("unreachable") << QStringList{} << false;
}

void TestDevicePages::listReportsWithoutFolders()
{
    QFETCH(QStringList, files);
    QFETCH(bool, reachable);
    for (const QString& file : files)
        QVERIFY(m_sim.put(file, "x"));
    // closedPort gives a port that refuses the connection, which produces the "connection refused"
    // error below.
    test::WindowRig rig(reachable ? m_sim.ftpPort() : test::closedPort());
    TZoFtpForm& form = rig.form();
    form.ReportList->addLine(QStringLiteral("from an earlier listing"));

    test::press(form, form.ReportFiles, form.ListReports);

    // In all three rows the stale line is removed, including when the connection fails.
    QCOMPARE(form.ReportList->count(), 0);
    if (reachable) {
        QCOMPARE(form.MainPager->currentWidget(), form.ReportFiles);
        QCOMPARE(form.ErrorLog->lines(), QStringList{});
    } else {
        // Only a failed connection switches the window to the error log page, with exactly one
        // line.
        QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
        QCOMPARE(form.ErrorLog->lines(),
                 QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused"});
    }
}

void TestDevicePages::deleteRecoveryFiles()
{
    // None of the fourteen deleted names is put by this test; they exist only because of how this
    // simulator is started.
    test::ZoSim sim({QStringLiteral("--sample")});
    // decoys of the same names beside the xilinx folder, and files that are not recovery files
    QVERIFY(sim.put("factoryapp/cpld.xsvf", "decoy"));
    QVERIFY(sim.put("factoryapp/fpga_00.bin", "decoy"));
    QVERIFY(sim.put("factoryapp/keep.txt", "keep"));
    QVERIFY(sim.put("factoryapp/xilinx/other.bin", "keep"));
    QVERIFY(sim.put("xilinx/xilinx.bin", "decoy"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // Every manufacturing test opens the window with the -M argument.
    test::WindowRig rig(sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    // The queued Yes answers the confirmation, so the deletion goes ahead.
    dialogs.answers << MessageButton::Yes;

    test::press(form, form.Manufacturing, form.DeleteRecoveryFiles);

    // The count in the question, 14, matches the length of the DELE list checked next.
    QVERIFY(dialogs.confirmedOnce(
        QStringLiteral("Delete the 14 factory recovery files on the instrument 127.0.0.1?")));
    // Compared as an ordered list, so the order in which deletions are sent is checked as well.
    QCOMPARE(sim.commandArguments(QStringLiteral("DELE")),
             (QStringList{"tsg", "check.txt", "check.md5", "CvZo.Dlg", "xilinx", "xilinx.bin",
                          "newcpld", "cpld.xsvf", "cpld_00.xsvf", "cpld_01.xsvf", "cpld_02.xsvf",
                          "fpga_00.bin", "fpga_01.bin", "fpga_02.bin"}));
    // cpld.xsvf and fpga_00.bin in factoryapp carry names that were deleted, yet they remain.
    // Files are matched by where they lie, not by name alone, and keep.txt and the subfolder's
    // other.bin are left alone as well.
    QCOMPARE(sim.filesIn("factoryapp"), (QStringList{"cpld.xsvf", "fpga_00.bin", "keep.txt"}));
    QCOMPARE(sim.filesIn("factoryapp/xilinx"), QStringList{"other.bin"});
    QVERIFY(sim.has("xilinx/xilinx.bin"));
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.Manufacturing);
    // Once the deletion ends, the button again reads "Delete...".
    QCOMPARE(form.DeleteRecoveryFiles->text(), QStringLiteral("Delete..."));
}

void TestDevicePages::deleteRecoveryFilesOnABareInstrument()
{
    // After the reset, factoryapp holds only this file, so no recovery file exists.
    QVERIFY(m_sim.put("factoryapp/unrelated.txt", "u"));
    test::WindowRig rig(m_sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;

    test::press(form, form.Manufacturing, form.DeleteRecoveryFiles);

    // none was there, and nobody is told
    QCOMPARE(m_sim.filesIn("factoryapp"), QStringList{"unrelated.txt"});
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.Manufacturing);
}

void TestDevicePages::getConfigFile_data()
{
    // Empty means system.cfg is not put on the instrument's root.
    QTest::addColumn<QByteArray>("remote");
    // Empty means no local copy exists before the fetch.
    QTest::addColumn<QByteArray>("local");
    // The local copy's content afterwards. Empty means no local file and no per-address folder.
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("kept"); // the copy kept under a dated name, empty for none
    QTest::addColumn<QString>("outcome"); // how the status bar begins
    QTest::newRow("new address") << QByteArray("name=zo\n") << QByteArray()
                                 << QByteArray("name=zo\n") << QByteArray() << "system.cfg fetched";
    // The local copy differs from the instrument's, so the fetch keeps the old one under a dated
    // name. The entries count becomes 2.
    QTest::newRow("older copy replaced, and kept")
        << QByteArray("name=new\n") << QByteArray("name=older, and longer\n")
        << QByteArray("name=new\n") << QByteArray("name=older, and longer\n")
        << "system.cfg fetched; the copy it replaced is kept as system ";
    // Identical content: the fetch keeps no second copy, and the folder holds one file.
    QTest::newRow("the same again keeps no copy")
        << QByteArray("name=same\n") << QByteArray("name=same\n") << QByteArray("name=same\n")
        << QByteArray() << "system.cfg fetched";
    // the status says why it failed: no line in the log tells
    QTest::newRow("missing remote keeps the older copy")
        << QByteArray() << QByteArray("name=older\n") << QByteArray("name=older\n") << QByteArray()
        << "Failed: 550 ";
    // Nothing on either side: the failed fetch must not create the per-address folder.
    QTest::newRow("missing remote, no copy")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << "Failed: 550 ";
}

void TestDevicePages::getConfigFile()
{
    QFETCH(QByteArray, remote);
    QFETCH(QByteArray, local);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, kept);
    QFETCH(QString, outcome);
    // Without a root system.cfg the fetch fails, and the status starts with "Failed: 550".
    if (!remote.isEmpty())
        QVERIFY(m_loginInZo.put("system.cfg", remote));
    // The login starts in /zo, and this decoy must be neither fetched nor changed. No row expects
    // its content.
    QVERIFY(m_loginInZo.put("zo/system.cfg", "the login folder's"));
    const QString deviceDir = test::deviceDirOf(kHost);
    const QString localCopy = deviceDir + QStringLiteral("system.cfg");
    // Writing the local copy also creates the per-address folder that the later checks inspect.
    if (!local.isEmpty())
        QVERIFY(test::writeFile(localCopy, local));
    test::WindowRig rig(m_loginInZo, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();

    test::press(form, form.Manufacturing, form.GetConfigFile);

    // the address's folder is there only when it holds a copy
    QCOMPARE(QFileInfo(deviceDir).isDir(), !expected.isEmpty());
    // The pattern has a space, so it matches the dated kept copies but not system.cfg itself.
    const QStringList keptCopies =
        QDir(deviceDir).entryList({QStringLiteral("system *.cfg")}, QDir::Files);
    // One entry for the current copy and one for a kept copy. For example, "older copy replaced"
    // gives 1 + 1 = 2, and "missing remote, no copy" gives 0.
    QCOMPARE(test::entriesOf(deviceDir).size(),
             (expected.isEmpty() ? 0 : 1) + (kept.isEmpty() ? 0 : 1));
    QCOMPARE(keptCopies.size(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty())
        QCOMPARE(test::readFile(deviceDir + keptCopies.first()), kept);
    QCOMPARE(test::readFile(localCopy), expected);
    // The fetch never touches the login folder's file.
    QCOMPARE(m_loginInZo.get("zo/system.cfg"), QByteArray("the login folder's"));
    // Only the start is compared, because the kept copy's dated name and the text after 550 vary.
    QVERIFY2(form.StatusBar->panelText(0).startsWith(outcome),
             qPrintable(form.StatusBar->panelText(0)));
    // A failed fetch writes nothing to the error log and leaves the window on the Manufacturing
    // page.
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.Manufacturing);
}

void TestDevicePages::putWithoutLocalCopy()
{
    QVERIFY(m_sim.put("system.cfg", "instrument's"));
    // another address's copy is no copy for this one
    QVERIFY(test::writeFile(test::deviceDirOf("127.0.0.5") + "system.cfg", "another"));
    test::WindowRig rig(m_sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;

    test::press(form, form.Manufacturing, form.PutConfigFile);

    // A missing local copy stops the Put at one error dialog offering only Cancel.
    QCOMPARE(dialogs.texts(), QStringList{"No config file for this IP address"});
    QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
    QCOMPARE(dialogs.requests.first().buttons, QList<MessageButton>{MessageButton::Cancel});
    // The refusal comes before any connection. The instrument keeps its file, and no folder
    // appears for this address.
    QVERIFY(!m_sim.wasContacted());
    QCOMPARE(m_sim.get("system.cfg"), QByteArray("instrument's"));
    QVERIFY(!QFileInfo::exists(test::deviceDirOf(kHost)));
}

void TestDevicePages::putSendsTheLocalCopy_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("yes") << MessageButton::Yes;
    QTest::newRow("no sends nothing") << MessageButton::No;
}

void TestDevicePages::putSendsTheLocalCopy()
{
    QFETCH(MessageButton, answer);
    // The unit's own file, which a confirmed Put must keep on the PC before replacing it.
    const QByteArray unitsOwn = "name=old, serial 4711, calibration\n";
    QVERIFY(m_loginInZo.put("system.cfg", unitsOwn));
    QVERIFY(m_loginInZo.put("zo/system.cfg", "the login folder's"));
    const QString deviceDir = test::deviceDirOf(kHost);
    // 9 bytes, the size the confirmation question must quote.
    QVERIFY(test::writeFile(deviceDir + "system.cfg", "name=new\n"));
    // Read right after writing. The question must show this time to the second, in yyyy-MM-dd
    // HH:mm:ss.
    const QDateTime written = QFileInfo(deviceDir + "system.cfg").lastModified();
    test::WindowRig rig(m_loginInZo, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    // One answer per row. Yes replaces the file, No must leave everything as it was.
    dialogs.answers << answer;

    test::press(form, form.Manufacturing, form.PutConfigFile);

    // which file, of when and how large, goes to which unit; No is the default
    QVERIFY(dialogs.confirmedOnce("Replace system.cfg on the instrument 127.0.0.1?\n"));
    const QString question = dialogs.texts().first();
    // The path appears with native separators, followed by its modification time and size.
    QVERIFY2(question.contains(QDir::toNativeSeparators(deviceDir + "system.cfg") + " of " +
                               written.toString("yyyy-MM-dd HH:mm:ss") + ", 9 bytes"),
             qPrintable(question));
    // No: the instrument is never contacted, keeps its file, and the local folder gains no kept
    // copy.
    if (answer == MessageButton::No) {
        QVERIFY(!m_loginInZo.wasContacted());
        QCOMPARE(m_loginInZo.get("system.cfg"), unitsOwn);
        QCOMPARE(test::entriesOf(deviceDir), QStringList{"system.cfg"});
        return;
    }
    QCOMPARE(m_loginInZo.get("system.cfg"), QByteArray("name=new\n"));
    // Only system.cfg remains at the instrument's root; no upload under another name stays behind.
    QCOMPARE(m_loginInZo.filesIn(""), QStringList{"system.cfg"});
    QCOMPARE(m_loginInZo.get("zo/system.cfg"), QByteArray("the login folder's"));
    QCOMPARE(test::readFile(deviceDir + "system.cfg"), QByteArray("name=new\n"));
    // the unit's own file is kept on the PC under a dated name
    const QStringList kept =
        QDir(deviceDir).entryList({QStringLiteral("system *.cfg")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(test::readFile(deviceDir + kept.first()), unitsOwn);
    QCOMPARE(form.StatusBar->panelText(0),
             "system.cfg sent; the instrument's previous one is kept as " + kept.first());
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    QCOMPARE(form.MainPager->currentWidget(), form.Manufacturing);

    // a second Put in the same second keeps its own copy: none is written over
    dialogs.answers << MessageButton::Yes;
    // A different content on the unit, so the second kept copy can be told apart from the first.
    QVERIFY(m_loginInZo.put("system.cfg", "name=changed on the unit\n"));
    test::press(form, form.Manufacturing, form.PutConfigFile);
    const QStringList bothKept =
        QDir(deviceDir).entryList({QStringLiteral("system *.cfg")}, QDir::Files);
    QCOMPARE(bothKept.size(), 2);
    // The first kept copy was not written over by the second.
    QCOMPARE(test::readFile(deviceDir + kept.first()), unitsOwn);
    QStringList contents;
    for (const QString& name : bothKept)
        contents << QString::fromUtf8(test::readFile(deviceDir + name));
    // The directory order of the two kept names is not fixed, so contains is used instead of an
    // index.
    QVERIFY(contents.contains(QStringLiteral("name=changed on the unit\n")));
}

void TestDevicePages::failedPutKeepsTheInstrumentsFile_data()
{
    // Simulator arguments that inject the fault. "sent" says whether a STOR should reach the
    // simulator.
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<bool>("sent"); // whether the new copy was sent at all
    QTest::newRow("upload refused") << QStringList{"--fail-stor", "system.cfg.upload"} << true;
    QTest::newRow("upload cut short")
        << QStringList{"--truncate-stor", "system.cfg.upload"} << true;
    // what cannot be kept first is not replaced
    QTest::newRow("the unit's file cannot be fetched") << QStringList{"--drop-after", "4"} << false;
}

void TestDevicePages::failedPutKeepsTheInstrumentsFile()
{
    QFETCH(QStringList, fault);
    QFETCH(bool, sent);
    // A private simulator, since each row starts it with a different fault.
    test::ZoSim sim(fault);
    QVERIFY(sim.put("system.cfg", "name=old\n"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString deviceDir = test::deviceDirOf(kHost);
    QVERIFY(test::writeFile(deviceDir + "system.cfg", "name=new, never arrives\n"));
    test::WindowRig rig(sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;

    test::press(form, form.Manufacturing, form.PutConfigFile);

    // In every row the instrument's system.cfg keeps its old content.
    QCOMPARE(sim.get("system.cfg"), QByteArray("name=old\n"));
    // When sent, the upload goes to system.cfg.upload, never directly onto system.cfg.
    QCOMPARE(sim.commandArguments(QStringLiteral("STOR")),
             sent ? QStringList{"system.cfg.upload"} : QStringList{});
    // the instrument's file is never deleted; a half-sent copy does not stay behind
    QVERIFY(!sim.commandArguments(QStringLiteral("DELE")).contains(QStringLiteral("system.cfg")));
    // After a refused or cut-short upload, system.cfg.upload does not remain on the instrument.
    QCOMPARE(sim.filesIn(""), QStringList{"system.cfg"});
    // The local copy that could not be sent is left as it was.
    QCOMPARE(test::readFile(deviceDir + "system.cfg"), QByteArray("name=new, never arrives\n"));
    // the status says why, and what the unit keeps
    const QString outcome = form.StatusBar->panelText(0);
    QVERIFY2(outcome.startsWith(QStringLiteral("Failed: ")), qPrintable(outcome));
    // When the unit's file could not be fetched first, the status says nothing was sent, and no
    // dated kept copy is written.
    if (!sent) {
        QVERIFY2(outcome.contains(QStringLiteral("nothing was sent, the instrument keeps its "
                                                 "file")),
                 qPrintable(outcome));
        QCOMPARE(QDir(deviceDir).entryList({QStringLiteral("system *.cfg")}, QDir::Files),
                 QStringList{});
    }
    // without Busy the failure is not reported and the page stays
    QVERIFY(!form.ErrorLog->lines().join('\n').contains(QStringLiteral("Failed FTP upload")));
    QCOMPARE(form.MainPager->currentWidget(), form.Manufacturing);
}

void TestDevicePages::patternListingPerItem_data()
{
    // Panel and item locate the button to click, folder is the instrument folder expected in the
    // list, and itemIndex is the selection expected afterwards.
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("itemIndex");
    QTest::newRow("SD PAL") << 0 << 0 << "PALyuv" << 0;
    QTest::newRow("SD NTSC") << 0 << 1 << "NTSCyuv" << 1;
    QTest::newRow("HD-720p YCbCr") << 1 << 0 << "720yuv" << 0;
    QTest::newRow("HD-720p RGB") << 1 << 1 << "720rgb" << 1;
    QTest::newRow("HD-1035 YCbCr") << 2 << 0 << "1035yuv" << 0;
    QTest::newRow("HD-1080 YCbCr") << 3 << 0 << "1080yuv" << 0;
    QTest::newRow("HD-1080 RGB") << 3 << 1 << "1080rgb" << 1;
}

void TestDevicePages::patternListingPerItem()
{
    QFETCH(int, panel);
    QFETCH(int, item);
    QFETCH(QString, folder);
    QFETCH(int, itemIndex);
    QVERIFY(putPatterns(m_reverseListing));
    test::WindowRig rig(m_reverseListing);
    TZoFtpForm& form = rig.form();
    // Opens the item's panel before its item button is clicked.
    form.VideoStandard->setTopPanel(panel);
    form.UserPatternList->addLine(QStringLiteral("from an earlier listing"));

    // Clicking an item lists the folder of that standard.
    form.VideoStandard->itemButton(panel, item)->click();

    QCOMPARE(form.UserPatternList->lines(), patternsOf(folder));
    QCOMPARE(form.VideoStandard->itemIndex(panel), itemIndex);
    // The listing leaves the window on the SoftwareUpdate page.
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestDevicePages::panelCaptionAndOpen_data()
{
    // openPanel is open before the click. selected is set on the clicked panel beforehand, with -1
    // meaning none.
    QTest::addColumn<int>("openPanel");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("folder");
    QTest::newRow("caption, none selected") << 0 << 0 << -1 << 0 << "PALyuv";
    // Panel 3 has items 0 and 1, so a selection of 2 is out of range. The click falls back to item
    // 0 and lists 1080yuv.
    QTest::newRow("caption, index past the end") << 3 << 3 << 2 << 0 << "1080yuv";
    QTest::newRow("caption, index far out") << 3 << 3 << 7 << 0 << "1080yuv";
    // A valid selection survives the caption click: item 1 stays selected, and 1080rgb is listed.
    QTest::newRow("caption, selection kept") << 3 << 3 << 1 << 1 << "1080rgb";
    QTest::newRow("open, selection kept") << 0 << 1 << 1 << 1 << "720rgb";
    QTest::newRow("open, none selected") << 0 << 2 << -1 << 0 << "1035yuv";
    QTest::newRow("open, index past the end") << 2 << 0 << 2 << 0 << "PALyuv";
}

void TestDevicePages::panelCaptionAndOpen()
{
    QFETCH(int, openPanel);
    QFETCH(int, panel);
    QFETCH(int, selected);
    QFETCH(int, itemIndex);
    QFETCH(QString, folder);
    QVERIFY(putPatterns(m_reverseListing));
    test::WindowRig rig(m_reverseListing);
    TZoFtpForm& form = rig.form();
    form.VideoStandard->setTopPanel(openPanel);
    // Set before the click, including values past the panel's items, to see how the caption click
    // treats them.
    form.VideoStandard->setItemIndex(panel, selected);

    form.VideoStandard->panelCaptionButton(panel)->click();

    // Clicking a caption makes that panel the top one and lists the folder of its resulting
    // selection.
    QCOMPARE(form.VideoStandard->topPanel(), panel);
    QCOMPARE(form.VideoStandard->itemIndex(panel), itemIndex);
    QCOMPARE(form.UserPatternList->lines(), patternsOf(folder));
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
}

void TestDevicePages::emptyOrAbsentStandardFolder_data()
{
    QTest::addColumn<QString>("folderMade");
    // Panel 1, item 1 is 720rgb. This row makes that folder empty.
    QTest::newRow("empty folder") << QStringLiteral("patterns/720rgb");
    // Only 720yuv exists, so 720rgb is absent.
    QTest::newRow("absent folder") << QStringLiteral("patterns/720yuv");
    // Only reports exists, so there is no patterns folder at all.
    QTest::newRow("no patterns folder") << QStringLiteral("reports");
}

void TestDevicePages::emptyOrAbsentStandardFolder()
{
    QFETCH(QString, folderMade);
    // mkpath creates the folder in the simulator's file tree through pathOf.
    QVERIFY(QDir().mkpath(m_sim.pathOf(folderMade)));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    form.VideoStandard->setTopPanel(1);
    form.UserPatternList->addLine(QStringLiteral("from an earlier listing"));

    form.VideoStandard->itemButton(1, 1)->click();

    // All three cases give an empty list without an error, and the item still becomes selected.
    QCOMPARE(form.UserPatternList->count(), 0);
    QCOMPARE(form.VideoStandard->itemIndex(1), 1);
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestDevicePages::patternListingUnreachable()
{
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    form.UserPatternList->addLine(QStringLiteral("from an earlier listing"));

    // An item is clicked without opening its panel first, and no instrument answers.
    form.VideoStandard->itemButton(0, 1)->click();

    QCOMPARE(form.UserPatternList->count(), 0);
    // The failed connection moves the window to the error log page with a single line and empties
    // the list.
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    QCOMPARE(form.ErrorLog->lines(),
             QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused"});
}

void TestDevicePages::updateButtonsDoNothing()
{
    // Patterns exist, so any listing would change the stale line.
    QVERIFY(putPatterns(m_sim));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    // Selects item 1 of panel 3 beforehand, to show the update buttons leave selections alone.
    form.VideoStandard->setItemIndex(3, 1);
    form.UserPatternList->addLine(QStringLiteral("from an earlier listing"));

    PanelBar* bar = form.VideoStandard;
    // Clicks every update button of every panel.
    for (int panel = 0; panel < bar->panelCount(); ++panel) {
        for (int index = 0; index < bar->itemCount(panel); ++index)
            bar->updateButton(panel, index)->click();
    }

    // No button contacted the instrument or changed the list. Panel 0 stays on top with no
    // selection, and panel 3 keeps item 1.
    QVERIFY(!m_sim.wasContacted());
    QCOMPARE(form.UserPatternList->lines(), QStringList{"from an earlier listing"});
    QCOMPARE(bar->topPanel(), 0);
    QCOMPARE(bar->itemIndex(0), -1);
    QCOMPARE(bar->itemIndex(3), 1);
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
}

void TestDevicePages::droppedFilesGoToTheChosenStandard_data()
{
    // panel is opened, and chosen is the item clicked first (-1 for none). itemIndex is the
    // selection expected after the drop.
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("itemIndex");
    QTest::newRow("chosen standard") << 1 << 1 << "720rgb" << 1;
    // With nothing chosen, the drop selects the panel's first item and uploads to 1080yuv.
    QTest::newRow("nothing chosen: the panel's first") << 3 << -1 << "1080yuv" << 0;
}

void TestDevicePages::droppedFilesGoToTheChosenStandard()
{
    QFETCH(int, panel);
    QFETCH(int, chosen);
    QFETCH(QString, folder);
    QFETCH(int, itemIndex);
    // A sorted listing, so the refreshed list can be compared in name order.
    test::ZoSim sim({QStringLiteral("--list-order"), QStringLiteral("sorted")});
    QVERIFY(sim.put(QStringLiteral("patterns/") + folder + "/old.pat", "old"));
    // This file on the instrument is overwritten by the dropped file of the same name.
    QVERIFY(sim.put(QStringLiteral("patterns/") + folder + "/mine.pat", "the instrument's"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString desktop = test::testHome() + QStringLiteral("/Desktop/");
    QVERIFY(test::writeFile(desktop + "mine.pat", "replaces the instrument's"));
    // A file from a subfolder lands flat in the standard's folder under its own name.
    QVERIFY(test::writeFile(desktop + "other/zone.pat", "from another folder"));

    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    form.VideoStandard->setTopPanel(panel);
    // Clicking an item both chooses it and lists its folder.
    if (chosen >= 0)
        form.VideoStandard->itemButton(panel, chosen)->click();

    // the page is never offered, so no drop reaches it: its handler takes the files
    form.TestPatternsDrop({desktop + "mine.pat", desktop + "other/zone.pat"});

    // Path of the chosen standard's folder on the instrument, where the dropped files land.
    const QString remote = QStringLiteral("patterns/") + folder;
    // old.pat stays, mine.pat is replaced, and zone.pat is added.
    QCOMPARE(sim.filesIn(remote), (QStringList{"mine.pat", "old.pat", "zone.pat"}));
    QCOMPARE(sim.get(remote + "/mine.pat"), QByteArray("replaces the instrument's"));
    QCOMPARE(sim.get(remote + "/zone.pat"), QByteArray("from another folder"));
    // The pattern list is refreshed after the upload.
    QCOMPARE(form.UserPatternList->lines(), (QStringList{"mine.pat", "old.pat", "zone.pat"}));
    QCOMPARE(form.VideoStandard->itemIndex(panel), itemIndex);
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    QCOMPARE(form.ErrorLog->lines(), QStringList{});
    // The form is no longer Busy once the drop's transfer has finished.
    QVERIFY(!form.Busy);
}

void TestDevicePages::dropWhileABatchRunsIsRefused()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("500000")});
    // A 600 by 600 bitmap, the screendump the batch must still download intact.
    const QByteArray dump = test::bitmap(600, 600);
    QVERIFY(sim.put("screendumps/a.bmp", dump));
    // The target folder exists, so an empty folder afterwards means the drop was refused.
    QVERIFY(QDir().mkpath(sim.pathOf("patterns/PALyuv")));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString desktop = test::testHome() + QStringLiteral("/Desktop/");
    QVERIFY(test::writeFile(desktop + "late.pat", "dropped meanwhile"));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();

    bool dropped = false;
    // Fires once, on the first progress report with a nonzero size, while the screendump download
    // is under way. That is when the drop is made.
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         // dropped keeps the drop from repeating, and a zero size is skipped.
                         if (dropped || size == 0)
                             return;
                         dropped = true;
                         form.TestPatternsDrop({desktop + "late.pat"});
                     });
    // Downloading all screendumps starts the batch during which the drop arrives.
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);

    // Shows that the drop really happened during the batch.
    QVERIFY(dropped);
    // The refused drop leaves exactly this one line in the error log.
    QCOMPARE(form.ErrorLog->lines(),
             QStringList{"Another transfer is still running: wait for it to finish, or cancel "
                         "it, then try again"});
    // Nothing from the drop was uploaded.
    QCOMPARE(sim.filesIn("patterns/PALyuv"), QStringList{});
    // The running download finished with the full bitmap despite the refused drop.
    QCOMPARE(test::readFile(test::dumpsOf(kHost) + "a.bmp"), dump);
    // The form is no longer Busy after the batch.
    QVERIFY(!form.Busy);
}

ZO_GUI_TEST_MAIN(TestDevicePages)
#include "TestDevicePages.moc"
