// The command line's conventions, run as a program against the simulated instrument: usage
// errors told before anything is contacted, the help texts and the manual page, the forms an
// option takes, the limits and modes it sets, and the JSON record of one instrument.

#include "CliRun.h"
#include "ManualPages.h"
#include "TestEnvironment.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

namespace {

using Run = zo::test::CliRun;

// The port fills the first of the four run settings and the other three stay at their defaults.
// optionForms passes a closed port here for its ZOFTP_PORT row, so that row succeeds only if a
// --port on the command line is used instead of it.
Run runCli(const QStringList& arguments, int port = 0)
{
    return zo::test::runCli(arguments, {port, {}, {}, {}});
}

QStringList lines(const QString& text)
{
    return zo::test::linesOf(text);
}

// The one record a --json run printed; fails the test when stdout holds anything else.
QJsonObject onlyRecord(const Run& run)
{
    const QStringList printed = lines(run.out);
    // Zero lines or several lines give an empty object, and the callers' checks then reject it.
    // For example, a record followed by one stray progress line on stdout is not accepted.
    if (printed.size() != 1)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(printed[0].toUtf8(), &error);
    // A parse error gives an empty object. A top-level array instead of an object also gives one,
    // because QJsonDocument::object() is empty for anything that is not an object.
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

// A value that is not an array gives an empty list, and an entry that is not a string becomes an
// empty string. An absent field therefore compares equal to an empty QStringList.
QStringList stringsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts << entry.toString();
    return texts;
}

// The listings are compared as ordered lists, so the CLI must print the report folders in exactly
// this order, one a line.
const QStringList kReportFolders = {"2026-12-10_0800", "2026-12-05_1415", "2026-12-01_0930"};

} // namespace

class TestCliOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void commandHelp_data();
    void commandHelp();
    void commandWordAloneListsItsCommands();
    void manualPageMatchesHelp();
    void optionForms_data();
    void optionForms();
    void passiveMode();
    void stallLimit();
    void connectLimit();
    void quietKeepsErrorsOnly();
    void jsonRecordOfOneInstrument();

private:
    // There is one simulator for every slot, started once in initTestCase and shared. Slots that
    // read its log or contact counts clear the log first, so that earlier slots' traffic is not
    // counted.
    zo::test::ZoSim m_sim{
        {QStringLiteral("--sample"), QStringLiteral("--list-order"), QStringLiteral("reverse")}};
};

void TestCliOptions::initTestCase()
{
    // If the shared simulator fails to start, the whole test case aborts before any slot runs.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

// Each row gives the argument list and the start of the first message expected on stderr.
void TestCliOptions::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    // An empty argument list must still fail as a usage error, not print help.
    QTest::newRow("nothing") << QStringList{} << "no command given";
    QTest::newRow("a command's first word alone")
        << QStringList{"--host", "127.0.0.1", "config"} << "config needs one of these commands:";
    QTest::newRow("unknown command")
        << QStringList{"--host", "127.0.0.1", "fetch"} << "unknown command fetch";
    QTest::newRow("unknown option")
        << QStringList{"--hots", "127.0.0.1", "reports"} << "unknown option --hots";
    QTest::newRow("no host") << QStringList{"reports"} << "reports needs --host ADDRESS";
    QTest::newRow("unknown short option") << QStringList{"-x", "reports"} << "unknown option -x";
    QTest::newRow("host without value")
        << QStringList{"reports", "--host"} << "--host needs a value";
    QTest::newRow("switch given a value")
        << QStringList{"--host", "127.0.0.1", "--json=yes", "reports"} << "--json takes no value";
    // 65536 is one past the largest port the message allows, so the upper bound is exclusive of
    // it.
    QTest::newRow("port out of range")
        << QStringList{"--host", "127.0.0.1", "--port=65536", "reports"}
        << "--port needs a whole number from 1 to 65535, not \"65536\"";
    QTest::newRow("timeout not a number")
        << QStringList{"--host", "127.0.0.1", "--timeout", "soon", "reports"}
        << "--timeout needs a number of seconds above 0";
    QTest::newRow("no connect time")
        << QStringList{"--host", "127.0.0.1", "--connect-timeout=0", "reports"}
        << "--connect-timeout needs a number of seconds above 0";
    // 0 is just below the range of 1 to 64 that the message names.
    QTest::newRow("parallel of none")
        << QStringList{"--hosts", "127.0.0.1", "--parallel", "0", "reports"}
        << "--parallel needs a whole number from 1 to 64, not \"0\"";
    QTest::newRow("one host and several")
        << QStringList{"--host", "127.0.0.1", "--hosts", "127.0.0.2", "reports"}
        << "--host names one instrument";
    // --json needs an instrument, so a command that works locally refuses it instead of ignoring
    // it.
    QTest::newRow("json of a local command")
        << QStringList{"--json", "releases"} << "releases works on no instrument: --json";
    QTest::newRow("several for a local command")
        << QStringList{"--hosts", "127.0.0.1,127.0.0.2", "release", "fetch"}
        << "release fetch works on no instrument: --hosts";
    QTest::newRow("too few") << QStringList{"--host", "127.0.0.1", "get", "screendumps/"}
                             << "wrong number of arguments for get";
    QTest::newRow("too many") << QStringList{"--host", "127.0.0.1", "reports", "x"}
                              << "wrong number of arguments for reports";
    QTest::newRow("unknown standard") << QStringList{"--host", "127.0.0.1", "patterns", "4k"}
                                      << "unknown video standard folder 4k";
    // The address is also used to build a local path (see deviceDirOf), so ".." is refused before
    // any folder is touched.
    QTest::newRow("address leaving the data folder")
        << QStringList{"--host", "..", "config", "get"} << "The address \"..\" cannot be used";
}

