// The transfer engine and the batch operations against the simulated instrument: listings in
// every style, one connection per batch, folders, faults, cancels and hostile names.

#include "TestEnvironment.h"
#include "TransferRig.h"
#include "ZoSim.h"
#include "core/device/DeviceBatches.h"
#include "core/engine/TWebCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QtTest>
#include <algorithm>

using namespace zo;
using namespace zo::test::transfer;

// Most cases use the shared simulator m_sim. A case that needs a fault builds and starts its own
// ZoSim with command-line style options.
class TestWebCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listingStyles_data();
    void listingStyles();
    void plainNameListsItsFolder();
    void batchUsesOneConnection();
    void passiveMode();
    void listedSizesSpareTheSizeQuestion();
    void pathsRelativeAndRooted();
    void uploadCreatesMissingFolders();
    void uploadProgressCountsWhatArrived();
    void emptyBatchContactsNothing();
    void unreachableInstrument();
    void silentListenerTimesOut();
    void instrumentLostMidBatch_data();
    void instrumentLostMidBatch();
    void cancelStopsTheBatch();
    void hostileNamesAreNotUsed();
    void dataConnectionOnlyFromTheInstrument();
    void refusedDelete();
    void truncatedUploadFails();
    void safeReplaceKeepsTheOldFile();
    void replaceWhereRenamesCannotReplace_data();
    void replaceWhereRenamesCannotReplace();
    void httpDownloads();
    void destroyedWhileRunning_data();
    void destroyedWhileRunning();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestWebCopy::initTestCase()
{
    // Started once for all cases. init() resets it before each case, so counts such as one USER
    // per batch start from nothing.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestWebCopy::init()
{
    // Fails the case at once if the shared simulator cannot be brought back to its empty state.
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestWebCopy::cleanupTestCase()
{
    m_sim.stop();
}

void TestWebCopy::listingStyles_data()
{
    // options select a listing format: MLSD, or, with MLSD off, LIST in Unix style or DOS style
    // with two- or four-digit years. command is the listing command the simulator must have
    // received.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("command");
    QTest::newRow("mlsd") << QStringList{} << "MLSD";
    QTest::newRow("unix") << QStringList{"--no-mlsd", "--listing", "unix"} << "LIST";
    QTest::newRow("dos two-digit years") << QStringList{"--no-mlsd", "--listing", "dos2"} << "LIST";
    QTest::newRow("dos four-digit years")
        << QStringList{"--no-mlsd", "--listing", "dos4"} << "LIST";
}

void TestWebCopy::listingStyles()
{
    QFETCH(QStringList, options);
    // reverse makes the simulator list entries in reverse order. The expected results below follow
    // the listing's order, not a sorted one.
    test::ZoSim sim(options << QStringLiteral("--list-order") << QStringLiteral("reverse"));
    QVERIFY(sim.put("screendumps/b dump.bmp", "b"));
    QVERIFY(sim.put("screendumps/A.BMP", "a"));
    QVERIFY(sim.put("screendumps/notes.txt", "n"));
    QVERIFY(sim.put("reports/2026-01-02/r.txt", "r"));
    QVERIFY(sim.put("reports/2026-01-01/r.txt", "r"));
    QVERIFY(sim.put("reports/index.txt", "i"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());

    QStringList dumps;
    QVERIFY(
        rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), dumps, false).succeeded());
    // *.bmp also takes A.BMP, so the match ignores case. notes.txt is left out, and the space
    // inside "b dump.bmp" is kept.
    QCOMPARE(dumps, (QStringList{"b dump.bmp", "A.BMP"}));

    // The list is not cleared: found folders are appended after the existing "kept".
    QStringList folders = {QStringLiteral("kept")};
    rig.batches.ListRemoteFiles(QStringLiteral("reports/*"), folders, true);
    QCOMPARE(folders, (QStringList{"kept", "2026-01-02", "2026-01-01"}));
    QStringList files;
    // A backslash separates folder and pattern just as a slash does. false asks for files, so the
    // dated folders are left out.
    rig.batches.ListRemoteFiles(QStringLiteral("reports\\*"), files, false);
    QCOMPARE(files, QStringList{"index.txt"});

    QStringList none;
    // A pattern that matches nothing still succeeds, with an empty list and no error page.
    const BatchResult empty =
        rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.png"), none, false);
    QVERIFY(empty.succeeded());
    QVERIFY(none.isEmpty());
    QCOMPARE(rig.host.errorPageShown, 0);

    QFETCH(QString, command);
    // At least four listings were made above, all with the command this row forces.
    QVERIFY(sim.countCommands(command) >= 4);
}

void TestWebCopy::plainNameListsItsFolder()
{
    QVERIFY(m_sim.put("patterns/720rgb/ramp.pat", "r"));
    QVERIFY(m_sim.put("patterns/720rgb/bars.pat", "b"));
    QVERIFY(m_sim.put("patterns/720rgb/old/x.pat", "x"));
    // An empty folder, created directly in the simulator's tree.
    QVERIFY(QDir().mkpath(m_sim.pathOf("patterns/720yuv")));
    Rig rig(m_sim.ftpPort());

    QStringList names;
    // A name without wildcards that is a folder lists the files inside it. The subfolder old is
    // left out because files were asked for.
    QVERIFY(
        rig.batches.ListRemoteFiles(QStringLiteral("patterns/720rgb"), names, false).succeeded());
    names.sort();
    QCOMPARE(names, (QStringList{"bars.pat", "ramp.pat"}));

    // an empty standard, and one the instrument does not have, hold nothing
    for (const char* pattern : {"patterns/720yuv", "patterns/1080rgb", "nothere/*"}) {
        QStringList nothing;
        QVERIFY2(rig.batches.ListRemoteFiles(QLatin1String(pattern), nothing, false).succeeded(),
                 pattern);
        QVERIFY(nothing.isEmpty());
    }
    QCOMPARE(rig.host.errorPageShown, 0);
}

void TestWebCopy::batchUsesOneConnection()
{
    QStringList names;
    // Five files of 10000, 20000, 30000, 40000 and 50000 bytes. Each is checked against its own
    // content after the batch.
    for (int index = 1; index <= 5; ++index) {
        names << QStringLiteral("dump_%1.bmp").arg(index);
        QVERIFY(m_sim.put(QStringLiteral("screendumps/") + names.last(), pattern(10000 * index)));
    }
    Rig rig(m_sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("one-connection"));

    const BatchResult result =
        rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), names, false);
    QVERIFY(result.succeeded());
    QCOMPARE(result.items, 5);
    // One USER: all five downloads share a single login.
    QCOMPARE(m_sim.countCommands(QStringLiteral("USER")), 1);
    for (int index = 1; index <= 5; ++index)
        QCOMPARE(test::readFile(local + names[index - 1]), pattern(10000 * index));
    // started and done hold the item indices in the order their signals came.
    QCOMPARE(rig.started, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(rig.done, (QList<int>{0, 1, 2, 3, 4}));
    // The last report is for the last item: 50000 of its 50000 bytes, not a total over the batch.
    QCOMPARE(rig.lastProgress, (std::pair<quint64, quint64>{50000, 50000}));
    QVERIFY(rig.host.errorLog.isEmpty());
    QVERIFY(leftovers(local, names).isEmpty());
}

