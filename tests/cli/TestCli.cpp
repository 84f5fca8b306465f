// The command-line tool, run as a program against the simulated instrument: its commands, its
// texts on stderr (each after the program's name), its output on stdout and its exit statuses.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

using Run = zo::test::CliRun;

// home, when given, replaces the test home and is the folder the program starts in.
Run runCli(const QStringList& arguments, int port = 0, const QString& manifestUrl = {},
           const QString& home = {})
{
    // Fills the CliSetting in member order: port, manifest address, home, and no standard input. A
    // port of 0 or an empty string leaves that part of the environment as the test process has it.
    return zo::test::runCli(arguments, {port, manifestUrl, home, {}});
}

// Empty parts are dropped, so a final newline adds no empty last entry: "a\nb\n" gives two lines,
// and empty output gives an empty list.
QStringList lines(const QString& text)
{
    return zo::test::linesOf(text);
}

} // namespace

// Each slot runs zoftp-cli as a process of its own and checks its exit status, stdout and stderr.
// Most slots share m_sim, started once in initTestCase. Slots that need a fault, an address of
// their own or slow transfers start a ZoSim of their own, which then holds only the files they put
// in it.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void genericCommands();
    void unreachableInstrument();
    void pageCommands();
    void namesNoWindowsFileMayHaveAreSkipped();
    void releases();
    void interruptCancels_data();
    void interruptCancels();
    void releaseFetchFailures_data();
    void releaseFetchFailures();
    void withoutDocumentsFolder_data();
    void withoutDocumentsFolder();
    void progressLineOnATerminal();

private:
    // Sample content with the listing order reversed. genericCommands expects the plain "list"
    // output of reports/ in descending order, while pageCommands expects "reports" in ascending
    // order for the same folders.
    zo::test::ZoSim m_sim{
        {QStringLiteral("--sample"), QStringLiteral("--list-order"), QStringLiteral("reverse")}};
};