void TestCliOptions::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    // The log is cleared so that wasContacted reflects only this run.
    m_sim.clearLog();
    const Run run = runCli(arguments, m_sim.ftpPort());
    // Usage errors exit with 2, apart from 1 for a failed operation and 3 for an unreachable
    // instrument, which are checked further down.
    QCOMPARE(run.status, 2);
    // Only the start is compared, because some messages go on, such as the list of commands after
    // "config needs one of these commands:".
    QVERIFY2(run.err.startsWith(QStringLiteral("zoftp-cli: ") + problem), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // told before any instrument is contacted
    QVERIFY(!m_sim.wasContacted());
}

void TestCliOptions::helpAndVersion()
{
    // No port is given: help must not need an instrument or a working port.
    const Run help = runCli({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith(QStringLiteral("Usage: zoftp-cli")));
    QVERIFY(help.out.contains(QStringLiteral("ZOFTP_PORT")));
    // summaries line up in a column, a long synopsis pushing its own a stop further
    for (const char* line :
         {"\n  list PATTERN [--dirs]        list the entries PATTERN matches (e.g. "
          "\"reports/*\"):\n"
          "                               files, or folders only with --dirs; one name a line\n",
          "\n  get PREFIX NAME... [--to DIR]     download files into DIR (default: here)\n",
          "\n  release install NAME         install a kept release on the instrument\n",
          "\n                               (PALyuv, NTSCyuv, 720yuv, 720rgb, 1035yuv, 1080yuv, "
          "1080rgb)\n",
          "\n  config put                   send ADDRESS/system.cfg back to the instrument\n",
          "\n  --host ADDRESS               the instrument's IP address or host name\n"
          "  --hosts LIST                 several instruments, addresses separated by commas\n",
          "\n  --connect-timeout SECONDS    give up a connection attempt after SECONDS (default "
          "15)\n",
          "\n  -h, --help                   show this text, or a command's after its name\n"
          "  -V, --version                show the program's version\n\n"})
        QVERIFY2(help.out.contains(QLatin1String(line)), line);
    QVERIFY(help.err.isEmpty());
    // The short form must give the very same text, byte for byte.
    QCOMPARE(runCli({QStringLiteral("-h")}).out, help.out);
    for (const char* option : {"--version", "-V"}) {
        const Run version = runCli({QLatin1String(option)});
        QCOMPARE(version.status, 0);
        // Both spellings print only the name and version on stdout, followed by a newline.
        QCOMPARE(version.out, QStringLiteral("zoftp-cli 1.5.0.0\n"));
    }
}

void TestCliOptions::commandHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    // The help of a first word lists only its own commands, without other commands or the option
    // table.
    QTest::newRow("first word of several")
        << QStringList{"screendumps", "--help"}
        << QStringList{"Usage: zoftp-cli [OPTIONS] screendumps COMMAND\n",
                       "\n  screendumps get              fetch every screen dump",
                       "\n  screendumps delete NAME...   delete screen dumps",
                       "\n  screendumps delete-all       delete every screen dump",
                       "on several with --hosts or\n--hosts-file"}
        << QStringList{"reports", "Options"};
    // Here -h comes before the command word. "releases" must not appear even though it starts with
    // "release", so the commands are not picked by prefix.
    QTest::newRow("help first, short")
        << QStringList{"-h", "release"}
        << QStringList{"\n  release fetch                download the latest release",
                       "\n  release install NAME         install a kept release"}
        << QStringList{"releases", "--hosts"};
    // The help of one command shows its own synopsis only, not its neighbours' synopses.
    QTest::newRow("one command")
        << QStringList{"list", "--help"}
        << QStringList{"Usage: zoftp-cli [OPTIONS] list PATTERN [--dirs]\n",
                       "                               files, or folders only with --dirs",
                       "The options: zoftp-cli --help\n"}
        << QStringList{"get PREFIX"};
    QTest::newRow("two-word command")
        << QStringList{"config", "put", "-h"}
        << QStringList{"Usage: zoftp-cli [OPTIONS] config put\n", "send ADDRESS/system.cfg back"}
        << QStringList{"config get"};
}

