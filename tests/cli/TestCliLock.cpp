// One installer per instrument: two installs started together on one simulated instrument, a
// lock left by an install that was cut off half-way through its swap (a PC that lost its power),
// and "zoftp-cli release repair". The setup folder is compared byte for byte each time.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QtTest>

namespace {

using Run = zo::test::CliRun;
using Folder = QMap<QString, QByteArray>;

const QByteArray kOldA = "old a";
const QByteArray kOldB = "old b";
const QByteArray kUserFile = "the user's settings";

// A release's two files: each made long enough that a throttled upload takes a while.
Folder releaseFiles(const QByteArray& mark)
{
    return {{"a.bin", mark + " a" + QByteArray(60000, 'a')},
            {"b.bin", mark + " b" + QByteArray(60000, 'b')}};
}

Folder setupOf(const zo::test::ZoSim& sim)
{
    Folder files;
    for (const QString& name : sim.filesIn("setup"))
        files[name] = sim.get("setup/" + name);
    return files;
}

Folder withUserFile(Folder files)
{
    files["user1.set"] = kUserFile;
    return files;
}

// The journal an install of release_5.zip left when its PC went away during the swap.
QByteArray plantedJournal(const QString& phase, const QDateTime& updated)
{
    const QByteArray time = updated.toUTC().toString(Qt::ISODate).toUtf8();
    return "zo-install-journal 1\n"
           "phase=" +
           phase.toUtf8() +
           "\nrelease=release_5.zip\ncomputer=PC-GONE\nprogram=zoftp%201.5.0.0\n"
           "owner=4a1c\nbegan=" +
           time + "\nupdated=" + time +
           "\nfile=a.bin/a.bin.zo-new/a.bin/a.bin.zo-old\n"
           "file=b.bin/b.bin.zo-new/b.bin/b.bin.zo-old\nend\n";
}

Run runOn(const zo::test::ZoSim& sim, const QStringList& command)
{
    return zo::test::runCli(QStringList{"--host", "127.0.0.1"} + command,
                            {sim.ftpPort(), {}, {}, {}});
}

QString lastLine(const QString& text)
{
    const QStringList lines = zo::test::linesOf(text);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestCliLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void twoInstallsAtOnce();
    void journalSetAsideIsReadAgain();
    void cutOffInstall_data();
    void cutOffInstall();

private:
    bool plant(const zo::test::ZoSim& sim, const Folder& setup, const QByteArray& journal);
};

void TestCliLock::initTestCase()
{
    for (const QString& release : {QStringLiteral("release_5"), QStringLiteral("release_6")}) {
        QList<zo::test::ZipEntry> entries;
        for (auto [name, content] : releaseFiles(release.toUtf8()).asKeyValueRange())
            entries << zo::test::ZipEntry{name, content};
        QCOMPARE(zo::test::writeZip(zo::test::dataDir() + "Software/" + release + ".zip", entries),
                 QString());
    }
}

bool TestCliLock::plant(const zo::test::ZoSim& sim, const Folder& setup, const QByteArray& journal)
{
    bool planted = sim.put("setup/user1.set", kUserFile);
    for (auto [name, content] : setup.asKeyValueRange())
        planted = sim.put("setup/" + name, content) && planted;
    if (!journal.isEmpty())
        planted = sim.put("zo-install.lock/journal", journal) && planted;
    return planted;
}

void TestCliLock::twoInstallsAtOnce()
{
    // slow enough that the first install still holds the instrument when the second begins
    zo::test::ZoSim sim({"--no-http", "--rate", "100000"});
    QVERIFY(plant(sim, {{"a.bin", kOldA}, {"b.bin", kOldB}}, {}));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    QProcess first;
    QProcess second;
    const zo::test::CliSetting setting{sim.ftpPort(), {}, {}, {}};
    zo::test::startCli(
        first, {"--host", "127.0.0.1", "--json", "release", "install", "release_5.zip"}, setting);
    zo::test::startCli(
        second, {"--host", "127.000.000.001", "--json", "release", "install", "release_6.zip"},
        setting);
    const Run runs[] = {zo::test::finishCli(first), zo::test::finishCli(second)};

    // one installed, the other was refused with the time and the computer of the first
    const int winner = runs[0].status == 0 ? 0 : 1;
    const Run& refused = runs[1 - winner];
    QVERIFY2(runs[winner].status == 0, qPrintable(runs[0].err + runs[1].err));
    QVERIFY2(refused.status == 1, qPrintable(refused.err));
    const QString release = winner == 0 ? "release_5.zip" : "release_6.zip";
    const QString expected = "Nothing was installed: another installation holds the instrument: "
                             "begun \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC on " +
                             QRegularExpression::escape(QSysInfo::machineHostName()) +
                             " \\(zoftp-cli 1\\.5\\.0\\.0\\), installing " +
                             QRegularExpression::escape(release) + "$";
    QVERIFY2(QRegularExpression(expected).match(lastLine(refused.err)).hasMatch(),
             qPrintable(refused.err));
    // the record tells a unit held by another installer from one that failed
    const auto status = [](const Run& run) {
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value("status").toString();
    };
    QCOMPARE(status(runs[winner]), QStringLiteral("ok"));
    QCOMPARE(status(refused), QStringLiteral("refused"));
    QCOMPARE(setupOf(sim), withUserFile(releaseFiles(release.left(9).toUtf8())));
    QVERIFY(!sim.has("zo-install.lock"));
}

void TestCliLock::journalSetAsideIsReadAgain()
{
    // the other installer set its journal aside to replace it just as this one came to read it
    zo::test::ZoSim sim({"--no-http", "--fail-retr-once", "journal"});
    const QDateTime minuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    const Folder old{{"a.bin", kOldA}, {"b.bin", kOldB}};
    QVERIFY(plant(sim, old, plantedJournal("swap", minuteAgo)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    const Run run = runOn(sim, {"release", "install", "release_6.zip"});

    QCOMPARE(run.status, 1);
    QCOMPARE(lastLine(run.err),
             "zoftp-cli: Nothing was installed: another installation holds the instrument: "
             "begun " +
                 minuteAgo.toString("yyyy-MM-dd HH:mm") +
                 " UTC on PC-GONE (zoftp 1.5.0.0), installing release_5.zip");
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 2);
    QCOMPARE(setupOf(sim), withUserFile(old));
}

void TestCliLock::cutOffInstall_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<Folder>("planted");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<Folder>("after");

    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QString origin = "(begun " + hourAgo.toString("yyyy-MM-dd HH:mm") +
                           " UTC on PC-GONE (zoftp 1.5.0.0), installing release_5.zip)";
    const Folder gone = releaseFiles("release_5");
    const Folder old{{"a.bin", kOldA}, {"b.bin", kOldB}};
    // a.bin swapped in, b.bin not yet
    const Folder halfSwapped{{"a.bin", gone["a.bin"]},
                             {"a.bin.zo-old", kOldA},
                             {"b.bin", kOldB},
                             {"b.bin.zo-new", gone["b.bin"]}};
    // every new file named, the old ones still aside
    const Folder swapped{{"a.bin", gone["a.bin"]},
                         {"a.bin.zo-old", kOldA},
                         {"b.bin", gone["b.bin"]},
                         {"b.bin.zo-old", kOldB}};
    const QStringList repair{"release", "repair"};

    QTest::newRow("repair puts a half swap back")
        << repair << halfSwapped << plantedJournal("swap", hourAgo) << 0
        << "zoftp-cli: Repaired the instrument after an installation that was cut off " + origin +
               ": it holds its previous software"
        << old;
    QTest::newRow("repair finishes a complete swap")
        << repair << swapped << plantedJournal("swap", hourAgo) << 0
        << "zoftp-cli: Repaired the instrument after an installation that was cut off " + origin +
               ": it holds release_5.zip"
        << gone;
    // the old copies had begun to go: a name alone holds the new copy
    QTest::newRow("repair finishes the removal of the backups")
        << repair
        << Folder{{"a.bin", gone["a.bin"]}, {"b.bin", gone["b.bin"]}, {"b.bin.zo-old", kOldB}}
        << plantedJournal("finish", hourAgo) << 0
        << "zoftp-cli: Repaired the instrument after an installation that was cut off " + origin +
               ": it holds release_5.zip"
        << gone;
    QTest::newRow("a live install is left alone")
        << repair << halfSwapped
        << plantedJournal("swap", QDateTime::currentDateTimeUtc().addSecs(-60)) << 1
        << "zoftp-cli: another installation holds the instrument: begun " +
               QDateTime::currentDateTimeUtc().addSecs(-60).toString("yyyy-MM-dd HH:mm") +
               " UTC on PC-GONE (zoftp 1.5.0.0), installing release_5.zip"
        << halfSwapped;
    QTest::newRow("nothing to repair")
        << repair << old << QByteArray() << 0
        << "zoftp-cli: No installation holds the instrument 127.0.0.1: nothing to repair" << old;
    // a PC that lost its power mid-swap: the next install, from any PC, makes the unit whole
    QTest::newRow("the next install repairs first")
        << QStringList{"release", "install", "release_6.zip"} << halfSwapped
        << plantedJournal("swap", hourAgo) << 0 << "zoftp-cli: release_6.zip installed on 127.0.0.1"
        << releaseFiles("release_6");
}

void TestCliLock::cutOffInstall()
{
    QFETCH(QStringList, command);
    QFETCH(Folder, planted);
    QFETCH(QByteArray, journal);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(Folder, after);
    zo::test::ZoSim sim({"--no-http"});
    QVERIFY(plant(sim, planted, journal));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    const Run run = runOn(sim, command);

    QCOMPARE(run.status, status);
    QCOMPARE(lastLine(run.err), said);
    QCOMPARE(setupOf(sim), withUserFile(after));
    // the lock goes with the repair, and stays with a live install
    QCOMPARE(sim.has("zo-install.lock"), status != 0);
    if (command.contains("install"))
        QVERIFY2(run.err.contains("zoftp-cli: Repaired the instrument after an installation "
                                  "that was cut off"),
                 qPrintable(run.err));
}

ZO_TEST_MAIN(TestCliLock, QCoreApplication, false)
#include "TestCliLock.moc"