void TestWebCopy::passiveMode()
{
    QVERIFY(m_sim.put(QStringLiteral("screendumps/a.bmp"), pattern(70000)));
    Rig rig(m_sim.ftpPort());
    rig.webCopy.FTPPassive = true;
    const QString local = freshFolder(QStringLiteral("passive"));
    QStringList names;
    QVERIFY(
        rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), names, false).succeeded());
    QCOMPARE(names, QStringList{"a.bmp"});
    QVERIFY(rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), names, false)
                .succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("a.bmp")), pattern(70000));
    QVERIFY(rig.batches.TransferFiles(local, QStringLiteral("up\\"), names, true).succeeded());
    QCOMPARE(m_sim.get(QStringLiteral("up/a.bmp")), pattern(70000));
    // the program opened every data connection itself
    QCOMPARE(m_sim.countCommands(QStringLiteral("PORT")) +
                 m_sim.countCommands(QStringLiteral("EPRT")),
             0);
    // At least three data connections, for the listing, the download and the upload, each opened
    // after EPSV or PASV.
    QVERIFY(m_sim.countCommands(QStringLiteral("EPSV")) +
                m_sim.countCommands(QStringLiteral("PASV")) >=
            3);
}

void TestWebCopy::listedSizesSpareTheSizeQuestion()
{
    QVERIFY(m_sim.put("screendumps/a.bmp", pattern(1000)));
    QVERIFY(m_sim.put("screendumps/b.bmp", pattern(2000)));
    QVERIFY(m_sim.put("screendumps/c.bmp", pattern(2000)));
    Rig rig(m_sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("listed"));
    // c.bmp already exists locally. The check below shows it is kept when its download is stopped.
    QVERIFY(test::writeFile(local + QStringLiteral("c.bmp"), "older copy"));

    QStringList names;
    QList<qint64> sizes;
    // The listed sizes are 1000, 2000 and 2000, in the same order as names.
    QVERIFY(rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), names, false, &sizes)
                .succeeded());
    QCOMPARE(names.size(), sizes.size());
    // one file shrank since the listing, one grew
    QVERIFY(m_sim.put("screendumps/b.bmp", pattern(1500)));
    QVERIFY(m_sim.put("screendumps/c.bmp", pattern(3000)));
    // Cleared so that the SIZE check at the end counts only commands of the transfer batch.
    m_sim.clearLog();

    const BatchResult result =
        rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), names, false, sizes);
    // Only c.bmp fails. a.bmp and b.bmp are stored whole.
    QCOMPARE(result.failed, 1);
    QCOMPARE(test::readFile(local + QStringLiteral("a.bmp")), pattern(1000));
    // fewer bytes than listed: the size the instrument gives now says the file is whole
    QCOMPARE(test::readFile(local + QStringLiteral("b.bmp")), pattern(1500));
    // more than listed is never taken, whatever the instrument would send
    QCOMPARE(test::readFile(local + QStringLiteral("c.bmp")), QByteArray("older copy"));
    // Only the three named files remain, with no temporary file beside them.
    QVERIFY(leftovers(local, {"a.bmp", "b.bmp", "c.bmp"}).isEmpty());
    QVERIFY2(rig.host.errorLog.contains(QStringLiteral(
                 "Stopped the download of screendumps/c.bmp: the instrument 127.0.0.1 sent more "
                 "than the 2000 bytes its listing showed; the c.bmp already there was left as it "
                 "was")),
             qPrintable(rig.host.errorLog.join('\n')));
    QVERIFY(rig.host.errorLog.contains(QStringLiteral(
        "Failed FTP download: screendumps/c.bmp: more than the 2000 bytes its listing showed")));
    // only the surprise that came short was asked about
    QCOMPARE(m_sim.commandArguments(QStringLiteral("SIZE")), QStringList{"b.bmp"});
}

