// zoftp-cli against instruments and web servers that misbehave: what it says on stderr (the
// line the window logs, with its cause), its exit status, and that it ends soon when an
// instrument never says goodbye, Ctrl+C or not.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

using Run = zo::test::CliRun;

// Every run here addresses the local simulator; the port comes from each simulator through the
// CliSetting.
const QStringList kHost = {QStringLiteral("--host"), QStringLiteral("127.0.0.1")};

} // namespace

// Each slot starts a ZoSim set up with the fault it studies, and checks the exact stderr text, the
// exit status, and what is left behind on both sides.
class TestCliFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodbyeNeverAnswered_data();
    void goodbyeNeverAnswered();
    void causesOnStderr_data();
    void causesOnStderr();
    void listingsSayWhy_data();
    void listingsSayWhy();
    void releaseFetchKeepsTheOldArchive();
    void releaseFetchWithoutTemporaryFolder();
};

void TestCliFaults::goodbyeNeverAnswered_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("interruptAfter"); // the command the simulator logs first; empty:
                                                 // no Ctrl+C
    QTest::addColumn<int>("status");
    // No interrupt: even though QUIT is never answered, the listing must end on its own with
    // status 0.
    QTest::newRow("command ends") << QStringList{"list", "reports/*", "--dirs"} << QString() << 0;
    QTest::newRow("Ctrl+C while it waits for the goodbye")
        << QStringList{"list", "reports/*", "--dirs"} << "QUIT" << 130;
    QTest::newRow("Ctrl+C during a transfer")
        << QStringList{"get", "screendumps/", "big.bmp", "--to",
                       zo::test::testHome() + "/cli-goodbye"}
        << "RETR" << 130;
}

void TestCliFaults::goodbyeNeverAnswered()
{
    QFETCH(QStringList, command);
    QFETCH(QString, interruptAfter);
    QFETCH(int, status);
#ifndef Q_OS_UNIX
    // Only the rows that interrupt are skipped, so the first row runs everywhere.
    if (!interruptAfter.isEmpty())
        QSKIP("Ctrl+C reaches a console program as a signal only on POSIX systems");
#endif
    // an instrument that never answers QUIT; its data flows slowly
    zo::test::ZoSim sim(
        {QStringLiteral("--no-quit-reply"), QStringLiteral("--rate"), QStringLiteral("100000")});
    QVERIFY(sim.put(QStringLiteral("reports/2026-12-01_0930/report.txt"), "r"));
    // 4000000 bytes at the limited rate keep the download going when Ctrl+C arrives.
    QVERIFY(sim.put(QStringLiteral("screendumps/big.bmp"), QByteArray(4000000, 'b')));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    QProcess process;
    // The clock starts before the process. For interrupting rows it restarts at the signal, so the
    // limit below measures the time after Ctrl+C.
    QElapsedTimer clock;
    clock.start();
    zo::test::startCli(process, kHost + command, {sim.ftpPort(), {}, {}, {}});
#ifdef Q_OS_UNIX
    if (!interruptAfter.isEmpty()) {
        QVERIFY(zo::test::waitFor([&] { return sim.countCommands(interruptAfter) > 0; }));
        QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
        clock.restart();
    }
#endif
    const Run run = zo::test::finishCli(process);
    // the goodbye has a few seconds of its own, not the minute a silent transfer gets
    QVERIFY2(clock.elapsed() < 12000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.status, status);
    if (!interruptAfter.isEmpty())
        QVERIFY2(run.err.contains(QStringLiteral("ABORTED!\n")), qPrintable(run.err));
    else
        QCOMPARE(run.out, QStringLiteral("2026-12-01_0930\n"));
    // The interrupted download must not leave big.bmp behind; the other rows never write it.
    QVERIFY(!QFileInfo::exists(zo::test::testHome() + "/cli-goodbye/big.bmp"));
}

void TestCliFaults::causesOnStderr_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // A refused login counts like an unreachable instrument, with status 3, and stderr quotes the
    // server's reply.
    QTest::newRow("wrong password")
        << QStringList{"--reject-login"} << QStringList{"list", "reports/*"} << 3
        << "Cannot connect to FTP server 127.0.0.1: login refused: 530 Login incorrect.\n";
    // reached, then lost: a failure, not an unreachable instrument
    QTest::newRow("connection broken off")
        << QStringList{"--drop-after", "1000"}
        << QStringList{"get",       "screendumps/", "big.bmp",
                       "small.bmp", "--to",         zo::test::testHome() + "/cli-causes"}
        << 1
        << "The connection to 127.0.0.1 broke off during the download of screendumps/big.bmp\n"
           "Failed FTP download: screendumps/big.bmp: the connection broke off\n"
           "Failed FTP download: screendumps/small.bmp\n";
    // Only the STOR of top.bin fails, and the message quotes the reply set here.
    QTest::newRow("upload refused")
        << QStringList{"--fail-stor", "top.bin", "--fail-stor-reply", "552 Storage full"}
        << QStringList{"put", "/setup", "top.bin", "--from", zo::test::testHome() + "/cli-causes"}
        << 1 << "Failed FTP upload: /setup/top.bin: 552 Storage full\n";
}

