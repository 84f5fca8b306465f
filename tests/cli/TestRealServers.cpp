// zoftp-cli against real FTP servers of Debian's (vsftpd and Pure-FTPd), in active and passive
// mode: listings, downloads, screen dumps, reports, the configuration file both ways, a release
// install and deletes, with both disks compared byte for byte afterwards.

#include "CliRun.h"
#include "RealFtpServer.h"
#include "TestEnvironment.h"
#include "ZipArchives.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QtTest>

namespace {

using Run = zo::test::CliRun;
using zo::test::RealFtpServer;

// QMap keeps its keys sorted by QString comparison, so kDumps.keys() puts the upper-case name
// first. Every listing and download below is compared with that order; one-byte and
// multi-thousand-byte contents are both transferred.
const QMap<QString, QByteArray> kDumps = {{"dump_0001.bmp", QByteArray(172854, 'a')},
                                          {"dump_0002.bmp", QByteArray(90000, 'b')},
                                          {"DUMP_0003.BMP", "c"}};
// The distinct "end" tail means that a top.bin cut short, or shifted, fails the byte comparison
// after the release install.
const QByteArray kBitstream = QByteArray(300000, 'z') + "end";

} // namespace

// Registers the server kind so it can be a QTest data column.
Q_DECLARE_METATYPE(RealFtpServer::Kind)

class TestRealServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mainCommands_data();
    void mainCommands();
};

void TestRealServers::initTestCase()
{
    // Builds the release archive once for every row; writeZip gives an empty string when it
    // succeeds. Its entries sit in subfolders, yet after the install the test expects them
    // directly in setup.
    QCOMPARE(
        zo::test::writeZip(
            zo::test::dataDir() + "Software/release_9.zip",
            {{"bin/zoapp", "new app"}, {"fpga/top.bin", kBitstream}, {"readme.txt", "read me"}}),
        QString());
}

void TestRealServers::mainCommands_data()
{
    // Four rows cover each server kind in both active and passive mode.
    QTest::addColumn<RealFtpServer::Kind>("kind");
    QTest::addColumn<bool>("passive");
    QTest::newRow("vsftpd, active") << RealFtpServer::Kind::Vsftpd << false;
    QTest::newRow("vsftpd, passive") << RealFtpServer::Kind::Vsftpd << true;
    QTest::newRow("Pure-FTPd, active") << RealFtpServer::Kind::PureFtpd << false;
    QTest::newRow("Pure-FTPd, passive") << RealFtpServer::Kind::PureFtpd << true;
}

void TestRealServers::mainCommands()
{
    QFETCH(RealFtpServer::Kind, kind);
    QFETCH(bool, passive);
    // Each row starts its own server with files placed before start, so deletes in one row never
    // touch the next.
    RealFtpServer server(kind);
    for (auto [name, content] : kDumps.asKeyValueRange())
        QVERIFY(server.put("screendumps/" + name, content));
    QVERIFY(server.put("reports/2026-12-01_0930/report.txt", "first report"));
    QVERIFY(server.put("reports/2026-12-05_1415/report.txt", "second report"));
    QVERIFY(server.put("setup/zoapp", "old app"));
    QVERIFY(server.put("setup/user1.set", "the user's settings"));
    QVERIFY(server.put("system.cfg", "old configuration"));
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The local copy of this host is removed, so the downloads and config file checked below must
    // come from this row's run.
    QDir(zo::test::deviceDirOf("127.0.0.1")).removeRecursively();
    const QStringList base = {"--host", "127.0.0.1", "--port", QString::number(server.port())};
    // Every command gets the host, the port and, in passive rows, --passive ahead of its own
    // words.
    const auto cli = [&](const QStringList& command) {
        return zo::test::runCli(base + (passive ? QStringList{"--passive"} : QStringList{}) +
                                command);
    };

    Run run = cli({"list", "screendumps/*.bmp"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QStringList listed = zo::test::linesOf(run.out);
    // The order in which the server lists names is not asserted, so the lines are sorted before
    // the comparison.
    listed.sort();
    QCOMPARE(listed, kDumps.keys());

    run = cli({"screendumps", "get"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString dumps = zo::test::dumpsOf("127.0.0.1");
    QCOMPARE(zo::test::entriesOf(dumps), kDumps.keys());
    for (auto [name, content] : kDumps.asKeyValueRange())
        QCOMPARE(zo::test::readFile(dumps + name), content);

    run = cli({"reports"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(zo::test::linesOf(run.out), (QStringList{"2026-12-01_0930", "2026-12-05_1415"}));

    const QString local = zo::test::testHome() + "/real-get/";
    // The target folder is removed first, so the get must create it itself.
    QDir(local).removeRecursively();
    run = cli({"get", "reports/2026-12-05_1415", "report.txt", "--to", local});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(zo::test::readFile(local + "report.txt"), QByteArray("second report"));

    // the configuration file both ways: replaced safely, nothing left beside it
    run = cli({"config", "get"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString config = zo::test::deviceDirOf("127.0.0.1") + "system.cfg";
    QCOMPARE(zo::test::readFile(config), QByteArray("old configuration"));
    QVERIFY(zo::test::writeFile(config, "new configuration"));
    run = cli({"config", "put"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(server.get("system.cfg"), QByteArray("new configuration"));
    // The login folder must hold only system.cfg after the put, with no temporary or backup copy
    // left beside it.
    QCOMPARE(server.filesIn(QString()), QStringList{"system.cfg"});

    run = cli({"release", "install", "release_9.zip"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Files from the archive replace or join what setup held, while user1.set, which the archive
    // lacks, stays.
    QCOMPARE(server.filesIn("setup"), (QStringList{"readme.txt", "top.bin", "user1.set", "zoapp"}));
    QCOMPARE(server.get("setup/zoapp"), QByteArray("new app"));
    QCOMPARE(server.get("setup/top.bin"), kBitstream);
    QCOMPARE(server.get("setup/readme.txt"), QByteArray("read me"));
    QCOMPARE(server.get("setup/user1.set"), QByteArray("the user's settings"));
    // the lock went with it: the login folder holds what it held
    QCOMPARE(server.foldersIn(QString()), (QStringList{"reports", "screendumps", "setup"}));

    run = cli({"screendumps", "delete", "dump_0002.bmp"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    run = cli({"delete", "setup", "readme.txt"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // One delete works by screen dump name and the other by folder and file; each must remove only
    // the file it names.
    QCOMPARE(server.filesIn("screendumps"), (QStringList{"DUMP_0003.BMP", "dump_0001.bmp"}));
    QCOMPARE(server.filesIn("setup"), (QStringList{"top.bin", "user1.set", "zoapp"}));
}

ZO_TEST_MAIN(TestRealServers, QCoreApplication, false)
#include "TestRealServers.moc"
