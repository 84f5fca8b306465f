// zoftp-cli on several instruments at once: simulated instruments on loopback addresses of their
// own, all on one port, and addresses where nothing listens on it. Each instrument's files land
// in its own folder, every line of output carries its address, the records of --json parse, and
// one dead, slow or interrupted unit is told apart from the others.

#include "CliRun.h"
#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>
#include <vector>
#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

using Run = zo::test::CliRun;

// The instruments that answer, and the addresses where nothing listens on their port.
const QStringList kServed = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
// Answers nothing in every test, so each run that names it sees one unit fail to connect while the
// served units work normally.
const QString kSilentAddress = QStringLiteral("127.0.0.6");
// A second dead address, used only where no named unit is reachable at all.
const QString kOtherSilentAddress = QStringLiteral("127.0.0.10");
// instruments that stop sending in the middle of a screen dump
const QStringList kStalling = {"127.0.0.7", "127.0.0.8"};

// Each instrument's screen dumps, named and filled after its address.
QMap<QString, QByteArray> dumpsServedBy(const QString& address)
{
    const QString unit = address.section(QLatin1Char('.'), -1);
    return {
        {QStringLiteral("unit%1_a.bmp").arg(unit), QByteArray(30000 + unit.toInt(), 'a')},
        {QStringLiteral("unit%1_b.bmp").arg(unit),
         (QStringLiteral("dump b of ") + address).toUtf8()},
    };
}

// Every line of stdout as a JSON object.
QList<QJsonObject> recordsOf(const QString& out, QString& problem)
{
    // At the first line that is not a JSON object, the line is reported through problem and the
    // result is empty. Empty output yields no records and leaves problem untouched, so callers
    // pass an empty string and test it afterwards.
    QList<QJsonObject> records;
    for (const QString& line : zo::test::linesOf(out)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            problem = QStringLiteral("not a JSON object: ") + line;
            return {};
        }
        records << document.object();
    }
    return records;
}

// Keys records by their "host" field. A later record with the same host replaces an earlier one,
// and a record without a host is stored under the empty key. Because QMap sorts its keys, callers
// compare keys() against sorted lists.
QMap<QString, QJsonObject> recordsByHost(const QList<QJsonObject>& records)
{
    QMap<QString, QJsonObject> byHost;
    for (const QJsonObject& record : records)
        byHost.insert(record.value("host").toString(), record);
    return byHost;
}

// A value that is not an array gives an empty list, and an entry that is not a string becomes an
// empty string.
QStringList stringsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts << entry.toString();
    return texts;
}

// The summary's row for an address: its words.
QStringList summaryRow(const QString& err, const QString& address)
{
    // Only a line of exactly five space-separated words whose first word is the address counts as
    // a summary row. If no such line exists, the result is an empty list.
    for (const QString& line : zo::test::linesOf(err)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 5 && words[0] == address)
            return words;
    }
    return {};
}

} // namespace

// The simulators are started once in initTestCase and shared by every test. Tests reach them by
// index, so m_sims must keep the start order: indices 0 to 3 are kServed and 4 and 5 are
// kStalling.
class TestCliFleet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void fleetWithOneUnreachable();
    void jsonRecordsFromHostsFile();
    void hostsFromStandardInput();
    void oneInstrumentNamedTwiceInstallsOnce();
    void noneReachable();
    void slowInstrumentKeepsToItsSlot();
    void interruptCancelsEveryInstrument();
    void badListsContactNothing_data();
    void badListsContactNothing();

private:
    // options is taken by value so the port and --no-http can be appended without touching the
    // caller's list.
    bool startSim(const QString& address, QStringList options);
    void checkDumpsFetched(const QString& address);
    QString writeHostsFile(const QString& name, const QByteArray& content);

    // the first simulator picks the port; the others listen on it at their own addresses
    int m_port = 0;
    std::vector<std::unique_ptr<zo::test::ZoSim>> m_sims;
};