void TestCliOptions::commandHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    // Every help form exits with 0 and writes nothing to stderr.
    const Run help = runCli(arguments);
    QCOMPARE(help.status, 0);
    QVERIFY(help.err.isEmpty());
    for (const QString& text : shown)
        QVERIFY2(help.out.contains(text), qPrintable(help.out));
    for (const QString& text : notShown)
        QVERIFY2(!help.out.contains(text), qPrintable(help.out));
}

void TestCliOptions::commandWordAloneListsItsCommands()
{
    // No --host is given, yet the complaint is about the missing command. The subcommand check
    // therefore comes before the host check.
    const Run run = runCli({QStringLiteral("screendumps")});
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(lines(run.err),
             (QStringList{"zoftp-cli: screendumps needs one of these commands:",
                          "  screendumps get              fetch every screen dump into "
                          "ADDRESS/ScreenDumps",
                          "  screendumps delete NAME...   delete screen dumps on the instrument",
                          "  screendumps delete-all       delete every screen dump on the "
                          "instrument"}));
}

void TestCliOptions::manualPageMatchesHelp()
{
    const Run help = runCli({QStringLiteral("--help")});
    // The items the usage text offers, as extracted by offeredInUsage. The anchors below show that
    // the extraction reached the text's first command, last option and environment variables.
    const QStringList offered = zo::test::offeredInUsage(help.out);
    // the usage text was read: its first command, its last option, its variables
    for (const char* anchor : {"list PATTERN [--dirs]", "-V, --version", "ZOFTP_MANIFEST_URL"})
        QVERIFY2(offered.contains(QLatin1String(anchor)), qPrintable(offered.join('|')));
    // ZOFTP_SOURCE_DIR has to be defined at build time for the page to be found.
    const QString manual =
        zo::test::manualPageText(QStringLiteral(ZOFTP_SOURCE_DIR "/packaging/linux/zoftp-cli.1"));
    QVERIFY(!manual.isEmpty());
    // Every offered item must appear in the page. Entries in the page that help does not offer are
    // not checked.
    for (const QString& item : offered)
        QVERIFY2(manual.contains(item), qPrintable(item));
}

void TestCliOptions::optionForms_data()
{
    // %1 is the simulator's port; every row lists the report folders
    QTest::addColumn<QStringList>("arguments");
    // When this is true, ZOFTP_PORT points at a closed port and only the --port on the command
    // line can reach the simulator.
    QTest::addColumn<bool>("closedPortInEnvironment");
    QTest::newRow("values apart") << QStringList{"--host", "127.0.0.1", "--port", "%1",
                                                 "list",   "reports/*", "--dirs"}
                                  << false;
    QTest::newRow("values joined")
        << QStringList{"--host=127.0.0.1", "--port=%1", "list", "reports/*", "--dirs"} << false;
    QTest::newRow("options after the command")
        << QStringList{"list", "reports/*", "--dirs", "--port", "%1", "--host=127.0.0.1"} << false;
    QTest::newRow("--port over ZOFTP_PORT")
        << QStringList{"--host", "127.0.0.1", "--port", "%1", "list", "reports/*", "--dirs"}
        << true;
    // A fractional connect timeout such as 2.5 is accepted. --quiet must still leave the listing
    // on stdout.
    QTest::newRow("limits, mode and quiet")
        << QStringList{"--host", "127.0.0.1",   "--port=%1", "--connect-timeout",
                       "2.5",    "--timeout=9", "--passive", "--quiet",
                       "list",   "reports/*",   "--dirs"}
        << false;
    // --dirs comes before "--", and the command and its pattern come after it, where they are read
    // as plain words.
    QTest::newRow("words after --")
        << QStringList{"--host", "127.0.0.1", "--port", "%1", "--dirs", "--", "list", "reports/*"}
        << false;
}

