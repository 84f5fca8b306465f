// The transfer engine against instruments and web servers that misbehave: they refuse the
// connection, never greet, refuse the login or a command, send more than they announced, drip,
// never answer QUIT; and against handlers that throw. Every failure says why, every bound holds,
// every batch ends.

#include "TestEnvironment.h"
#include "TransferRig.h"
#include "ZoSim.h"
#include "core/device/DeviceBatches.h"
#include "core/engine/CurlRequest.h"
#include "core/engine/TWebCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using namespace zo;
using namespace zo::test::transfer;

namespace {

// Catches what a handler throws, as the window's application object does, and counts it.
class CatchingApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;
    // Each event is delivered inside a try block. A std::exception thrown by a slot or handler is
    // counted in caught, and the event is reported as not handled. The exception does not
    // propagate past notify. Exceptions that do not derive from std::exception are not caught
    // here.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const std::exception&) {
            ++caught;
        }
        // Reached only after a caught exception. Returning false tells the caller the event went
        // unhandled.
        return false;
    }
    // One counter is shared by every instance and every data row. throwingHandlerEndsTheBatch sets
    // it to 0 before each run, so counts from earlier rows do not add up.
    static inline int caught = 0;
};

// Keeps the simulator log lines whose third space-separated field, at index 2 counting from zero,
// equals word. For a line "a b ENDLESS 4096" and word ENDLESS, the line is kept. The lines keep
// the log's order.
QStringList eventLines(const test::ZoSim& sim, const QString& word)
{
    QStringList found;
    for (const QString& line : sim.log()) {
        if (line.section(QLatin1Char(' '), 2, 2) == word)
            found << line;
    }
    return found;
}

TWebCopyItem& addDeviceItem(TWebCopy& webCopy, int port)
{
    TWebCopyItem& item = webCopy.Items.Add();
    item.FTPHost = QStringLiteral("127.0.0.1");
    item.FTPUserID = QStringLiteral("zouser");
    item.FTPPassword = QStringLiteral("quillmont");
    item.FTPPort = port;
    return item;
}

} // namespace

class TestTransferFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionFailureCauses_data();
    void sessionFailureCauses();
    void refusedCommandsGiveTheirReply();
    void refusedOptionFailsTheRequest();
    void localFileFailureSaysWhy();
    void endlessDownloadStops_data();
    void endlessDownloadStops();
    void goodbyeIsBounded();
    void throwingHandlerEndsTheBatch_data();
    void throwingHandlerEndsTheBatch();
    void passiveModeGoesToTheInstrument();
    void httpDeadline();
    void httpSizeLimit_data();
    void httpSizeLimit();
};

// Each row pairs a simulator fault with the exact cause text the engine must report. An empty
// fault list means the simulator is never started, so the rig is aimed at a port where nothing
// listens.
void TestTransferFaults::sessionFailureCauses_data()
{
    QTest::addColumn<QStringList>("fault"); // empty: nothing listens at all
    QTest::addColumn<QString>("cause");
    QTest::newRow("closed port") << QStringList{} << "connection refused";
    QTest::newRow("instrument that never greets")
        << QStringList{"--no-greeting"} << "no answer within 1.5 s";
    QTest::newRow("wrong password")
        << QStringList{"--reject-login"} << "login refused: 530 Login incorrect.";
}