bool TestCliFleet::startSim(const QString& address, QStringList options)
{
    // On the first call m_port is still 0, so the simulator picks its own port. Every later
    // simulator is asked for that same port at its own address.
    if (m_port)
        options << QStringLiteral("--ftp-port") << QString::number(m_port);
    // --no-http is appended to options itself, so the contains() check below sees the options as
    // they were actually passed.
    auto sim = std::make_unique<zo::test::ZoSim>(options << QStringLiteral("--no-http"), address);
    const bool stalls = options.contains(QStringLiteral("--stall-after"));
    // A stalling unit serves only one 200000-byte dump. Because it stops after 20000 bytes, that
    // download can never complete.
    if (stalls && !sim->put(QStringLiteral("screendumps/big.bmp"), QByteArray(200000, 'x')))
        return false;
    for (auto [name, content] : dumpsServedBy(address).asKeyValueRange()) {
        // Stalling units skip the per-unit dumps, so checkDumpsFetched applies only to kServed
        // addresses.
        if (!stalls && !sim->put(QStringLiteral("screendumps/") + name, content))
            return false;
    }
    if (!sim->start()) {
        qWarning("%s", qPrintable(sim->error()));
        return false;
    }
    // Reassigned after every start. From the second simulator on, this is the port that simulator
    // was asked to use.
    m_port = sim->ftpPort();
    m_sims.push_back(std::move(sim));
    return true;
}

// QVERIFY2 returns on the first failure, so the simulators after a unit that fails to start are
// never started.
void TestCliFleet::initTestCase()
{
    for (const QString& address : kServed)
        QVERIFY2(startSim(address, {}), qPrintable(address));
    for (const QString& address : kStalling)
        QVERIFY2(startSim(address, {QStringLiteral("--stall-after"), QStringLiteral("20000")}),
                 qPrintable(address));
}

void TestCliFleet::init()
{
    // each test fetches afresh
    QDir(zo::test::dataDir()).removeRecursively();
    // Clearing the logs makes countCommands and wasContacted count only the current test's
    // traffic.
    for (const auto& sim : m_sims)
        sim->clearLog();
}

void TestCliFleet::checkDumpsFetched(const QString& address)
{
    const QMap<QString, QByteArray> served = dumpsServedBy(address);
    const QString folder = zo::test::dumpsOf(address);
    // The folder must hold exactly the served names: nothing extra and no partial files.
    QCOMPARE(zo::test::entriesOf(folder), served.keys());
    for (auto [name, content] : served.asKeyValueRange())
        QCOMPARE(zo::test::readFile(folder + name), content);
}

QString TestCliFleet::writeHostsFile(const QString& name, const QByteArray& content)
{
    // An empty return path signals a failed write, and callers check it with isEmpty().
    const QString path = zo::test::testHome() + QStringLiteral("/") + name;
    return zo::test::writeFile(path, content) ? path : QString();
}

void TestCliFleet::fleetWithOneUnreachable()
{
    // The dead address is placed last. The exit status 1 checked below means that some units
    // succeeded and some did not; noneReachable shows 3 when every unit fails.
    const QStringList addresses = kServed + QStringList{kSilentAddress};
    const Run run = zo::test::runCli(
        {"--hosts", addresses.join(','), "--port", QString::number(m_port), "screendumps", "get"});
    QCOMPARE(run.status, 1);

    // every line carries its unit's address, whole: each reached unit's folder once (the one
    // that could not be reached has no folder to name)
    QStringList expectedOut;
    for (const QString& address : kServed)
        expectedOut << address + QStringLiteral(": ") + zo::test::dumpsOf(address);
    QStringList out = zo::test::linesOf(run.out);
    // Units finish in any order, so the lines are sorted. expectedOut needs no sort because
    // kServed is already in ascending order.
    out.sort();
    QCOMPARE(out, expectedOut);
    const QStringList err = zo::test::linesOf(run.err);
    for (const QString& line : err) {
        // Every stderr line must start with a unit's address, the program's own prefix, or the
        // word "address" at the start of the summary.
        const bool labelled = line.startsWith(QStringLiteral("127.0.0.")) ||
                              line.startsWith(QStringLiteral("zoftp-cli: ")) ||
                              line.startsWith(QStringLiteral("address "));
        QVERIFY2(labelled, qPrintable(line));
    }
    // The connection failure must be reported exactly once for the dead unit and be prefixed with
    // its address.
    QVERIFY2(err.filter(kSilentAddress + QStringLiteral(": Cannot connect to FTP server ") +
                        kSilentAddress)
                     .size() == 1,
             qPrintable(run.err));

    for (const QString& address : kServed) {
        checkDumpsFetched(address);
        // listing, two files
        QCOMPARE(summaryRow(run.err, address).mid(1, 3), (QStringList{"ok", "3", "0"}));
    }
    // The dead unit still gets a summary row.
    QCOMPARE(summaryRow(run.err, kSilentAddress).at(1), QStringLiteral("unreachable"));
    QVERIFY2(run.err.contains(QStringLiteral("zoftp-cli: 5 instruments: 4 ok, 1 unreachable\n")),
             qPrintable(run.err));
    // The unreachable unit must be left without any fetched files.
    QCOMPARE(zo::test::entriesOf(zo::test::dumpsOf(kSilentAddress)), QStringList());
}