void TestCliOptions::optionForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, closedPortInEnvironment);
    // The simulator's port is known only at run time, so each "%1" is replaced within its string.
    // For example, "--port=%1" becomes "--port=" followed by the number.
    arguments.replaceInStrings(QStringLiteral("%1"), QString::number(m_sim.ftpPort()));
    // Apart from the closed-port row, 0 is passed and the port comes from the arguments alone.
    const Run run = runCli(arguments, closedPortInEnvironment ? zo::test::closedPort() : 0);
    QCOMPARE(run.status, 0);
    // A quiet or passive run prints the same listing as the plain forms do.
    QCOMPARE(lines(run.out), kReportFolders);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

void TestCliOptions::passiveMode()
{
    // The same local folder serves both passes, so the second download lands on the first one's
    // file.
    const QString local = zo::test::testHome() + QStringLiteral("/cli-passive");
    for (const bool passive : {false, true}) {
        // The log is cleared for each pass, so the command counts below cover only that pass.
        m_sim.clearLog();
        QStringList arguments = {"--host", "127.0.0.1", "get", "/", "system.cfg", "--to", local};
        if (passive)
            arguments << QStringLiteral("--passive");
        const Run run = runCli(arguments, m_sim.ftpPort());
        QCOMPARE(run.status, 0);
        QCOMPARE(zo::test::readFile(local + "/system.cfg"), m_sim.get("system.cfg"));
        const int passiveCommands = m_sim.countCommands(QStringLiteral("EPSV")) +
                                    m_sim.countCommands(QStringLiteral("PASV"));
        const int activeCommands = m_sim.countCommands(QStringLiteral("EPRT")) +
                                   m_sim.countCommands(QStringLiteral("PORT"));
        // Passive data connections (EPSV or PASV) must appear only with --passive. Without it the
        // default is active mode (EPRT or PORT).
        QCOMPARE(passiveCommands > 0, passive);
        QCOMPARE(activeCommands > 0, !passive);
    }
}

void TestCliOptions::stallLimit()
{
    zo::test::ZoSim stalling({QStringLiteral("--stall-after"), QStringLiteral("50000")});
    // The file is far larger than the figure given to --stall-after, so the download runs into the
    // stall before it can finish.
    QVERIFY(stalling.put(QStringLiteral("screendumps/big.bmp"), QByteArray(200000, 'x')));
    QVERIFY2(stalling.start(), qPrintable(stalling.error()));
    const QString local = zo::test::testHome() + QStringLiteral("/cli-stalled");
    QElapsedTimer clock;
    clock.start();
    const Run run = runCli(
        {"--host", "127.0.0.1", "--timeout", "1", "get", "screendumps/", "big.bmp", "--to", local},
        stalling.ftpPort());
    // the engine's own limit is a minute; a second's silence ends this one
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    // A transfer that times out exits with 1, as a failed operation, not with 3 as an unreachable
    // instrument.
    QCOMPARE(run.status, 1);
    QVERIFY2(
        run.err.contains(QStringLiteral("zoftp-cli: Failed FTP download: screendumps/big.bmp")),
        qPrintable(run.err));
    // No partial big.bmp is left behind in the target folder.
    QCOMPARE(zo::test::entriesOf(local), QStringList());
}

void TestCliOptions::connectLimit()
{
    // a listener that takes the connection and never greets
    QTcpServer silent;
    // Port 0 lets the system pick a free port. Nothing ever writes to an accepted socket, so the
    // client connects but never receives an FTP greeting.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    clock.start();
    const Run run =
        runCli({"--host", "127.0.0.1", "--connect-timeout", "1", "reports"}, silent.serverPort());
    // the engine's own limit is 15 s
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // Only a non-zero exit is required here, not a particular code.
    QVERIFY(run.status != 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith(QStringLiteral("zoftp-cli: ")), qPrintable(run.err));
}

