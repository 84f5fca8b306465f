// What zoftp-cli writes for a person or a script to read: names from the instrument never reach
// the terminal raw, and it keeps no log file of its own (its messages are on stderr).

#include "TestEnvironment.h"
#include "ZoSim.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace {

// Runs zoftp-cli against an instrument's port; gives its stderr as bytes, as a terminal gets it.
QByteArray stderrOf(const QStringList& arguments, int port)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZOFTP_PORT"), QString::number(port));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZOFTP_CLI_PATH), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return "zoftp-cli did not finish";
    }
    return zo::test::withUnixLineEnds(process.readAllStandardError());
}

} // namespace

class TestCliShownText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void hostileNamesAreEscaped();
    void noLogFile();
};

void TestCliShownText::init()
{
    zo::test::forgetEarlierTests();
}

void TestCliShownText::hostileNamesAreEscaped()
{
    const QString hostile = QStringLiteral("evil\x1b[2J\x1b]0;owned\x07\x9b"
                                           "31m.bmp");
    zo::test::ZoSim sim({QStringLiteral("--inject-entry"), QStringLiteral("screendumps:") + hostile,
                         QStringLiteral("--no-http")});
    QVERIFY(sim.put("screendumps/fine.bmp", "a screen dump"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));

    const QByteArray err = stderrOf({"--host", "127.0.0.1", "screendumps", "get"}, sim.ftpPort());
    QVERIFY2(err.contains("evil\\x1b[2J\\x1b]0;owned\\x07\\x9b31m.bmp"), err.constData());
    for (const char control : {'\x1b', '\x07'})
        QVERIFY2(!err.contains(control), err.constData());
    // the 8-bit CSI, as UTF-8
    QVERIFY(!err.contains("\xc2\x9b"));
}

void TestCliShownText::noLogFile()
{
    const QByteArray err =
        stderrOf({"--host", "127.0.0.1", "screendumps", "get"}, zo::test::closedPort());
    QVERIFY2(err.contains("Cannot connect to FTP server 127.0.0.1"), err.constData());
    QVERIFY(!QFileInfo::exists(zo::test::dataDir() + QStringLiteral("zoftp.log")));
}

ZO_TEST_MAIN(TestCliShownText, QCoreApplication, false)
#include "TestCliShownText.moc"