void TestCli::initTestCase()
{
    // Every slot that uses m_sim needs its ports, so a failed start ends the test case with the
    // simulator's own error text.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestCli::genericCommands()
{
    const int port = m_sim.ftpPort();
    // The host is given on the command line; the port reaches the program only through ZOFTP_PORT,
    // as startCli sets it.
    const QStringList host = {QStringLiteral("--host"), QStringLiteral("127.0.0.1")};

    // With "--dirs" only folders are listed; index.txt, the one file in reports/, appears only in
    // the call without it.
    const Run folders = runCli(host + QStringList{"list", "reports/*", "--dirs"}, port);
    QCOMPARE(folders.status, 0);
    QCOMPARE(lines(folders.out),
             (QStringList{"2026-12-10_0800", "2026-12-05_1415", "2026-12-01_0930"}));
    const Run files = runCli(host + QStringList{"list", "reports/*"}, port);
    QCOMPARE(lines(files.out), QStringList{"index.txt"});
    // A pattern that matches nothing in a folder that exists is a success: status 0 and no text on
    // either stream.
    const Run none = runCli(host + QStringList{"list", "screendumps/*.png"}, port);
    QCOMPARE(none.status, 0);
    QVERIFY(none.out.isEmpty());
    QVERIFY(none.err.isEmpty());
    // a folder the instrument lacks is no empty folder
    for (const char* pattern : {"missing/*", "missing/deeper/*.bmp", "reports/missing/*"}) {
        const Run missingFolder = runCli(host + QStringList{"list", pattern}, port);
        QCOMPARE(missingFolder.status, 1);
        QVERIFY(missingFolder.out.isEmpty());
        const QString folder = QString::fromLatin1(pattern).section(QLatin1Char('/'), 0, -2);
        QCOMPARE(missingFolder.err,
                 QStringLiteral("zoftp-cli: The instrument has no folder %1/\n").arg(folder));
    }

    // local folders as the platform writes them: with backslashes on Windows
    const QString local = zo::test::testHome() + QStringLiteral("/cli-get");
    const QString nativeLocal = QDir::toNativeSeparators(local);
    // The remote folder comes first, then names relative to it. "xilinx/cpld.xsvf" lands as
    // cpld.xsvf directly in the local folder, as the readFile check below shows.
    const Run get = runCli(
        host + QStringList{"get", "factoryapp/", "xilinx/cpld.xsvf", "tsg", "--to", nativeLocal},
        port);
    QCOMPARE(get.status, 0);
    QCOMPARE(zo::test::readFile(local + "/cpld.xsvf"), m_sim.get("factoryapp/xilinx/cpld.xsvf"));
    QCOMPARE(zo::test::readFile(local + "/tsg"), m_sim.get("factoryapp/tsg"));
    // progress goes to a terminal only
    QVERIFY(!get.err.contains(QLatin1Char('\r')));

    // A file that fails while the connection works gives status 1, unlike the 3 of
    // unreachableInstrument. The local folder is given here without native separators.
    const Run missing = runCli(host + QStringList{"get", "/", "nothere.cfg", "--to", local}, port);
    QCOMPARE(missing.status, 1);
    // the instrument's own reply says why
    QCOMPARE(missing.err, QStringLiteral("zoftp-cli: Failed FTP download: /nothere.cfg: 550 "
                                         "/nothere.cfg is not retrievable.\n"));

    QVERIFY(zo::test::writeFile(local + "/upload/new.set", "new settings"));
    // put takes the remote folder first, here with a leading slash, and reads the named files from
    // the --from folder.
    const Run put = runCli(host + QStringList{"put", "/setup/sub", "new.set", "--from",
                                              QDir::toNativeSeparators(local + "/upload")},
                           port);
    QCOMPARE(put.status, 0);
    QCOMPARE(m_sim.get("setup/sub/new.set"), QByteArray("new settings"));

    // One name exists and one does not. The existing file is still deleted, only the absent one is
    // reported, and the run as a whole ends with status 1.
    const Run remove =
        runCli(host + QStringList{"delete", "setup/sub/", "new.set", "gone.set"}, port);
    QCOMPARE(remove.status, 1);
    QVERIFY(!m_sim.has("setup/sub/new.set"));
    QCOMPARE(remove.err, QStringLiteral("zoftp-cli: Not deleted: setup/sub/gone.set\n"));
}

void TestCli::unreachableInstrument()
{
    // closedPort gives a port that nothing listens on, so the page command never starts its work.
    // Status 3 marks a connection that was never made. Only the start of stderr is compared, which
    // leaves room for any lines after it.
    const Run run = runCli({"--host", "127.0.0.1", "screendumps", "get"}, zo::test::closedPort());
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.startsWith(QStringLiteral(
                 "zoftp-cli: Cannot connect to FTP server 127.0.0.1: connection refused\n")),
             qPrintable(run.err));
}