void TestCliOptions::quietKeepsErrorsOnly()
{
    const int port = m_sim.ftpPort();
    const QString local = zo::test::testHome() + QStringLiteral("/cli-quiet");
    const Run got =
        runCli({"--quiet", "--host", "127.0.0.1", "get", "/", "system.cfg", "--to", local}, port);
    QCOMPARE(got.status, 0);
    // With --quiet a successful download writes nothing to stderr.
    QVERIFY2(got.err.isEmpty(), qPrintable(got.err));
    const Run failed =
        runCli({"--quiet", "--host", "127.0.0.1", "get", "/", "nothere.cfg", "--to", local}, port);
    QCOMPARE(failed.status, 1);
    // Errors survive --quiet in full, including the server's 550 reply text, on a single line.
    QCOMPARE(failed.err,
             QStringLiteral("zoftp-cli: Failed FTP download: /nothere.cfg: 550 /nothere.cfg is not "
                            "retrievable.\n"));
}

void TestCliOptions::jsonRecordOfOneInstrument()
{
    const int port = m_sim.ftpPort();
    // Each run below prefixes these options, so each must print exactly one JSON record.
    const QStringList host = {QStringLiteral("--json"), QStringLiteral("--host"),
                              QStringLiteral("127.0.0.1")};

    const Run listed = runCli(host + QStringList{"list", "reports/*", "--dirs"}, port);
    QCOMPARE(listed.status, 0);
    const QJsonObject folders = onlyRecord(listed);
    QVERIFY2(!folders.isEmpty(), qPrintable(listed.out));
    QCOMPARE(folders.value("host").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(folders.value("command").toString(), QStringLiteral("list"));
    QCOMPARE(folders.value("status").toString(), QStringLiteral("ok"));
    QCOMPARE(folders.value("exit").toInt(), 0);
    QCOMPARE(stringsOf(folders.value("names")), kReportFolders);
    // The whole listing counts as one item, however many names it returns.
    QCOMPARE(folders.value("items").toInt(), 1);
    QCOMPARE(folders.value("failed").toInt(), 0);
    QCOMPARE(folders.value("errors").toArray().size(), 0);
    // The elapsed time is only checked to be a number, because its value varies from run to run.
    QVERIFY(folders.value("seconds").isDouble());

    // The pattern names a folder the simulator lacks, so the run fails with exit 1 and still
    // prints one record.
    const Run missing = runCli(host + QStringList{"list", "missing/*"}, port);
    QCOMPARE(missing.status, 1);
    const QJsonObject noFolder = onlyRecord(missing);
    QCOMPARE(noFolder.value("status").toString(), QStringLiteral("failed"));
    QCOMPARE(stringsOf(noFolder.value("names")), QStringList());
    QCOMPARE(stringsOf(noFolder.value("errors")),
             QStringList{"The instrument has no folder missing/"});
    // messages still reach stderr
    QCOMPARE(missing.err, QStringLiteral("zoftp-cli: The instrument has no folder missing/\n"));

    // config get saves the file under the address's local folder, and the record names that path
    // both as "path" and in "files".
    const Run config = runCli(host + QStringList{"config", "get"}, port);
    QCOMPARE(config.status, 0);
    const QJsonObject fetched = onlyRecord(config);
    const QString localConfig =
        zo::test::deviceDirOf(QStringLiteral("127.0.0.1")) + QStringLiteral("system.cfg");
    QCOMPARE(fetched.value("path").toString(), localConfig);
    QCOMPARE(stringsOf(fetched.value("files")), QStringList{localConfig});
    // toInteger is used because the byte count is compared with the size of the simulator's copy.
    QCOMPARE(fetched.value("bytes").toInteger(), m_sim.get("system.cfg").size());

    // Against a closed port the run cannot connect at all: it exits with 3 and marks the record as
    // unreachable.
    const Run unreachable =
        runCli(host + QStringList{"screendumps", "get"}, zo::test::closedPort());
    QCOMPARE(unreachable.status, 3);
    const QJsonObject gone = onlyRecord(unreachable);
    QCOMPARE(gone.value("status").toString(), QStringLiteral("unreachable"));
    QCOMPARE(gone.value("exit").toInt(), 3);
    const QStringList errors = stringsOf(gone.value("errors"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QStringLiteral("Cannot connect to FTP server 127.0.0.1")),
             qPrintable(errors[0]));
}

ZO_TEST_MAIN(TestCliOptions, QCoreApplication, false)
#include "TestCliOptions.moc"