void TestWebCopy::pathsRelativeAndRooted()
{
    // the login starts in /zo, so "setup\" and "\setup\" are different folders
    test::ZoSim sim({QStringLiteral("--login-dir"), QStringLiteral("/zo")});
    QVERIFY(sim.put("system.cfg", "root config"));
    QVERIFY(sim.put("zo/system.cfg", "login config"));
    QVERIFY(sim.put("zo/factoryapp/xilinx/cpld.xsvf", "cpld"));
    QVERIFY(sim.put("zo/factoryapp/xilinx/keep.bin", "keep"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("rooted"));

    // A leading backslash means the server's root, so system.cfg comes from / and not from the
    // login folder /zo.
    QVERIFY(
        rig.batches.TransferFiles(local, QStringLiteral("\\"), {"system.cfg"}, false).succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("system.cfg")), QByteArray("root config"));

    QVERIFY(test::writeFile(local + QStringLiteral("system.cfg"), "sent back"));
    // The upload to the root replaces /system.cfg and leaves /zo/system.cfg alone.
    QVERIFY(
        rig.batches.TransferFiles(local, QStringLiteral("\\"), {"system.cfg"}, true).succeeded());
    QCOMPARE(sim.get("system.cfg"), QByteArray("sent back"));
    QCOMPARE(sim.get("zo/system.cfg"), QByteArray("login config"));

    // a name with folders: deleted in its folder, downloaded straight into the local folder
    QVERIFY(rig.batches
                .TransferFiles(local, QStringLiteral("factoryapp\\"), {"xilinx\\keep.bin"}, false)
                .succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("keep.bin")), QByteArray("keep"));
    // No local xilinx folder is made for the name's folder part.
    QVERIFY(!QFileInfo::exists(local + QStringLiteral("xilinx")));
    QVERIFY(rig.batches.DeleteRemoteFiles(QStringLiteral("factoryapp\\"), {"xilinx\\cpld.xsvf"})
                .succeeded());
    // Only the named file is deleted, inside zo/factoryapp/xilinx. Its neighbour stays.
    QVERIFY(!sim.has("zo/factoryapp/xilinx/cpld.xsvf"));
    QVERIFY(sim.has("zo/factoryapp/xilinx/keep.bin"));
}

void TestWebCopy::uploadCreatesMissingFolders()
{
    Rig rig(m_sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("upload"));
    QVERIFY(test::writeFile(local + QStringLiteral("zoapp"), pattern(300000)));
    QVERIFY(test::writeFile(local + QStringLiteral("empty.txt"), QByteArray()));

    // setup/new/deep does not exist on the instrument. The upload must create each missing folder
    // before storing into it.
    const BatchResult result = rig.batches.TransferFiles(
        local, QStringLiteral("\\setup\\new\\deep\\"), {"zoapp", "empty.txt"}, true);
    QVERIFY(result.succeeded());
    QCOMPARE(m_sim.get("setup/new/deep/zoapp"), pattern(300000));
    QVERIFY(m_sim.has("setup/new/deep/empty.txt"));
    // The last item was the empty file, so the last report's total is 0.
    QCOMPARE(rig.lastProgress.second, quint64(0));

    // a missing source is reported with its path and fails only its own item
    const BatchResult missing =
        rig.batches.TransferFiles(local, QStringLiteral("setup\\"), {"gone.bin", "zoapp"}, true);
    QCOMPARE(missing.failed, 1);
    // with the system's reason, in its own words
    const QString cannotOpen = QStringLiteral("Cannot open source file ") + local + "gone.bin: ";
    // The line must go on past the prefix, because it must carry the system's reason for the
    // failed open.
    QVERIFY2(std::any_of(rig.host.errorLog.cbegin(), rig.host.errorLog.cend(),
                         [&cannotOpen](const QString& line) {
                             return line.startsWith(cannotOpen) && line.size() > cannotOpen.size();
                         }),
             qPrintable(rig.host.errorLog.join(QLatin1Char('\n'))));
    // the failure names the file on the instrument, and why
    QVERIFY2(rig.host.errorLog.last().startsWith(
                 "Failed FTP upload: setup/gone.bin: the local file cannot be read ("),
             qPrintable(rig.host.errorLog.last()));
    QVERIFY(m_sim.has("setup/zoapp"));
}