void TestCli::pageCommands()
{
    const int port = m_sim.ftpPort();
    const QStringList host = {QStringLiteral("--host"), QStringLiteral("127.0.0.1")};

    const Run dumps = runCli(host + QStringList{"screendumps", "get"}, port);
    QCOMPARE(dumps.status, 0);
    // The dumps land in a folder of their own for this address. The command prints that folder's
    // path, alone, on stdout.
    const QString dumpFolder = zo::test::dumpsOf(QStringLiteral("127.0.0.1"));
    QCOMPARE(dumps.out, dumpFolder + QLatin1Char('\n'));
    // With IgnoreCase, DUMP_0004.BMP sorts last. The upper-case name is kept exactly as the
    // instrument listed it.
    QCOMPARE(QDir(dumpFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
             (QStringList{"dump_0001.bmp", "dump_0002.bmp", "dump_0003.bmp", "DUMP_0004.BMP"}));

    const Run reports = runCli(host + QStringList{"reports"}, port);
    QCOMPARE(lines(reports.out),
             (QStringList{"2026-12-01_0930", "2026-12-05_1415", "2026-12-10_0800"}));

    // Only the number of output lines for the pattern name is checked, not their content.
    const Run patterns = runCli(host + QStringList{"patterns", "1080YUV"}, port);
    QCOMPARE(patterns.status, 0);
    QCOMPARE(lines(patterns.out).size(), 2);

    const Run noConfig = runCli({"--host", "127.0.0.9", "config", "put"}, port);
    QCOMPARE(noConfig.status, 1);
    QCOMPARE(noConfig.err, QStringLiteral("zoftp-cli: No config file for this IP address\n"));

    // "config get" copies system.cfg into this address's device folder. The put below reads the
    // file back from there.
    const Run config = runCli(host + QStringList{"config", "get"}, port);
    QCOMPARE(config.status, 0);
    const QString localConfig =
        zo::test::deviceDirOf(QStringLiteral("127.0.0.1")) + QStringLiteral("system.cfg");
    QCOMPARE(zo::test::readFile(localConfig), m_sim.get("system.cfg"));
    // Saved before the put so the backup copy can be compared with what the instrument held.
    const QByteArray unitsOwn = m_sim.get("system.cfg");
    QVERIFY(zo::test::writeFile(localConfig, "edited=1\n"));
    const Run put = runCli(host + QStringList{"config", "put"}, port);
    QCOMPARE(put.status, 0);
    QCOMPARE(m_sim.get("system.cfg"), QByteArray("edited=1\n"));
    // the command line is the question; the instrument's own file is kept all the same
    const QStringList kept = QDir(zo::test::dataDir() + QStringLiteral("127.0.0.1"))
                                 .entryList({QStringLiteral("system *.cfg")}, QDir::Files);
    // Exactly one backup, named after the pattern "system *.cfg", is in the address's data folder.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(zo::test::readFile(zo::test::dataDir() + "127.0.0.1/" + kept.first()), unitsOwn);
    QVERIFY2(put.err.contains(QStringLiteral("the instrument's previous one is kept as ")),
             qPrintable(put.err));

    // "recovery delete" empties factoryapp and its xilinx subfolder on the instrument.
    QCOMPARE(runCli(host + QStringList{"recovery", "delete"}, port).status, 0);
    QVERIFY(m_sim.filesIn(QStringLiteral("factoryapp")).isEmpty());
    QVERIFY(m_sim.filesIn(QStringLiteral("factoryapp/xilinx")).isEmpty());

    // One dump is deleted by name, then all the rest. Only the instrument's files go; the local
    // copies fetched earlier are counted below.
    QCOMPARE(runCli(host + QStringList{"screendumps", "delete", "dump_0002.bmp"}, port).status, 0);
    QVERIFY(!m_sim.has("screendumps/dump_0002.bmp"));
    QCOMPARE(runCli(host + QStringList{"screendumps", "delete-all"}, port).status, 0);
    QVERIFY(m_sim.filesIn(QStringLiteral("screendumps")).isEmpty());
    // the local copies stay
    QCOMPARE(QDir(dumpFolder).entryList(QDir::Files).size(), 4);
}

void TestCli::namesNoWindowsFileMayHaveAreSkipped()
{
    // names the instrument lists (a Windows test process could not even make such files for the
    // simulator): refusing them is our decision, not a failed download, and none is asked for
    const QStringList refused = {"CON.bmp", "a<b>.bmp", "aux.BMP", "what?.bmp", "LPT1 .bmp"};
    // Each refused name goes into the screendumps listing through --inject-entry, so the simulator
    // lists it without holding such a file.
    QStringList listed;
    for (const QString& name : refused)
        listed << QStringLiteral("--inject-entry") << QStringLiteral("screendumps:") + name;
    // an address of its own, so no earlier test's screen dumps are in its folder
    const QString address = QStringLiteral("127.0.0.3");
    zo::test::ZoSim sim(listed, address);
    QVERIFY(sim.put("screendumps/dump_0001.bmp", "first"));
    // Console.bmp starts like a reserved name but is a legal file name, so it must still be
    // fetched.
    QVERIFY(sim.put("screendumps/Console.bmp", "second"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    // The status stays 0: each skipped name is reported on stderr and is not a failure.
    const Run run = runCli({"--host", address, "screendumps", "get"}, sim.ftpPort());

    QCOMPARE(run.status, 0);
    // Sorted on both sides, so the test does not depend on the order in which the names are
    // reported; each refused name gives exactly one line.
    QStringList skipped = lines(run.err);
    skipped.sort();
    QStringList expected;
    for (const QString& name : refused)
        expected << QStringLiteral("zoftp-cli: Skipped a name the instrument listed that cannot "
                                   "be a local file name: ") +
                        name;
    expected.sort();
    QCOMPARE(skipped, expected);
    // The simulator's log of RETR arguments shows that only the two legal names were ever
    // requested.
    QStringList fetched = sim.commandArguments(QStringLiteral("RETR"));
    fetched.sort();
    QCOMPARE(fetched, (QStringList{"Console.bmp", "dump_0001.bmp"}));
    const QString dumpFolder = zo::test::dumpsOf(address);
    QCOMPARE(zo::test::entriesOf(dumpFolder), (QStringList{"Console.bmp", "dump_0001.bmp"}));
    QCOMPARE(zo::test::readFile(dumpFolder + "dump_0001.bmp"), QByteArray("first"));
    QCOMPARE(zo::test::readFile(dumpFolder + "Console.bmp"), QByteArray("second"));
}

void TestCli::releases()
{
    const int port = m_sim.ftpPort();
    const QString software = zo::test::dataDir() + QStringLiteral("Software/");
    // A file that is no zip sits in the Software folder under a release-like name with an
    // upper-case extension. The listing includes it, and installing it fails further down.
    QVERIFY(zo::test::writeFile(software + QStringLiteral("Release1.ZIP"), "not even a zip"));

    // No host and no port: fetch uses only the manifest address passed in ZOFTP_MANIFEST_URL. The
    // fetched archive's name is the only output on stdout.
    const Run fetch = runCli({"release", "fetch"}, 0, m_sim.manifestUrl());
    QCOMPARE(fetch.status, 0);
    QCOMPARE(fetch.out, QStringLiteral("release_1.6.zip\n"));
    QCOMPARE(fetch.err, QStringLiteral("zoftp-cli: Download Completed\n"));
    // The request must carry the manifest's path and the WebCopy user agent.
    QVERIFY(m_sim.log().contains(QStringLiteral("HTTP GET /Software/zo/setup3.ini UA=WebCopy")));

    const Run listed = runCli({"releases"});
    // releases lists the local Software folder: the junk file and the archive just fetched.
    QCOMPARE(lines(listed.out), (QStringList{"Release1.ZIP", "release_1.6.zip"}));

    const Run unknown =
        runCli({"--host", "127.0.0.1", "release", "install", "release_9.zip"}, port);
    // An archive name that is not in the folder gives status 2, not the 1 of a failed transfer.
    QCOMPARE(unknown.status, 2);

    // The name is given in upper case. The install still works and reports the name as stored,
    // release_1.6.zip, so names are matched without regard to case.
    const Run install =
        runCli({"--host", "127.0.0.1", "release", "install", "RELEASE_1.6.ZIP"}, port);
    QCOMPARE(install.status, 0);
    QVERIFY2(
        install.err.endsWith(QStringLiteral(
            "zoftp-cli: Upload Completed\nzoftp-cli: release_1.6.zip installed on 127.0.0.1\n")),
        qPrintable(install.err));
    for (const char* name : {"zoapp", "top.bin", "readme.txt"})
        QVERIFY2(m_sim.has(QStringLiteral("setup/") + QLatin1String(name)), name);
    // The files land directly under setup/, and no setup/bin is made there.
    QVERIFY(!m_sim.has("setup/bin"));

    // Only the message is checked for the junk archive, not the status.
    const Run broken = runCli({"--host", "127.0.0.1", "release", "install", "Release1.ZIP"}, port);
    QVERIFY2(broken.err.contains(QStringLiteral("Cannot open the archive")),
             qPrintable(broken.err));

    // A manifest address the server lacks: stderr gets the HTTP layer's line first, then the
    // summary that names the address and the 404.
    const Run noManifest =
        runCli({"release", "fetch"}, 0, m_sim.httpUrl(QStringLiteral("Software/zo/missing.ini")));
    QCOMPARE(noManifest.status, 1);
    QVERIFY2(noManifest.err.startsWith(QStringLiteral("zoftp-cli: Returned http error code 404\n"
                                                      "zoftp-cli: Failed HTTP download: ")),
             qPrintable(noManifest.err));
    QVERIFY2(noManifest.err.endsWith(QStringLiteral("The release manifest could not be fetched "
                                                    "from ") +
                                     m_sim.httpUrl(QStringLiteral("Software/zo/missing.ini")) +
                                     QStringLiteral(": the server answered 404\n")),
             qPrintable(noManifest.err));
}

// The rows exist only on POSIX; elsewhere the test function skips. The expected statuses are 128
// plus the signal number: 130 = 128 + 2 for SIGINT, and 143 = 128 + 15 for SIGTERM.
void TestCli::interruptCancels_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
#ifdef Q_OS_UNIX
    QTest::newRow("Ctrl+C") << int(SIGINT) << 130;
    QTest::newRow("termination request") << int(SIGTERM) << 143;
#endif
}

void TestCli::interruptCancels()
{
#ifndef Q_OS_UNIX
    QSKIP("Ctrl+C reaches a console program as a signal only on POSIX systems");
#else
    QFETCH(int, signal);
    QFETCH(int, status);
    // The transfer stalls after 50000 of the 200000 bytes, so the download cannot finish before
    // the signal arrives.
    zo::test::ZoSim stalling({QStringLiteral("--stall-after"), QStringLiteral("50000")});
    QVERIFY(stalling.put(QStringLiteral("screendumps/big.bmp"), QByteArray(200000, 'x')));
    QVERIFY2(stalling.start(), qPrintable(stalling.error()));
    const QString local = zo::test::testHome() + QStringLiteral("/cli-interrupted");

    QProcess process;
    // startCli, not runCli, so the test can signal the process while it still runs and only then
    // wait for it.
    zo::test::startCli(process,
                       {"--host", "127.0.0.1", "get", "screendumps/", "big.bmp", "--to", local},
                       {stalling.ftpPort(), {}, {}, {}});
    // the signal once the download has begun and stalled
    QVERIFY(zo::test::waitFor([&] { return stalling.countCommands(QStringLiteral("RETR")) > 0; }));
    // Sent to the child's process ID; 0 means the signal was delivered.
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(30000));
    // A normal exit with a shell-style code: the program ends on its own after the signal, rather
    // than being ended by it.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // the shell's status for a signal, once the transfer was cancelled and cleaned up
    QCOMPARE(process.exitCode(), status);
    const QString err = zo::test::outputText(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("zoftp-cli: ABORTED!\n")), qPrintable(err));
    // neither the file nor a part of it is left behind
    QCOMPARE(zo::test::entriesOf(local), QStringList());
#endif
}