void TestCliFleet::jsonRecordsFromHostsFile()
{
    const QString hostsFile =
        writeHostsFile(QStringLiteral("fleet.hosts"), "# the line's units\n"
                                                      "127.0.0.2\n"
                                                      "\n"
                                                      "  127.0.0.3   # bench 3\r\n"
                                                      "127.0.0.4\n"
                                                      "#127.0.0.9\n"
                                                      "127.0.0.6\n"
                                                      "127.0.0.3\n"
                                                      "127.0.0.5");
    QVERIFY(!hostsFile.isEmpty());
    // The port comes from the run setting here rather than from a --port option.
    const Run run = zo::test::runCli(
        {"--json", "--parallel=2", "--hosts-file", hostsFile, "screendumps", "get"},
        {m_port, {}, {}, {}});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("zoftp-cli: 127.0.0.3 is named more than once")),
             qPrintable(run.err));

    QString problem;
    const QList<QJsonObject> records = recordsOf(run.out, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // the repeated entry has a record of its own, and did not run
    QCOMPARE(records.size(), 6);
    // The duplicate's record comes before any unit's record, because the list is checked before
    // anything runs.
    QCOMPARE(records.first().value("status").toString(), QStringLiteral("duplicate"));
    QCOMPARE(records.first().value("host").toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(records.first().value("same_as").toString(), QStringLiteral("127.0.0.3"));
    const QMap<QString, QJsonObject> byHost = recordsByHost(records.mid(1));
    QCOMPARE(byHost.keys(), (kServed + QStringList{kSilentAddress}));

    for (const QString& address : kServed) {
        const QJsonObject record = byHost.value(address);
        QCOMPARE(record.value("status").toString(), QStringLiteral("ok"));
        QCOMPARE(record.value("command").toString(), QStringLiteral("screendumps get"));
        QCOMPARE(record.value("exit").toInt(), 0);
        // Three items, matching the "ok 3 0" summary row in fleetWithOneUnreachable.
        QCOMPARE(record.value("items").toInt(), 3);
        QCOMPARE(record.value("failed").toInt(), 0);
        QCOMPARE(stringsOf(record.value("errors")), QStringList());
        QCOMPARE(record.value("path").toString(), zo::test::dumpsOf(address));
        QStringList expectedFiles;
        qint64 expectedBytes = 0;
        for (auto [name, content] : dumpsServedBy(address).asKeyValueRange()) {
            expectedFiles << zo::test::dumpsOf(address) + name;
            expectedBytes += content.size();
        }
        QStringList files = stringsOf(record.value("files"));
        // The files may be listed in any order; the expected list is already in sorted key order.
        files.sort();
        QCOMPARE(files, expectedFiles);
        QCOMPARE(record.value("bytes").toInteger(), expectedBytes);
        checkDumpsFetched(address);
    }
    const QJsonObject silent = byHost.value(kSilentAddress);
    QCOMPARE(silent.value("status").toString(), QStringLiteral("unreachable"));
    // The unreachable unit's own exit value is 3, the same status noneReachable expects from a run
    // where every unit fails.
    QCOMPARE(silent.value("exit").toInt(), 3);
    QCOMPARE(stringsOf(silent.value("files")), QStringList());
    const QStringList errors = stringsOf(silent.value("errors"));
    // The first error must describe the failed connection and must not carry the address, since
    // the record's host field already holds it.
    QVERIFY2(!errors.isEmpty() && errors[0].startsWith(QStringLiteral("Cannot connect to FTP")),
             qPrintable(errors.join('|')));
    // the repeated address ran once: each of its files was fetched once
    QCOMPARE(m_sims[1]->countCommands(QStringLiteral("RETR")), 2);
}

void TestCliFleet::hostsFromStandardInput()
{
    // "-" reads the list from standard input, which is the fourth field of the run setting.
    const Run run = zo::test::runCli({"--json", "--hosts-file", "-", "list", "screendumps/*"},
                                     {m_port, {}, {}, "127.0.0.4\n127.0.0.5\n"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QString problem;
    const QMap<QString, QJsonObject> byHost = recordsByHost(recordsOf(run.out, problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Exit status 0 and exactly these two hosts: an error-free list run touches no other unit.
    QCOMPARE(byHost.keys(), (QStringList{"127.0.0.4", "127.0.0.5"}));
    for (const QString& address : byHost.keys()) {
        QStringList names = stringsOf(byHost.value(address).value("names"));
        names.sort();
        QCOMPARE(names, dumpsServedBy(address).keys());
    }
}

void TestCliFleet::oneInstrumentNamedTwiceInstallsOnce()
{
    // writeZip returns an empty string on success.
    QCOMPARE(zo::test::writeZip(zo::test::dataDir() + "Software/release_7.zip",
                                {{"top.bin", "new bitstream"}, {"zoapp", "new app"}}),
             QString());
    const Run run =
        zo::test::runCli({"--json", "--hosts", "127.0.0.2,127.000.000.002,0x7f.0.0.2", "--port",
                          QString::number(m_port), "release", "install", "release_7.zip"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(m_sims[0]->commandArguments("STOR").filter(".zo-new"),
             (QStringList{"top.bin.zo-new", "zoapp.zo-new"}));
    QCOMPARE(m_sims[0]->get("setup/top.bin"), QByteArray("new bitstream"));

    QString problem;
    const QList<QJsonObject> records = recordsOf(run.out, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList statuses;
    for (const QJsonObject& record : records)
        statuses << record.value("host").toString() + ' ' + record.value("status").toString() +
                        ' ' + record.value("same_as").toString();
    statuses.sort();
    QCOMPARE(statuses, (QStringList{"0x7f.0.0.2 duplicate 127.0.0.2", "127.0.0.2 ok ",
                                    "127.000.000.002 duplicate 127.0.0.2"}));
    // A duplicate's summary row shows zero items, zero failures and 0.00.
    QCOMPARE(summaryRow(run.err, "127.000.000.002").mid(1),
             (QStringList{"duplicate", "0", "0", "0.00"}));
    QVERIFY2(run.err.contains("zoftp-cli: 127.000.000.002 is the instrument 127.0.0.2 named "
                              "before; its command runs once\n"),
             qPrintable(run.err));
    // Only distinct instruments are counted; the duplicates are tallied separately.
    QVERIFY2(run.err.contains("zoftp-cli: 1 instruments: 1 ok, 2 duplicate\n"),
             qPrintable(run.err));
}

void TestCliFleet::noneReachable()
{
    const Run run = zo::test::runCli({"--hosts", kSilentAddress + "," + kOtherSilentAddress,
                                      "--port", QString::number(m_port), "reports"});
    // Status 3 when no named unit answers, compared with 1 when only some fail; no unit's output
    // reaches stdout.
    QCOMPARE(run.status, 3);
    QVERIFY(run.out.isEmpty());
    for (const QString& address : {kSilentAddress, kOtherSilentAddress})
        QCOMPARE(summaryRow(run.err, address).at(1), QStringLiteral("unreachable"));
}

void TestCliFleet::slowInstrumentKeepsToItsSlot()
{
    // two slots: the stalled unit holds one until its stall limit; the others pass by in the other
    const Run run = zo::test::runCli({"--json", "--parallel", "2", "--timeout", "4", "--hosts",
                                      kStalling[0] + ",127.0.0.2,127.0.0.3", "screendumps", "get"},
                                     {m_port, {}, {}, {}});
    QCOMPARE(run.status, 1);
    QString problem;
    const QList<QJsonObject> records = recordsOf(run.out, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList order;
    for (const QJsonObject& record : records)
        order << record.value("host").toString() + QLatin1Char('=') +
                     record.value("status").toString();
    // records come as units end
    const QStringList expected = {"127.0.0.2=ok", "127.0.0.3=ok", kStalling[0] + "=failed"};
    // An exact comparison, because records are written as units end. The stalled unit's failed
    // record must therefore come last, after both others.
    QVERIFY2(order == expected, qPrintable(run.out));
    checkDumpsFetched(QStringLiteral("127.0.0.2"));
    checkDumpsFetched(QStringLiteral("127.0.0.3"));
    // The failed download must leave no partial file behind.
    QCOMPARE(zo::test::entriesOf(zo::test::dumpsOf(kStalling[0])), QStringList());
}

void TestCliFleet::interruptCancelsEveryInstrument()
{
#ifndef Q_OS_UNIX
    QSKIP("Ctrl+C reaches a console program as a signal only on POSIX systems");
#else
    QProcess process;
    zo::test::startCli(process,
                       {"--json", "--parallel", "2", "--hosts", kStalling.join(',') + ",127.0.0.2",
                        "screendumps", "get"},
                       {m_port, {}, {}, {}});
    // Ctrl+C once both stalled units are in the middle of a download
    QVERIFY(zo::test::waitFor([&] {
        // m_sims[4] and m_sims[5] are the kStalling units. Waiting for a RETR on both means that
        // both are mid-download.
        return m_sims[4]->countCommands(QStringLiteral("RETR")) > 0 &&
               m_sims[5]->countCommands(QStringLiteral("RETR")) > 0;
    }));
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
    const Run run = zo::test::finishCli(process);
    // 130 is 128 plus SIGINT's number, the usual shell status for a program stopped by Ctrl+C.
    QCOMPARE(run.status, 130);

    QString problem;
    const QMap<QString, QJsonObject> byHost = recordsByHost(recordsOf(run.out, problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The waiting unit also gets a cancelled record, even though it never ran.
    QCOMPARE(byHost.keys(), (QStringList{"127.0.0.2", kStalling[0], kStalling[1]}));
    for (const QJsonObject& record : byHost) {
        QCOMPARE(record.value("status").toString(), QStringLiteral("cancelled"));
        QCOMPARE(record.value("exit").toInt(), 130);
    }
    for (const QString& address : kStalling) {
        QVERIFY2(run.err.contains(address + QStringLiteral(": ABORTED!\n")), qPrintable(run.err));
        // the cancelled download left neither the file nor a part of it
        QCOMPARE(zo::test::entriesOf(zo::test::dumpsOf(address)), QStringList());
    }
    // the unit still waiting for a slot was never contacted
    QVERIFY(!m_sims[0]->wasContacted());
#endif
}

void TestCliFleet::badListsContactNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("hostsFile"); // written to %1 when given
    QTest::addColumn<QString>("problem");
    // "%1" is replaced by the scratch file's path. Appending "-missing" names a file that is never
    // written, so the read must fail.
    QTest::newRow("missing file") << QStringList{"--hosts-file", "%1-missing"} << QByteArray()
                                  << "cannot read %1-missing: ";
    QTest::newRow("two on a line")
        << QStringList{"--hosts-file", "%1"} << QByteArray("127.0.0.2\n127.0.0.3 127.0.0.4\n")
        << "%1, line 2: \"127.0.0.3 127.0.0.4\" is not one instrument";
    // The escape byte must appear escaped in the message instead of being written raw to the
    // terminal.
    QTest::newRow("control character")
        << QStringList{"--hosts-file", "%1"} << QByteArray("127.0.0.2\n\x1b[2J\n")
        << "%1, line 2: \"\\x1b[2J\" is not one instrument address";
    QTest::newRow("comments only") << QStringList{"--hosts-file", "%1"}
                                   << QByteArray("# 127.0.0.2\n\n") << "%1 names no instrument";
    // " , " splits into blank entries only, so the list names nothing.
    QTest::newRow("empty list") << QStringList{"--hosts", " , "} << QByteArray()
                                << "--hosts names no instrument";
    QTest::newRow("list with a space")
        << QStringList{"--hosts", "127.0.0.2,127.0.0.3 127.0.0.4"} << QByteArray()
        << "--hosts: \"127.0.0.3 127.0.0.4\" is not one instrument address";
}

void TestCliFleet::badListsContactNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, hostsFile);
    QFETCH(QString, problem);
    const QString path = zo::test::testHome() + QStringLiteral("/bad.hosts");
    // Removes the file left by an earlier row. A row with no file content then really has no file
    // at that path.
    QFile::remove(path);
    if (!hostsFile.isEmpty())
        QVERIFY(zo::test::writeFile(path, hostsFile));
    // Substitutes the real scratch path into both the arguments and the expected message.
    arguments.replaceInStrings(QStringLiteral("%1"), path);
    problem.replace(QStringLiteral("%1"), path);
    // a good address first: nothing runs until the whole list is read
    const Run run = zo::test::runCli(arguments + QStringList{"--hosts", "127.0.0.2", "reports"},
                                     {m_port, {}, {}, {}});
    // Status 2 marks a bad list, distinct from 1 and 3, which come from units that ran or failed
    // to connect.
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith(QStringLiteral("zoftp-cli: ") + problem), qPrintable(run.err));
    // All six simulators are checked: no unit may be contacted once the list is rejected.
    for (const auto& sim : m_sims)
        QVERIFY(!sim->wasContacted());
}

ZO_TEST_MAIN(TestCliFleet, QCoreApplication, false)
#include "TestCliFleet.moc"