void TestWebCopy::uploadProgressCountsWhatArrived()
{
    // a slow instrument: the whole file fits in the sockets' buffers long before it has it
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("300000")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("slow-upload"));
    const int size = 700000;
    QVERIFY(test::writeFile(local + QStringLiteral("big.bin"), pattern(size)));
    QStringList early; // progress that claimed the whole file while the instrument had less
    int reports = 0;
    QObject::connect(
        &rig.webCopy, &TWebCopy::OnCopyProgress, &rig.webCopy,
        [&](int, quint64 moved, quint64 total) {
            ++reports;
            const qint64 held = QFileInfo(sim.pathOf("up/big.bin")).size();
            // total > 0 skips reports made before a total is known.
            if (total > 0 && moved >= total && held < size)
                early << QStringLiteral("%1 of %2 with %3 there").arg(moved).arg(total).arg(held);
        });

    QVERIFY(
        rig.batches.TransferFiles(local, QStringLiteral("up\\"), {"big.bin"}, true).succeeded());

    QCOMPARE(early, QStringList());
    // At least two reports, so the check ran during the transfer and not only at its end.
    QVERIFY(reports >= 2);
    // once the instrument has confirmed it, the file counts whole
    QCOMPARE(rig.lastProgress, std::make_pair(quint64(size), quint64(size)));
}

void TestWebCopy::emptyBatchContactsNothing()
{
    Rig rig(m_sim.ftpPort());
    // A folder path three levels deep that does not exist. It is removed first in case an earlier
    // run left it behind.
    const QString local = test::testHome() + QStringLiteral("/never/made/yet/");
    QDir(local).removeRecursively();

    QVERIFY(
        rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), {}, false).succeeded());
    QVERIFY(rig.batches.DeleteRemoteFiles(QStringLiteral("setup\\"), {}).succeeded());
    // a download batch that stored nothing leaves no folder, nor any of those it would have made
    QVERIFY(!QFileInfo::exists(test::testHome() + QStringLiteral("/never")));
    // No item started and no progress was reported, so no signal reached the rig.
    QVERIFY(rig.started.isEmpty());
    QCOMPARE(rig.progressEvents, 0);
    // No USER at all: an empty batch opens no connection.
    QCOMPARE(m_sim.countCommands(QStringLiteral("USER")), 0);
    QCOMPARE(rig.host.errorPageShown, 0);
}

void TestWebCopy::unreachableInstrument()
{
    // A port where nothing listens, so every connect is refused.
    Rig rig(test::closedPort());
    const QString local = freshFolder(QStringLiteral("unreachable"));
    QVERIFY(test::writeFile(local + QStringLiteral("a.bmp"), "older copy"));

    const BatchResult result = rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"),
                                                         {"a.bmp", "b.bmp", "c.bmp"}, false);
    QCOMPARE(result.end(), BatchEnd::Unreachable);
    QCOMPARE(result.failed, 3);
    // one connection attempt: the failure ends the batch
    QCOMPARE(rig.started, QList<int>{0});
    QVERIFY(rig.done.isEmpty());
    // the item that tried says why; those that never ran are failed all the same
    QCOMPARE(rig.host.errorLog,
             (QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused",
                          "Failed FTP download: screendumps/a.bmp: connection refused",
                          "Failed FTP download: screendumps/b.bmp",
                          "Failed FTP download: screendumps/c.bmp"}));
    // One error page for the whole failed batch, not one per item.
    QCOMPARE(rig.host.errorPageShown, 1);
    // The local a.bmp that existed before is left as it was.
    QCOMPARE(test::readFile(local + QStringLiteral("a.bmp")), QByteArray("older copy"));

    // a listing reports the connection failure but adds no line of its own
    rig.host.errorLog.clear();
    QStringList names;
    QCOMPARE(rig.batches.ListRemoteFiles(QStringLiteral("reports/*"), names, true).end(),
             BatchEnd::Unreachable);
    QCOMPARE(rig.host.errorLog,
             QStringList{"Cannot connect to FTP server 127.0.0.1: connection refused"});
    // The listing shows its own error page, so the count rises to 2.
    QCOMPARE(rig.host.errorPageShown, 2);

    // an address that is no host name at all is just as unreachable
    rig.host.errorLog.clear();
    rig.host.address = QStringLiteral("192.168.0./x@127.0.0.1");
    QCOMPARE(rig.batches.ListRemoteFiles(QStringLiteral("reports/*"), names, true).end(),
             BatchEnd::Unreachable);
    QCOMPARE(rig.host.errorLog.first(),
             QStringLiteral("Cannot connect to FTP server 192.168.0./x@127.0.0.1: that is no "
                            "usable address"));
}

void TestWebCopy::silentListenerTimesOut()
{
    // a listener that accepts connections and never says a word
    QTcpServer silent;
    // Port 0 lets the system choose a free port. The server accepts connections and never writes,
    // so no greeting ever comes.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    Rig rig(silent.serverPort());
    // The 1.5 s bound appears in the expected cause as "1.5 s".
    rig.webCopy.setConnectTimeoutMs(1500);
    QElapsedTimer clock;
    clock.start();
    QStringList names;
    const BatchResult result =
        rig.batches.ListRemoteFiles(QStringLiteral("reports/*"), names, true);
    QCOMPARE(result.end(), BatchEnd::Unreachable);
    // 10 s is well above the 1.5 s bound, so only a wait that ignores the bound would exceed it.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rig.host.errorLog,
             QStringList{"Cannot connect to FTP server 127.0.0.1: no answer within 1.5 s"});
}