void TestCli::releaseFetchFailures_data()
{
    // %1 is the web server's "Software/" address
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<QString>("problem");
    // A manifest with a version but no archive to download.
    QTest::newRow("no archive named") << "[Setup]\nVersion=1.7\n"
                                      << "New software version not found\n";
    // The manifest names release_77.exe, yet the expected failure is for release_77.zip at the
    // same address, so the test expects the program to fetch the .zip of that name.
    QTest::newRow("archive missing on the server")
        << "DownloadFile=%1zo/release_77.exe\n"
        << "Failed HTTP download: %1zo/release_77.zip: the server answered 404\n";
}

void TestCli::releaseFetchFailures()
{
    QFETCH(QString, manifest);
    QFETCH(QString, problem);
    // a manifest of its own for each row, in a folder named after it
    const QString manifestPath = QStringLiteral("Software/") +
                                 QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') +
                                 QStringLiteral("/setup3.ini");
    const QString software = m_sim.httpUrl(QStringLiteral("Software/"));
    // The same address fills in both the manifest and the expected message, so the two match.
    manifest.replace(QStringLiteral("%1"), software);
    problem.replace(QStringLiteral("%1"), software);
    QVERIFY(m_sim.putWeb(manifestPath, manifest.toUtf8()));
    const Run run = runCli({"release", "fetch"}, 0, m_sim.httpUrl(manifestPath));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(problem), qPrintable(run.err));
    // A failed fetch must never also claim success, and must print no archive name on stdout.
    QVERIFY2(!run.err.contains(QStringLiteral("Download Completed")), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // The failed row leaves no archive behind in the local Software folder.
    QVERIFY(!QFileInfo::exists(zo::test::dataDir() + QStringLiteral("Software/release_77.zip")));
}

