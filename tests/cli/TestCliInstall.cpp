// "zoftp-cli release install", run as a program against the simulated instrument: the outcome
// line, the exit status, and the instrument's setup folder byte for byte when the install could
// not happen.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

using Run = zo::test::CliRun;

void startCli(QProcess& process, const QString& host, int port, const QString& release)
{
    zo::test::startCli(process,
                       {QStringLiteral("--host"), host, QStringLiteral("release"),
                        QStringLiteral("install"), release},
                       {port, {}, {}, {}});
}

Run install(int port, const QString& release)
{
    QProcess process;
    startCli(process, QStringLiteral("127.0.0.1"), port, release);
    return zo::test::finishCli(process);
}

using zo::test::linesOf;

QMap<QString, QByteArray> setupOf(const zo::test::ZoSim& sim)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : sim.filesIn(QStringLiteral("setup")))
        files[name] = sim.get(QStringLiteral("setup/") + name);
    return files;
}

} // namespace

class TestCliInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void unreachableInstrument();
    void renamesRefused();
    void interruptedUpload();

private:
    bool putSetup(const zo::test::ZoSim& sim);

    const QString m_software = zo::test::dataDir() + QStringLiteral("Software/");
};

void TestCliInstall::initTestCase()
{
    // noise packs about as programs do; a run of one byte would be refused as a bomb
    QByteArray noise(8192, Qt::Uninitialized);
    for (int at = 0; at < noise.size(); ++at)
        noise[at] = static_cast<char>((at * 2654435761u) >> 13);
    QCOMPARE(zo::test::writeZip(m_software + QStringLiteral("release_3.zip"),
                                {{"bin/zoapp", "new app"},
                                 {"fpga/top.bin", noise, zo::test::ZipEntry::Deflated, 64},
                                 {"readme.txt", "new read me"}}),
             QString());
}

void TestCliInstall::init()
{
    for (const QString& entry : zo::test::entriesOf(zo::test::testHome() + "/tmp")) {
        QVERIFY2(!entry.startsWith(QStringLiteral("CorvaneFtp")), qPrintable(entry));
    }
}

bool TestCliInstall::putSetup(const zo::test::ZoSim& sim)
{
    return sim.put("setup/zoapp", "old app") && sim.put("setup/top.bin", "old bitstream") &&
           sim.put("setup/user1.set", "the user's settings");
}

void TestCliInstall::unreachableInstrument()
{
    const Run run = install(zo::test::closedPort(), QStringLiteral("release_3.zip"));

    QCOMPARE(run.status, 3);
    const QStringList lines = linesOf(run.err);
    QCOMPARE(lines.filter(QStringLiteral("Cannot connect to FTP server 127.0.0.1")).size(), 1);
    QCOMPARE(lines.last(), QStringLiteral("zoftp-cli: The instrument keeps its previous software: "
                                          "the instrument could not be reached"));
    QVERIFY2(!run.err.contains(QStringLiteral("Not deleted")), qPrintable(run.err));
}

void TestCliInstall::renamesRefused()
{
    // the release's temporaries cannot take their names (the journal's copy can)
    zo::test::ZoSim sim({QStringLiteral("--fail-rename"), QStringLiteral("*.zo-new")});
    QVERIFY(putSetup(sim));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const auto before = setupOf(sim);

    const Run run = install(sim.ftpPort(), QStringLiteral("release_3.zip"));

    QCOMPARE(run.status, 1);
    QCOMPARE(linesOf(run.err).last(),
             QStringLiteral("zoftp-cli: The instrument keeps its previous software: "
                            "setup/readme.txt.zo-new could not be renamed to readme.txt"));
    // the temporaries were removed: only real failures are told, none of them a delete
    QVERIFY2(!run.err.contains(QStringLiteral("Not deleted")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("Upload Completed")), qPrintable(run.err));
    QCOMPARE(setupOf(sim), before);
}

void TestCliInstall::interruptedUpload()
{
#ifndef Q_OS_UNIX
    QSKIP("Ctrl+C reaches a console program as a signal only on POSIX systems");
#else
    zo::test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("50000")});
    QVERIFY(putSetup(sim));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const auto before = setupOf(sim);

    QProcess process;
    startCli(process, QStringLiteral("127.0.0.1"), sim.ftpPort(), QStringLiteral("release_3.zip"));
    // Ctrl+C once the large file is on its way
    QVERIFY(zo::test::waitFor([&] {
        return sim.commandArguments(QStringLiteral("STOR"))
            .contains(QStringLiteral("top.bin.zo-new"));
    }));
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
    const Run run = zo::test::finishCli(process);

    // the interrupted program's status, after the clean-up
    QCOMPARE(run.status, 130);
    QVERIFY2(run.err.contains(QStringLiteral("ABORTED!\n")), qPrintable(run.err));
    // a file that was stopped or never began did not fail
    QVERIFY2(!run.err.contains(QStringLiteral("Failed")), qPrintable(run.err));
    QCOMPARE(linesOf(run.err).last(),
             QStringLiteral("zoftp-cli: The instrument keeps its previous software: the "
                            "installation was cancelled"));
    QCOMPARE(setupOf(sim), before);
    // no file of the release was renamed: only the journal's copy, as it recorded the roll-back
    QCOMPARE(sim.commandArguments(QStringLiteral("RNFR")).filter(QStringLiteral(".zo-")),
             QStringList());
#endif
}

ZO_TEST_MAIN(TestCliInstall, QCoreApplication, false)
#include "TestCliInstall.moc"