void TestWebCopy::instrumentLostMidBatch_data()
{
    // Two ways to lose the instrument after 100000 bytes of big.bmp: the connection closes, or it
    // stays open and nothing more arrives. message is the detailed line, and cause is what the
    // item's failure line carries.
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cause");
    QTest::newRow("connection dropped")
        << QStringList{"--drop-after", "100000"}
        << "The connection to 127.0.0.1 broke off during the download of screendumps/big.bmp"
        << "the connection broke off";
    QTest::newRow("instrument fell silent")
        << QStringList{"--stall-after", "100000"}
        << "Gave up on the download of screendumps/big.bmp: the instrument 127.0.0.1 stopped "
           "answering (nothing arrived for 2 s)"
        << "the instrument stopped answering (nothing arrived for 2 s)";
}

void TestWebCopy::instrumentLostMidBatch()
{
    QFETCH(QStringList, fault);
    test::ZoSim sim(fault);
    QVERIFY(sim.put("screendumps/big.bmp", pattern(400000)));
    QVERIFY(sim.put("screendumps/new.bmp", pattern(500000)));
    QVERIFY(sim.put("screendumps/small.bmp", pattern(5000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    // 2 s without data counts as a stall. This matches the "2 s" in the silent row's expected
    // texts and keeps the case short.
    rig.webCopy.setStallTimeoutMs(2000);
    const QString local = freshFolder(QStringLiteral("lost"));
    QVERIFY(test::writeFile(local + QStringLiteral("big.bmp"), "older copy"));
    QElapsedTimer clock;
    clock.start();

    const BatchResult result = rig.batches.TransferFiles(
        local, QStringLiteral("screendumps\\"), {"big.bmp", "new.bmp", "small.bmp"}, false);

    // one loss, one wait, one message: the rest of the batch is not tried
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    // One RETR: after the loss, new.bmp and small.bmp are not tried.
    QCOMPARE(sim.countCommands(QStringLiteral("RETR")), 1);
    // Only item 0 started. The others fail without a start signal.
    QCOMPARE(rig.started, QList<int>{0});
    QCOMPARE(result.failed, 3);
    // an instrument that answered and then fell silent was reached
    QCOMPARE(result.end(), BatchEnd::LostContact);
    // The existing big.bmp is kept. The partly received copy does not replace it.
    QCOMPARE(test::readFile(local + QStringLiteral("big.bmp")), QByteArray("older copy"));
    QCOMPARE(leftovers(local, {"big.bmp"}), QStringList{});
    QFETCH(QString, message);
    QFETCH(QString, cause);
    QCOMPARE(rig.host.errorLog,
             (QStringList{message, "Failed FTP download: screendumps/big.bmp: " + cause,
                          "Failed FTP download: screendumps/new.bmp",
                          "Failed FTP download: screendumps/small.bmp"}));
    // Losing the connection mid-transfer is never reported as a failure to connect.
    QVERIFY(!rig.host.errorLog.join('\n').contains(QStringLiteral("Cannot connect")));
}

void TestWebCopy::cancelStopsTheBatch()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("400000")});
    QVERIFY(sim.put("screendumps/a.bmp", pattern(4000000)));
    QVERIFY(sim.put("screendumps/b.bmp", pattern(1000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("cancel"));
    QElapsedTimer sinceCancel;
    // On the first report with bytes moved, the clock starts and the cancel is requested. The
    // batch must then end within 3 s.
    QObject::connect(&rig.webCopy, &TWebCopy::OnCopyProgress, [&](int, quint64 size, quint64) {
        if (size > 0 && !sinceCancel.isValid()) {
            sinceCancel.start();
            rig.webCopy.CancelCopy();
        }
    });

    const BatchResult result = rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"),
                                                         {"a.bmp", "b.bmp"}, false);
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 3000, qPrintable(QString::number(sinceCancel.elapsed())));
    QCOMPARE(result.end(), BatchEnd::Cancelled);
    // Both items fail: a.bmp was cut short, and b.bmp never started.
    QCOMPARE(result.failed, 2);
    QCOMPARE(rig.started, QList<int>{0});
    QVERIFY(rig.done.isEmpty());
    // Nothing of the cut-short a.bmp is left in local.
    QVERIFY(leftovers(local, {}).isEmpty());
    // a cancelled batch reports its items only where its caller is still busy
    QCOMPARE(rig.host.errorLog.size(), 2);

    // the request is dropped when the next batch starts
    rig.host.errorLog.clear();
    // The earlier cancel does not carry over: the next batch runs to success.
    QVERIFY(rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), {"b.bmp"}, false)
                .succeeded());
}