void TestCli::withoutDocumentsFolder_data()
{
    // The text depends on what the command keeps: release commands name the software releases,
    // device commands name the instrument's files.
    const QString forReleases = QStringLiteral(
        "zoftp-cli: No Documents folder was found to keep the software releases in.\n");
    const QString forDevice = QStringLiteral(
        "zoftp-cli: No Documents folder was found to keep the instrument's files in.\n");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("releases") << QStringList{"releases"} << forReleases;
    QTest::newRow("release fetch") << QStringList{"release", "fetch"} << forReleases;
    QTest::newRow("release install")
        << QStringList{"--host", "127.0.0.1", "release", "install", "release_1.6.zip"}
        << forReleases;
    QTest::newRow("screendumps get")
        << QStringList{"--host", "127.0.0.1", "screendumps", "get"} << forDevice;
    QTest::newRow("config get") << QStringList{"--host", "127.0.0.1", "config", "get"} << forDevice;
    QTest::newRow("config put") << QStringList{"--host", "127.0.0.1", "config", "put"} << forDevice;
}

void TestCli::withoutDocumentsFolder()
{
    ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS();
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // a home without Documents: nothing may land in it, the folder the program started in
    const QString home = zo::test::testHome() + QStringLiteral("/bare-home");
    // Removed first, so nothing left over from an earlier row counts against the check at the end.
    QDir(home).removeRecursively();
    QVERIFY(QDir().mkpath(home));
    // The home also becomes the working folder, so anything written relative to it would show up
    // in the final check.
    const Run run = runCli(arguments, m_sim.ftpPort(), m_sim.manifestUrl(), home);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, message);
    QVERIFY(run.out.isEmpty());
    // Nothing may be made in the home, not even a Documents folder.
    QCOMPARE(zo::test::entriesOf(home), QStringList());
}