void TestTransferFaults::sessionFailureCauses()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, cause);
    test::ZoSim sim(fault);
    QVERIFY(sim.put("screendumps/a.bmp", "a"));
    // Only a simulator with a fault is started. In the closed-port row the file is put, but
    // nothing serves it.
    if (!fault.isEmpty())
        QVERIFY2(sim.start(), qPrintable(sim.error()));
    // closedPort() gives a port with no listener, which yields the "connection refused" cause. The
    // other rows talk to the simulator.
    Rig rig(fault.isEmpty() ? test::closedPort() : sim.ftpPort());
    // This 1.5 s connect bound is the value the "never greets" row expects to see in its cause
    // text, written as "1.5 s".
    rig.webCopy.setConnectTimeoutMs(1500);
    const QString local = freshFolder(QStringLiteral("causes"));

    QStringList names;
    // A listing that cannot connect ends Unreachable and logs exactly one connect line, with no
    // line of its own.
    QCOMPARE(rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*"), names, false).end(),
             BatchEnd::Unreachable);
    QCOMPARE(rig.host.errorLog, QStringList{"Cannot connect to FTP server 127.0.0.1: " + cause});

    // Cleared so that the next comparison sees only the lines of the transfer batch.
    rig.host.errorLog.clear();
    const BatchResult result = rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"),
                                                         {"a.bmp", "b.bmp"}, false);
    QCOMPARE(result.end(), BatchEnd::Unreachable);
    QCOMPARE(result.failureCause, cause);
    // Only a.bmp, the item that tried to connect, carries the cause. b.bmp is failed without being
    // tried, so its line has no cause.
    QCOMPARE(rig.host.errorLog, (QStringList{"Cannot connect to FTP server 127.0.0.1: " + cause,
                                             "Failed FTP download: screendumps/a.bmp: " + cause,
                                             "Failed FTP download: screendumps/b.bmp"}));
    // The failed batch leaves nothing in local: no partial file and no temporary file.
    QVERIFY(leftovers(local, {}).isEmpty());
}