void TestWebCopy::hostileNamesAreNotUsed()
{
    // Three extra entries in the screendumps listing: a name climbing out with "..", a name
    // containing a slash, and ".." itself.
    test::ZoSim sim({QStringLiteral("--inject-entry"), QStringLiteral("screendumps:../escape.bmp"),
                     QStringLiteral("--inject-entry"), QStringLiteral("screendumps:a/b.bmp"),
                     QStringLiteral("--inject-entry"), QStringLiteral("screendumps:..")});
    QVERIFY(sim.put("screendumps/good.bmp", "good"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("hostile/inside"));

    QStringList names;
    QVERIFY(
        rig.batches.ListRemoteFiles(QStringLiteral("screendumps/*.bmp"), names, false).succeeded());
    // Only the real file is returned. Every injected entry is dropped.
    QCOMPARE(names, QStringList{"good.bmp"});
    // The escaping name is reported in the log with the name itself.
    QVERIFY(rig.host.errorLog.contains(QStringLiteral(
        "Skipped a name the instrument listed that cannot be a local file name: ../escape.bmp")));

    // and the engine itself never writes outside its folder, whatever it is handed
    TWebCopyItem& item = rig.webCopy.Items.Add();
    item.Protocol = wpFtp;
    item.URL = QStringLiteral("screendumps/good.bmp");
    item.TargetDir = local;
    // Joined to local, this name would land one folder above it. The engine must refuse the item
    // instead.
    item.TargetFilename = QStringLiteral("../escape.bmp");
    item.FTPHost = QStringLiteral("127.0.0.1");
    item.FTPUserID = QStringLiteral("zouser");
    item.FTPPassword = QStringLiteral("quillmont");
    item.FTPPort = sim.ftpPort();
    rig.webCopy.Execute();
    QVERIFY(!rig.webCopy.Items[0].Success);
    // Clears the items so the component holds nothing from this case.
    rig.webCopy.Items.Clear();
    // local ends in hostile/inside/, so "../escape.bmp" would have become hostile/escape.bmp.
    QVERIFY(!QFileInfo::exists(test::testHome() + QStringLiteral("/hostile/escape.bmp")));
    QVERIFY(leftovers(local, {}).isEmpty());
}

void TestWebCopy::dataConnectionOnlyFromTheInstrument()
{
    // the server opens its data connections from another address than the one we talk to
    test::ZoSim sim({QStringLiteral("--data-from"), QStringLiteral("127.0.0.9")});
    QVERIFY(sim.put("screendumps/a.bmp", "a"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("foreign"));
    const BatchResult result =
        rig.batches.TransferFiles(local, QStringLiteral("screendumps\\"), {"a.bmp"}, false);
    QCOMPARE(result.failed, 1);
    QVERIFY(leftovers(local, {}).isEmpty());
    QVERIFY2(rig.host.errorLog.first().startsWith(
                 QStringLiteral("Refused a data connection from 127.0.0.9")),
             qPrintable(rig.host.errorLog.join('|')));
}

void TestWebCopy::refusedDelete()
{
    QVERIFY(m_sim.put("screendumps/a.bmp", "a"));
    Rig rig(m_sim.ftpPort());
    // missing.bmp is not on the instrument, so its delete is refused. a.bmp is still deleted.
    const BatchResult result =
        rig.batches.DeleteRemoteFiles(QStringLiteral("screendumps\\"), {"missing.bmp", "a.bmp"});
    QCOMPARE(result.failed, 1);
    // refusedDeletes holds the index of the refused item: 0 for missing.bmp.
    QCOMPARE(rig.refusedDeletes, QList<int>{0});
    QVERIFY(!m_sim.has("screendumps/a.bmp"));
    // deletes are never reported
    QVERIFY(rig.host.errorLog.isEmpty());
    QCOMPARE(rig.host.errorPageShown, 0);
}

void TestWebCopy::truncatedUploadFails()
{
    // The simulator keeps only part of every STOR whose name matches *.bin.
    test::ZoSim sim({QStringLiteral("--truncate-stor"), QStringLiteral("*.bin")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("truncated"));
    QVERIFY(test::writeFile(local + QStringLiteral("top.bin"), pattern(10000)));
    const BatchResult result =
        rig.batches.TransferFiles(local, QStringLiteral("setup\\"), {"top.bin"}, true);
    QCOMPARE(result.failed, 1);
    // The engine checks what the instrument holds after the upload. Here that is 5000 of the 10000
    // bytes sent.
    QVERIFY(rig.host.errorLog.contains(QStringLiteral(
        "The instrument 127.0.0.1 holds 5000 of the 10000 bytes sent as setup/top.bin")));
}

void TestWebCopy::safeReplaceKeepsTheOldFile()
{
    // Every STOR of a name matching *.upload is refused, so the new copy of system.cfg cannot be
    // written at all.
    test::ZoSim sim({QStringLiteral("--fail-stor"), QStringLiteral("*.upload")});
    QVERIFY(sim.put("system.cfg", "old config"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("replace"));
    QVERIFY(test::writeFile(local + QStringLiteral("system.cfg"), "new config"));

    QCOMPARE(rig.batches.ReplaceRemoteFiles(local, QStringLiteral("\\"), {"system.cfg"}).failed, 1);
    // The failed replace leaves the old file in place, unchanged.
    QCOMPARE(sim.get("system.cfg"), QByteArray("old config"));

    // The same replace against the shared simulator, which has no faults.
    QVERIFY(m_sim.put("system.cfg", "old config"));
    Rig second(m_sim.ftpPort());
    QVERIFY(
        second.batches.ReplaceRemoteFiles(local, QStringLiteral("\\"), {"system.cfg"}).succeeded());
    QCOMPARE(m_sim.get("system.cfg"), QByteArray("new config"));
    // Afterwards the root holds system.cfg alone, with no .upload or .previous file left.
    QCOMPARE(m_sim.filesIn(QString()), QStringList{"system.cfg"});
}

void TestWebCopy::replaceWhereRenamesCannotReplace_data()
{
    // faults configures the simulator. files is what the root holds afterwards, and held is
    // system.cfg's content if it is there. commands is the exact sequence of STOR, SIZE, RNFR,
    // RNTO and DELE with arguments. message is the expected log line, empty for success.
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("message");
    // the copy that could not take the name is of no use on the instrument
    const QString kept = "The instrument 127.0.0.1 kept its old /system.cfg: the new copy arrived "
                         "as /system.cfg.upload but could not replace it; the new copy was removed";
    // the old file goes only once the new copy is complete and has taken its name
    QTest::newRow("no rename onto a file")
        << QStringList{"--no-rename-over"} << QStringList{"system.cfg"} << QByteArray("new config")
        << QStringList{"STOR system.cfg.upload",  "SIZE system.cfg.upload",
                       "RNFR system.cfg.upload",  "RNTO system.cfg",
                       "RNFR system.cfg",         "RNTO system.cfg.previous",
                       "RNFR system.cfg.upload",  "RNTO system.cfg",
                       "DELE system.cfg.previous"}
        << QString();
    // SIZE shows 5 of the 10 bytes of "new config". The short copy is deleted before any rename,
    // and the old file stays.
    QTest::newRow("copy cut short")
        << QStringList{"--no-rename-over", "--truncate-stor", "*.upload"}
        << QStringList{"system.cfg"} << QByteArray("old config")
        << QStringList{"STOR system.cfg.upload", "SIZE system.cfg.upload", "DELE system.cfg.upload"}
        << "The instrument 127.0.0.1 holds 5 of the 10 bytes sent as /system.cfg.upload";
    // RNFR on the .upload copy fails, so no RNTO follows it. The old file is moved to .previous,
    // the copy still cannot be renamed, and .previous is moved back before the copy is deleted.
    QTest::newRow("new copy cannot be renamed")
        << QStringList{"--fail-rename", "*.upload"} << QStringList{"system.cfg"}
        << QByteArray("old config")
        << QStringList{"STOR system.cfg.upload",   "SIZE system.cfg.upload",
                       "RNFR system.cfg.upload",   "RNFR system.cfg",
                       "RNTO system.cfg.previous", "RNFR system.cfg.upload",
                       "RNFR system.cfg.previous", "RNTO system.cfg",
                       "DELE system.cfg.upload"}
        << kept;
    // The rename onto system.cfg fails, and so does moving the old file aside at its RNFR. The
    // copy is deleted and nothing else changes.
    QTest::newRow("old file cannot be moved aside")
        << QStringList{"--no-rename-over", "--fail-rename", "system.cfg"}
        << QStringList{"system.cfg"} << QByteArray("old config")
        << QStringList{"STOR system.cfg.upload", "SIZE system.cfg.upload", "RNFR system.cfg.upload",
                       "RNTO system.cfg",        "RNFR system.cfg",        "DELE system.cfg.upload"}
        << kept;
    // The old file was moved aside, the copy cannot take the name, and .previous cannot be moved
    // back. Nothing is deleted, and the message names both copies. held is empty because no
    // system.cfg remains.
    QTest::newRow("neither can take the name")
        << QStringList{"--fail-rename", "*.upload", "--fail-rename", "*.previous"}
        << QStringList{"system.cfg.previous", "system.cfg.upload"} << QByteArray()
        << QStringList{"STOR system.cfg.upload",   "SIZE system.cfg.upload",
                       "RNFR system.cfg.upload",   "RNFR system.cfg",
                       "RNTO system.cfg.previous", "RNFR system.cfg.upload",
                       "RNFR system.cfg.previous"}
        << "The instrument 127.0.0.1 holds no /system.cfg now: the old copy is "
           "/system.cfg.previous and the new one /system.cfg.upload, and neither could be "
           "renamed to it";
}

void TestWebCopy::replaceWhereRenamesCannotReplace()
{
    QFETCH(QStringList, faults);
    test::ZoSim sim(faults);
    QVERIFY(sim.put("system.cfg", "old config"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Rig rig(sim.ftpPort());
    const QString local = freshFolder(QStringLiteral("no-rename-over"));
    QVERIFY(test::writeFile(local + QStringLiteral("system.cfg"), "new config"));

    const BatchResult result =
        rig.batches.ReplaceRemoteFiles(local, QStringLiteral("\\"), {"system.cfg"});

    QFETCH(QStringList, files);
    // The root's listing is compared exactly with the sorted expectation.
    QCOMPARE(sim.filesIn(QString()), files);
    QFETCH(QByteArray, held);
    if (files.contains(QStringLiteral("system.cfg")))
        QCOMPARE(sim.get("system.cfg"), held);
    if (files.contains(QStringLiteral("system.cfg.previous")))
        QCOMPARE(sim.get("system.cfg.previous"), QByteArray("old config"));
    QFETCH(QStringList, commands);
    // commandsOf keeps only these five commands, in order and with their arguments.
    QCOMPARE(sim.commandsOf({"STOR", "SIZE", "RNFR", "RNTO", "DELE"}), commands);
    QFETCH(QString, message);
    // The replace succeeds exactly when no message is expected.
    QCOMPARE(result.succeeded(), message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(rig.host.errorLog.contains(message), qPrintable(rig.host.errorLog.join('|')));
}

void TestWebCopy::httpDownloads()
{
    QVERIFY(m_sim.putWeb("Software/zo/setup3.ini", "[Setup]\nDownloadFile=x\n"));
    Rig rig(m_sim.ftpPort());
    // The host is not busy here. With ReportWhen::WhileBusy below, the 404 still reaches errorLog,
    // but no error page is shown.
    rig.host.busy = false;
    const QString local = freshFolder(QStringLiteral("http"));

    QVERIFY(rig.batches.DownloadHttp(m_sim.manifestUrl(), local, ReportWhen::Always).succeeded());
    QCOMPARE(test::readFile(local + QStringLiteral("setup3.ini")),
             QByteArray("[Setup]\nDownloadFile=x\n"));
    // The simulator logs each GET with its path and user agent. The request must carry the WebCopy
    // agent.
    QVERIFY(m_sim.log().contains(QStringLiteral("HTTP GET /Software/zo/setup3.ini UA=WebCopy")));
    QVERIFY(rig.done.size() == 1);

    // refused by the server: its status in the log, no file
    const QString missing = m_sim.httpUrl(QStringLiteral("Software/zo/release_9.zip"));
    // A 404 fails the item, logs the status code and stores nothing.
    QCOMPARE(rig.batches.DownloadHttp(missing, local, ReportWhen::WhileBusy).failed, 1);
    QCOMPARE(rig.host.errorLog, QStringList{"Returned http error code 404"});
    QCOMPARE(rig.host.errorPageShown, 0);
    QVERIFY(!QFileInfo::exists(local + QStringLiteral("release_9.zip")));

    // a server that cannot be reached leaves only the failed item
    rig.host.errorLog.clear();
    const QString nowhere =
        QStringLiteral("http://127.0.0.1:%1/Software/zo/setup3.ini").arg(test::closedPort());
    QCOMPARE(rig.batches.DownloadHttp(nowhere, local, ReportWhen::Always).failed, 1);
    QCOMPARE(rig.host.errorLog,
             QStringList{"Failed HTTP download: " + nowhere + ": connection refused"});
    // The failed download leaves the setup3.ini from the first download as it was.
    QCOMPARE(test::readFile(local + QStringLiteral("setup3.ini")),
             QByteArray("[Setup]\nDownloadFile=x\n"));
    QVERIFY(leftovers(local, {"setup3.ini"}).isEmpty());
}

void TestWebCopy::destroyedWhileRunning_data()
{
    // later chooses whether the handler deletes the component at once or through deleteLater().
    QTest::addColumn<bool>("later");
    QTest::newRow("deleted by a handler") << false;
    QTest::newRow("deleteLater() in a handler") << true;
}

void TestWebCopy::destroyedWhileRunning()
{
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("400000")});
    QVERIFY(sim.put("screendumps/a.bmp", pattern(4000000)));
    QVERIFY(sim.put("screendumps/b.bmp", pattern(1000)));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString local = freshFolder(QStringLiteral("destroyed"));
    // Allocated on the heap because a handler destroys it. alive tracks whether it still exists.
    auto* webCopy = new TWebCopy;
    const QPointer<TWebCopy> alive(webCopy);
    for (const char* name : {"a.bmp", "b.bmp"}) {
        TWebCopyItem& item = webCopy->Items.Add();
        item.Protocol = wpFtp;
        item.URL = QStringLiteral("screendumps/") + QLatin1String(name);
        item.TargetDir = local;
        item.FTPHost = QStringLiteral("127.0.0.1");
        item.FTPUserID = QStringLiteral("zouser");
        item.FTPPassword = QStringLiteral("quillmont");
        item.FTPPort = sim.ftpPort();
    }
    QFETCH(bool, later);
    bool destroying = false;
    // On the first report with bytes moved, the component is destroyed. destroying keeps later
    // reports from trying a second time.
    QObject::connect(webCopy, &TWebCopy::OnCopyProgress, [&](int, quint64 size, quint64) {
        if (size == 0 || destroying)
            return;
        destroying = true;
        if (later)
            alive->deleteLater();
        else
            delete alive.data();
    });

    // the window closing mid-batch: Execute() returns, its worker stopped and nothing freed
    // that the worker still used (the sanitizers watch)
    webCopy->Execute();
    QVERIFY(destroying);
    // Either way, the component is gone once Execute() returns.
    QVERIFY(alive.isNull());
    // Only a.bmp was requested. b.bmp never started after the destruction.
    QCOMPARE(sim.commandArguments(QStringLiteral("RETR")), QStringList{"a.bmp"});
    // The cut-short a.bmp left nothing in local.
    QVERIFY(leftovers(local, {}).isEmpty());
}

// The plain QCoreApplication: no case in this file counts exceptions thrown by handlers.
ZO_TEST_MAIN(TestWebCopy, QCoreApplication, false)
#include "TestWebCopy.moc"