void TestCli::progressLineOnATerminal()
{
    // script(1) gives the program a terminal of its own and hands on what it draws there
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("no script(1) here to give the program a terminal");
    // The rate limit slows the transfers enough for progress to be drawn. Three files of 300000
    // bytes make 900000 bytes, which the pattern below expects as "900.0 kB".
    zo::test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("400000")});
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        QVERIFY(sim.put(QStringLiteral("screendumps/") + name, QByteArray(300000, 'd')));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOFTP_PORT"), QString::number(sim.ftpPort()));
    QProcess process;
    process.setProcessEnvironment(environment);
    // script's options: -q quiet, -e return the child's exit code, -f flush output, -c the command
    // to run. The program path is single-quoted because the command passes through a shell.
    // /dev/null takes the typescript file, so the drawn output is read only from stdout.
    process.start(script, {QStringLiteral("-qefc"),
                           QStringLiteral("'%1' --host 127.0.0.1 screendumps get")
                               .arg(QStringLiteral(ZOFTP_CLI_PATH)),
                           QStringLiteral("/dev/null")});
    QVERIFY(process.waitForFinished(60000));
    // Because of -e, this is zoftp-cli's own exit code.
    QCOMPARE(process.exitCode(), 0);
    const QString drawn = QString::fromUtf8(process.readAllStandardOutput());

    // each file's progress, then the whole command's bytes, speed and time left
    static const QRegularExpression line(QStringLiteral(
        R"(Download File \d of 3: \w\.bmp \d+% \| [\d.]+ kB of 900\.0 kB, [\d.]+ kB/s, \d+ s left)"));
    // One matching line is enough, since the terminal output also holds carriage returns and
    // redraws of the line.
    QVERIFY2(line.match(drawn).hasMatch(), qPrintable(drawn));
}

ZO_TEST_MAIN(TestCli, QCoreApplication, false)
#include "TestCli.moc"