void TestTransferFaults::refusedCommandsGiveTheirReply()
{
    // Every STOR whose name matches top.bin* is answered with "552 Storage full" instead of being
    // stored. readme.txt does not match, so its upload goes through.
    test::ZoSim sim({QStringLiteral("--fail-stor"), QStringLiteral("top.bin*"),
                     QStringLiteral("--fail-stor-reply"), QStringLiteral("552 Storage full")});
    QVERIFY(sim.put("setup/top.bin", "old bitstream"));
    QVERIFY(sim.put("setup/user1.set", "the user's settings"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("refused"));
    QVERIFY(test::writeFile(local + QStringLiteral("top.bin"), "new bitstream"));
    QVERIFY(test::writeFile(local + QStringLiteral("readme.txt"), "read me"));
    // A snapshot of the folder before the replace, so the check below can show that exactly one
    // file was added.
    const QStringList before = sim.filesIn(QStringLiteral("setup"));

    const BatchResult sent = rig.batches.ReplaceRemoteFiles(local, QStringLiteral("\\setup\\"),
                                                            {"top.bin", "readme.txt"});
    // Only top.bin fails. failureCause holds the instrument's reply word for word, with its code.
    QCOMPARE(sent.failed, 1);
    QCOMPARE(sent.failureCause, QStringLiteral("552 Storage full"));
    // the line names the file on the instrument and the instrument's own reply; the local copy
    // it was sent from is nobody's business
    QCOMPARE(rig.host.errorLog, QStringList{"Failed FTP upload: /setup/top.bin: 552 Storage full"});
    QVERIFY(!rig.host.errorLog.join('\n').contains(local));
    // The expected listing is the old files plus readme.txt. It is sorted before comparing because
    // filesIn is compared against a sorted list.
    QStringList after = before + QStringList{"readme.txt"};
    after.sort();
    QCOMPARE(sim.filesIn(QStringLiteral("setup")), after);
    // The refused replace leaves the original top.bin with its old content. It is neither
    // truncated nor removed.
    QCOMPARE(sim.get("setup/top.bin"), QByteArray("old bitstream"));
    QCOMPARE(sim.get("setup/readme.txt"), QByteArray("read me"));

    rig.host.errorLog.clear();
    // A RETR of a file the instrument does not hold fails only that item. Only the reply code 550
    // is fixed in the log line, because the text after it is the server's own.
    QCOMPARE(
        rig.batches.TransferFiles(local, QStringLiteral("setup\\"), {"gone.bin"}, false).failed, 1);
    QCOMPARE(rig.host.errorLog.size(), 1);
    QVERIFY2(rig.host.errorLog.first().startsWith("Failed FTP download: setup/gone.bin: 550 "),
             qPrintable(rig.host.errorLog.first()));
}

void TestTransferFaults::refusedOptionFailsTheRequest()
{
    // an option libcurl refuses (here a negative reply limit) is not left out: the request is
    // not made, and fails with which option and why
    test::ZoSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    // session is built once and used for two requests. The second request shows that a refusal on
    // the first does not carry over.
    CurlTransfer session({});
    ItemJob job;
    job.protocol = wpFtpDelete;
    job.host = QStringLiteral("127.0.0.1");
    job.port = sim.ftpPort();
    job.user = QStringLiteral("zouser");
    job.password = QStringLiteral("quillmont");
    CurlRequest request;
    // prepare sets up request.curl for the job. The options set afterwards on the same handle are
    // the ones the engine would add for a delete.
    session.prepare(request, job);
    // The refusal is kept with the request. Later options that libcurl accepts do not clear it.
    // perform then returns the refusal's code, and reportFtpFailure names the first refused
    // option.
    setOption(request.curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, -1L);
    // an option taken afterwards changes nothing of that
    setOption(request.curl, CURLOPT_URL, ftpUrl(job, QStringLiteral("/")).constData());
    setOption(request.curl, CURLOPT_NOBODY, 1L);

    // The result is compared as int because perform returns int. CURLE_BAD_FUNCTION_ARGUMENT is
    // libcurl's code for an option value it rejects.
    QCOMPARE(session.perform(request), int(CURLE_BAD_FUNCTION_ARGUMENT));
    QCOMPARE(session.reportFtpFailure(request, job, QStringLiteral("deleting")),
             QStringLiteral("libcurl refused its option CURLOPT_SERVER_RESPONSE_TIMEOUT: a "
                            "libcurl function was given a bad argument"));
    // The request was never made, so the simulator saw no connection at all.
    QVERIFY(!sim.wasContacted());

    // the next request of the session is set up afresh
    CurlRequest next;
    // A new CurlRequest prepared on the same session starts without the earlier refusal. The same
    // job and the same options then succeed.
    session.prepare(next, job);
    setOption(next.curl, CURLOPT_URL, ftpUrl(job, QStringLiteral("/")).constData());
    setOption(next.curl, CURLOPT_NOBODY, 1L);
    QCOMPARE(session.perform(next), int(CURLE_OK));
    QVERIFY(sim.wasContacted());
}

void TestTransferFaults::localFileFailureSaysWhy()
{
    test::ZoSim sim;
    QVERIFY(sim.put("screendumps/a.bmp", "a"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    // the folder the file should go to is a file
    const QString blocked = freshFolder(QStringLiteral("blocked")) + QStringLiteral("folder");
    QVERIFY(test::writeFile(blocked, "a file, not a folder"));

    QCOMPARE(rig.batches
                 .TransferFiles(blocked + QStringLiteral("/"), QStringLiteral("screendumps\\"),
                                {"a.bmp"}, false)
                 .failed,
             1);
    // Two lines are expected. The first is the create failure with the system's reason. The second
    // is the item's failure with that reason in parentheses. The reason's wording depends on the
    // platform, so only the prefixes are compared.
    QCOMPARE(rig.host.errorLog.size(), 2);
    QVERIFY2(rig.host.errorLog[0].startsWith("Cannot create target file " + blocked + "/a.bmp: "),
             qPrintable(rig.host.errorLog[0]));
    QVERIFY2(rig.host.errorLog[1].startsWith(
                 "Failed FTP download: screendumps/a.bmp: the local file could not be written ("),
             qPrintable(rig.host.errorLog[1]));
    // The file standing where the folder should be keeps its content. The failed download did not
    // touch it.
    QCOMPARE(test::readFile(blocked), QByteArray("a file, not a folder"));
}

void TestTransferFaults::endlessDownloadStops_data()
{
    // listed decides whether TransferFiles receives the listing's sizes. bound is the phrase the
    // messages must use for the limit that stopped the download: the listing's size, or the size
    // the instrument reports.
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("bound");
    QTest::newRow("size from the listing") << true << "the 5000 bytes its listing showed";
    QTest::newRow("size from the instrument")
        << false << "the 5000 bytes it gave as the file's size";
}

void TestTransferFaults::endlessDownloadStops()
{
    QFETCH(bool, listed);
    QFETCH(QString, bound);
    // zeros without end after the file's 5000 bytes, whatever SIZE and the listing say
    test::ZoSim sim({QStringLiteral("--endless-retr")});
    QVERIFY(sim.put("screendumps/dump.bmp", pattern(5000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("endless"));
    QVERIFY(test::writeFile(local + QStringLiteral("kept.bmp"), "unrelated"));
    QStringList names;
    QList<qint64> sizes;
    QVERIFY(rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), names, false, &sizes)
                .succeeded());
    // The listing reports the true 5000 bytes, even though RETR will keep sending past them.
    QCOMPARE(sizes, QList<qint64>{5000});

    // An empty size list makes the engine take its bound from the size the instrument gives,
    // instead of from the listing. The message wording shows which bound was used.
    const BatchResult result = rig.batches.TransferFiles(
        local, QStringLiteral("screendumps\\"), names, false, listed ? sizes : QList<qint64>{});
    QCOMPARE(result.failed, 1);
    // Stopping an oversized download fails that item. It does not count as losing contact with the
    // instrument.
    QVERIFY(result.end() != BatchEnd::LostContact);
    // Only the unrelated kept.bmp remains. The partly written dump.bmp was removed.
    QCOMPARE(leftovers(local, {"kept.bmp"}), QStringList{});
    QCOMPARE(rig.host.errorLog,
             (QStringList{"Stopped the download of screendumps/dump.bmp: the instrument 127.0.0.1 "
                          "sent more than " +
                              bound + "; no file was kept",
                          "Failed FTP download: screendumps/dump.bmp: more than " + bound}));
    // the program hung up at once: what the instrument managed to push meanwhile is what the
    // connection buffers hold, not gigabytes
    QVERIFY(test::waitFor([&] { return !eventLines(sim, QStringLiteral("ENDLESS")).isEmpty(); }));
    // section(' ', 3) takes everything from the fourth space-separated field onward. toLongLong
    // turns it into the byte count.
    const qint64 sent =
        eventLines(sim, QStringLiteral("ENDLESS")).first().section(' ', 3).toLongLong();
    // 64 * 1024 * 1024 = 67108864 bytes. That is far above 5000 bytes plus what socket buffers
    // hold, and an endless stream read on and on would pass it.
    QVERIFY2(sent < 64 * 1024 * 1024, qPrintable(QString::number(sent)));
}

void TestTransferFaults::goodbyeIsBounded()
{
    // an instrument that never answers QUIT, and keeps the connection open
    test::ZoSim sim({QStringLiteral("--no-quit-reply")});
    QVERIFY(sim.put("reports/2026-12-01_0930/report.txt", "r"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    // The default stall timeout is 60000 ms. The 15 s bound below can only hold if the wait for
    // QUIT is shorter than this.
    QCOMPARE(rig.webCopy.stallTimeoutMs(), 60000);
    QElapsedTimer clock;
    clock.start();

    QStringList names;
    // true asks for folders, so the dated folder is listed and report.txt inside it is not.
    QVERIFY(rig.batches.ListRemoteFiles(QStringLiteral("reports/*"), names, true).succeeded());
    QCOMPARE(names, QStringList{"2026-12-01_0930"});
    // the goodbye was said and waited for, briefly: not the minute a silent transfer gets
    QCOMPARE(sim.countCommands(QStringLiteral("QUIT")), 1);
    // 15 s is well under the 60 s stall timeout. A goodbye waited on as long as a silent transfer
    // would exceed it.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    // An unanswered QUIT after a successful listing produces no error line.
    QVERIFY(rig.host.errorLog.isEmpty());
}

void TestTransferFaults::throwingHandlerEndsTheBatch_data()
{
    // event selects the signal whose handler throws. fetched is the exact list of RETR arguments
    // the simulator must have seen.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("fetched");
    // the batch stops where the worker waits for the end of an item to be taken
    QTest::newRow("file done") << "done" << QStringList{"a.bmp"};
    // The row deletes instead. The first refusal throws, so no file is deleted and none is
    // fetched.
    QTest::newRow("delete refused") << "refused" << QStringList{};
    // an item's start is only announced: the batch goes on
    QTest::newRow("file start") << "start" << QStringList{"a.bmp", "b.bmp"};
}

void TestTransferFaults::throwingHandlerEndsTheBatch()
{
    QFETCH(QString, event);
    QFETCH(QStringList, fetched);
    test::ZoSim sim;
    QVERIFY(sim.put("screendumps/a.bmp", pattern(1000)));
    QVERIFY(sim.put("screendumps/b.bmp", pattern(1000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString local = freshFolder(QStringLiteral("throwing"));
    // Allocated on the heap so the watchdog can delete it. alive becomes null if it is deleted.
    auto* webCopy = new TWebCopy;
    const QPointer<TWebCopy> alive(webCopy);
    // The three names are missing1.bmp, a.bmp and b.bmp. In the download rows missing1.bmp is
    // inactive, so a.bmp is fetched first. In the delete row all three are active, and
    // missing1.bmp, which the simulator does not hold, is refused first.
    for (const char* name : {"missing1.bmp", "a.bmp", "b.bmp"}) {
        TWebCopyItem& item = addDeviceItem(*webCopy, sim.ftpPort());
        const bool remove = event == QLatin1String("refused");
        item.Protocol = remove ? wpFtpDelete : wpFtp;
        // A delete item takes the bare name, with the remote folder in TargetDir. A download item
        // takes the remote path and the local folder.
        item.URL =
            remove ? QLatin1String(name) : QStringLiteral("screendumps/") + QLatin1String(name);
        item.TargetDir = remove ? QStringLiteral("screendumps/") : local;
        item.Active = remove || QLatin1String(name) != QLatin1String("missing1.bmp");
    }
    int thrown = 0;
    // Throws only on the first call and lets later calls pass. So CatchingApplication::caught must
    // be exactly 1 in every row, including the start row, where b.bmp's start is emitted again.
    const auto throwOnce = [&thrown] {
        if (thrown++ == 0)
            throw std::runtime_error("a handler failed");
    };
    if (event == QLatin1String("done"))
        QObject::connect(webCopy, &TWebCopy::OnFileDone, throwOnce);
    else if (event == QLatin1String("start"))
        QObject::connect(webCopy, &TWebCopy::OnFileStart, throwOnce);
    else
        QObject::connect(webCopy, &TWebCopy::OnRemovedFileFailed, throwOnce);
    // were the batch to hang, this ends it, and the test fails
    bool rescued = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Fires only if Execute() is still running after 60 s. It deletes the component so the test
    // can end, and sets rescued so the failure is visible.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        rescued = true;
        delete alive.data();
    });
    watchdog.start(60000);
    CatchingApplication::caught = 0;

    webCopy->Execute();
    QVERIFY(!rescued);
    QCOMPARE(CatchingApplication::caught, 1);
    // The comparison is exact. The done row stops after a.bmp, the start row fetches both files,
    // and the delete row fetches none.
    QCOMPARE(sim.commandArguments(QStringLiteral("RETR")), fetched);
    QVERIFY(!webCopy->isExecuting());
    // local holds only the fetched files, with no partial or temporary ones.
    QVERIFY(leftovers(local, fetched).isEmpty());
    // nothing after the failed handler was done
    QVERIFY(sim.has(QStringLiteral("screendumps/a.bmp")));
    QVERIFY(sim.has(QStringLiteral("screendumps/b.bmp")));

    // the component is whole: its next batch runs
    webCopy->Items.Clear();
    TWebCopyItem& again = addDeviceItem(*webCopy, sim.ftpPort());
    again.Protocol = wpFtp;
    again.URL = QStringLiteral("screendumps/b.bmp");
    again.TargetDir = local;
    // Stored under a new local name, so the check reads again.bmp and not a b.bmp that the start
    // row already fetched.
    again.TargetFilename = QStringLiteral("again.bmp");
    webCopy->Execute();
    QVERIFY(webCopy->Items[0].Success);
    QCOMPARE(test::readFile(local + QStringLiteral("again.bmp")), pattern(1000));
    // Deleted here because the watchdog did not fire and delete it.
    delete webCopy;
}

void TestTransferFaults::passiveModeGoesToTheInstrument()
{
    // the PASV reply names an address where nothing listens, and EPSV is unknown
    test::ZoSim sim({QStringLiteral("--pasv-address"), QStringLiteral("127.0.0.77"),
                     QStringLiteral("--no-epsv")});
    QVERIFY(sim.put("screendumps/a.bmp", pattern(70000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    // Passive mode: the program opens each data connection after the instrument's PASV reply.
    rig.webCopy.FTPPassive = true;
    const QString local = freshFolder(QStringLiteral("masqueraded"));

    QStringList names;
    QVERIFY(
        rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), names, false).succeeded());
    QCOMPARE(names, QStringList{"a.bmp"});
    QVERIFY(rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), names, false)
                .succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("a.bmp")), pattern(70000));
    // true uploads the a.bmp just downloaded into the folder up on the instrument.
    QVERIFY(rig.batches.TransferFiles(local, QStringLiteral("up\\"), names, true).succeeded());
    QCOMPARE(sim.get(QStringLiteral("up/a.bmp")), pattern(70000));
    QVERIFY(rig.host.errorLog.isEmpty());
    // every data connection was opened by the program, after a PASV reply that pointed
    // elsewhere, to the instrument's own address
    QVERIFY(sim.countCommands(QStringLiteral("PASV")) >= 3);
    // No active-mode command was sent, so no data connection was opened from the simulator's side.
    QCOMPARE(sim.countCommands(QStringLiteral("PORT")) + sim.countCommands(QStringLiteral("EPRT")),
             0);
    QCOMPARE(eventLines(sim, QStringLiteral("DATA-CONNECT")).size(),
             sim.countCommands(QStringLiteral("PASV")));
}

void TestTransferFaults::httpDeadline()
{
    // 200 bytes at 20 a second: every second brings something, and it would take ten
    test::ZoSim sim({QStringLiteral("--web-rate"), QStringLiteral("20")});
    QVERIFY(sim.putWeb(QStringLiteral("Software/zo/setup3.ini"), QByteArray(200, 'm')));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("deadline"));
    HttpRules rules;
    // A bound on the whole download. Bytes keep arriving every second, so a stall timeout alone
    // would let the ten-second trickle finish.
    rules.timeLimitMs = 1500;
    QElapsedTimer clock;
    clock.start();

    const BatchResult result =
        rig.batches.DownloadHttp(sim.manifestUrl(), local, ReportWhen::Always, rules);
    // 8 s is well above the 1.5 s limit and below the ten seconds the full body needs, so only the
    // deadline can end it in time.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.failed, 1);
    QCOMPARE(rig.host.errorLog,
             (QStringList{"Gave up on " + sim.manifestUrl() + ": it had not arrived after 1.5 s",
                          "Failed HTTP download: " + sim.manifestUrl() +
                              ": it had not arrived after 1.5 s"}));
    // Nothing of the partial setup3.ini is left in local.
    QCOMPARE(leftovers(local, {}), QStringList{});
}

void TestTransferFaults::httpSizeLimit_data()
{
    // The limit must hold both when the server states the body's length up front and when the size
    // is only learned while reading.
    QTest::addColumn<QStringList>("fault");
    QTest::newRow("length announced") << QStringList{};
    QTest::newRow("no length announced") << QStringList{"--web-no-length"};
}

void TestTransferFaults::httpSizeLimit()
{
    QFETCH(QStringList, fault);
    test::ZoSim sim(fault);
    QVERIFY(sim.putWeb(QStringLiteral("Software/zo/big.bin"), pattern(300000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("limited"));
    // An older copy under the same name. The refused download must leave it byte for byte.
    QVERIFY(test::writeFile(local + QStringLiteral("big.bin"), "older copy"));
    const QString url = sim.httpUrl(QStringLiteral("Software/zo/big.bin"));
    HttpRules rules;
    // 100000 against a 300000-byte body, so the limit is exceeded in both rows.
    rules.sizeLimit = 100000;

    QCOMPARE(rig.batches.DownloadHttp(url, local, ReportWhen::Always, rules).failed, 1);
    QCOMPARE(rig.host.errorLog,
             (QStringList{"Refused " + url +
                              ": it is larger than 100000 bytes; the big.bin already there was "
                              "left as it was",
                          "Failed HTTP download: " + url + ": larger than 100000 bytes"}));
    QCOMPARE(test::readFile(local + QStringLiteral("big.bin")), QByteArray("older copy"));
    QCOMPARE(leftovers(local, {"big.bin"}), QStringList{});

    // within the limit it arrives whole
    rules.sizeLimit = 300000;
    QVERIFY(rig.batches.DownloadHttp(url, local, ReportWhen::Always, rules).succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("big.bin")), pattern(300000));
}

// CatchingApplication is given here so that throwingHandlerEndsTheBatch can count what its
// handlers throw.
ZO_TEST_MAIN(TestTransferFaults, CatchingApplication, false)
#include "TestTransferFaults.moc"