void TestCliFaults::causesOnStderr()
{
    QFETCH(QStringList, fault);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QString, err);
    zo::test::ZoSim sim(fault);
    QVERIFY(sim.put(QStringLiteral("screendumps/big.bmp"), QByteArray(50000, 'b')));
    QVERIFY(sim.put(QStringLiteral("screendumps/small.bmp"), "s"));
    QVERIFY(sim.put(QStringLiteral("setup/top.bin"), "old bitstream"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString local = zo::test::testHome() + "/cli-causes";
    // Cleared, then given only top.bin, so the final check proves that no partial download was
    // left in the folder.
    QDir(local).removeRecursively();
    QVERIFY(zo::test::writeFile(local + "/top.bin", "new bitstream"));

    const Run run = zo::test::runCli(kHost + command, {sim.ftpPort(), {}, {}, {}});
    // every message line starts with the program's name
    QStringList lines = err.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!line.isEmpty())
            line.prepend(QStringLiteral("zoftp-cli: "));
    }
    QCOMPARE(run.err, lines.join(QLatin1Char('\n')));
    QCOMPARE(run.status, status);
    // Holds in every row, including the refused upload: the instrument keeps its old top.bin.
    QCOMPARE(sim.get(QStringLiteral("setup/top.bin")), QByteArray("old bitstream"));
    QCOMPARE(zo::test::entriesOf(local), QStringList{"top.bin"});
}

void TestCliFaults::listingsSayWhy_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error"); // on stderr and in the record's errors
    const QStringList dumps{"big.bmp", "small.bmp"};
    // a server configured to deny machine listings is asked with LIST
    QTest::newRow("MLSD refused with 550")
        << QStringList{"--refuse-mlsd"} << QStringList{"list", "screendumps/*"} << 0 << dumps
        << QString();
    QTest::newRow("MLSD refused, reports") << QStringList{"--refuse-mlsd"} << QStringList{"reports"}
                                           << 0 << QStringList{"2026-12"} << QString();
    // An endless listing is cut off at the stated limit: status 1, no names, and one error.
    QTest::newRow("listing without end")
        << QStringList{"--endless-listing"} << QStringList{"list", "screendumps/*"} << 1
        << QStringList{}
        << "Cannot list screendumps/ on 127.0.0.1: more than 67108864 bytes, the most a listing "
           "may bring";
    // The overlong name is dropped while the two real names still come. Status stays 0, but the
    // skip is reported on stderr and recorded as an error.
    QTest::newRow("name too long")
        << QStringList{"--inject-entry", "screendumps:" + QString(1500, 'x') + ".bmp"}
        << QStringList{"list", "screendumps/*"} << 0 << dumps
        << "Skipped 1 names longer than 1024 bytes in the listing of screendumps/*";
}

void TestCliFaults::listingsSayWhy()
{
    QFETCH(QStringList, fault);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    // HTTP is turned off here; only the FTP side is used.
    zo::test::ZoSim sim(fault << "--no-http");
    QVERIFY(sim.put(QStringLiteral("screendumps/big.bmp"), "b"));
    QVERIFY(sim.put(QStringLiteral("screendumps/small.bmp"), "s"));
    QVERIFY(sim.put(QStringLiteral("reports/2026-12/report.txt"), "r"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    // With --json, stdout holds one JSON object whose "names" and "errors" arrays are read below.
    const Run run =
        zo::test::runCli(kHost + QStringList{"--json"} + command, {sim.ftpPort(), {}, {}, {}});

    QCOMPARE(run.status, status);
    QCOMPARE(run.err, error.isEmpty() ? QString() : "zoftp-cli: " + error + "\n");
    const QJsonObject record = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QStringList listed;
    for (const QJsonValue& name : record.value("names").toArray())
        listed << name.toString();
    listed.sort();
    QCOMPARE(listed, names);
    // When no error is expected, at(0) on the empty array gives an undefined value whose
    // toString() is empty, which compares equal to the empty expected error.
    QCOMPARE(record.value("errors").toArray().size(), error.isEmpty() ? 0 : 1);
    QCOMPARE(record.value("errors").toArray().at(0).toString(), error);
}

void TestCliFaults::releaseFetchKeepsTheOldArchive()
{
    // the web server hands out an HTML page, status 200, for every archive
    zo::test::ZoSim sim(
        {QStringLiteral("--sample"), QStringLiteral("--web-html"), QStringLiteral("*.zip")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString software = zo::test::dataDir() + QStringLiteral("Software/");
    // An older archive under the same name as the one the manifest offers.
    const QByteArray old = "the release as it was fetched last week";
    QVERIFY(zo::test::writeFile(software + "release_1.6.zip", old));
    // Taken before the run, so any temporary or partial file left behind would show up in the
    // comparison.
    const QStringList before = zo::test::entriesOf(software);

    const Run run = zo::test::runCli({"release", "fetch"}, {0, sim.manifestUrl(), {}, {}});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, "zoftp-cli: Failed HTTP download: " +
                          sim.httpUrl(QStringLiteral("Software/zo/release_1.6.zip")) +
                          ": an HTML page, not a zip archive; the release_1.6.zip already there "
                          "was left as it was\n");
    QVERIFY(run.out.isEmpty());
    QCOMPARE(zo::test::readFile(software + "release_1.6.zip"), old);
    QCOMPARE(zo::test::entriesOf(software), before);
}

void TestCliFaults::releaseFetchWithoutTemporaryFolder()
{
    zo::test::ZoSim sim({QStringLiteral("--sample")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString missing = zo::test::testHome() + QStringLiteral("/no/temporary/folder");
    // the program inherits this process's environment
    const zo::test::TemporaryFolderOverride temporary(missing);

    // The fetch must fail before any web request is made, as the log check below confirms.
    const Run run = zo::test::runCli({"release", "fetch"}, {0, sim.manifestUrl(), {}, {}});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, "zoftp-cli: No private work folder could be made in " +
                          QDir::toNativeSeparators(missing) + ": that folder does not exist\n");
    QVERIFY(!sim.log().join('\n').contains(QStringLiteral("HTTP GET")));
    // The program must not make the missing folder itself.
    QVERIFY(!QFileInfo::exists(missing));
}

ZO_TEST_MAIN(TestCliFaults, QCoreApplication, false)
#include "TestCliFaults.moc"
