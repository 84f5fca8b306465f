// "Get Latest" against web servers that misbehave: the manifest in a folder of its own that
// goes afterwards, read only when its own download succeeded, within a deadline; the archive
// kept only when it is a sound zip archive, and a good one of the same name never replaced by
// anything else.

#include "TestEnvironment.h"
#include "TransferRig.h"
#include "ZipArchives.h"
#include "ZoSim.h"
#include "core/releases/LatestRelease.h"
#include "core/releases/ReleaseFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>

using namespace zo;
using namespace zo::test::transfer;

namespace {

// The one archive name in play: the good copy that init() leaves in the software folder and the
// copy the simulator serves share it, so each test can tell whether the fetch replaced, kept or
// damaged that one file.
const QString kArchive = QStringLiteral("release_9.9.zip");

// Builds a small manifest with CRLF line ends whose DownloadFile entry is the given value,
// converted to Latin-1 before it is joined in.
QByteArray manifestNaming(const QString& value)
{
    return "; written by the test\r\n[Setup]\r\nVersion=9.9\r\nDownloadFile=" + value.toLatin1() +
           "\r\n";
}

// Keeps the third space-separated field of each simulator log line that begins with "HTTP GET ",
// so "HTTP GET /Software/zo/setup3.ini" yields "/Software/zo/setup3.ini"; the tests use this to
// prove which downloads were asked for.
QStringList httpGets(const test::ZoSim& sim)
{
    QStringList paths;
    for (const QString& line : sim.log()) {
        if (line.startsWith(QStringLiteral("HTTP GET ")))
            paths << line.section(QLatin1Char(' '), 2, 2);
    }
    return paths;
}

// Serves a manifest naming release_9.9.zip, and that archive, new.
QString publishRelease(const test::ZoSim& sim)
{
    // Returns an empty string on success and a reason otherwise; the tests expect a fetch driven
    // by this manifest to arrive at kArchive.
    if (!sim.putWeb(QStringLiteral("Software/zo/setup3.ini"),
                    manifestNaming(sim.httpUrl(QStringLiteral("Software/zo/release_9.9.1.exe")))))
        return QStringLiteral("cannot write the manifest");
    // The tests that cut the transfer at 20000 bytes or cap the size at 20000 rely on this served
    // archive being larger than that.
    return test::writeZip(sim.webRoot() + QStringLiteral("/Software/zo/") + kArchive,
                          {{"bin/zoapp", "the new application", test::ZipEntry::Deflated, 500},
                           {"fpga/top.bin", pattern(50000), test::ZipEntry::Stored}});
}

} // namespace

class TestLatestRelease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before, and cleanup() after, each test function and each data row, so
    // every case starts from a good archive.
    void init();
    void cleanup();
    void soundArchiveReplacesTheOldOne();
    void otherThanAnArchiveLeavesTheOldOne_data();
    void otherThanAnArchiveLeavesTheOldOne();
    void manifestNotFetched_data();
    void manifestNotFetched();
    void noUsableTemporaryFolder();

private:
    // the software folder with a good release_9.9.zip in it, and the bytes of that archive
    QString m_software;
    // The exact bytes of the good archive, compared after each failed fetch to prove it was left
    // untouched.
    QByteArray m_oldArchive;
    // the temporary folder's entries before the test
    QStringList m_temporary;
};

void TestLatestRelease::init()
{
    // Paths below are formed as m_software + kArchive with no separator in between, so the folder
    // path must end in one.
    m_software = freshFolder(QStringLiteral("Software"));
    QCOMPARE(test::writeZip(m_software + kArchive, {{"bin/zoapp", "the old application"}}),
             QString());
    m_oldArchive = test::readFile(m_software + kArchive);
    // A snapshot of the temporary folder, so cleanup() can catch any work folder the fetch leaves
    // behind.
    m_temporary = test::entriesOf(QDir::tempPath());
}

void TestLatestRelease::cleanup()
{
    // whatever happened, no work folder and no part of an archive stays behind
    QCOMPARE(test::entriesOf(QDir::tempPath()), m_temporary);
    // Any entry in the software folder other than kArchive, such as a partial download, counts as
    // a leftover.
    QCOMPARE(leftovers(m_software, {kArchive}), QStringList{});
}

void TestLatestRelease::soundArchiveReplacesTheOldOne()
{
    test::ZoSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(publishRelease(sim), QString());
    // The variable stays set for the rest of the process, so each test sets it again before it
    // fetches.
    qputenv("ZOFTP_MANIFEST_URL", sim.manifestUrl().toUtf8());
    Rig rig(sim.ftpPort());

    const LatestRelease latest = fetchLatestRelease(rig.batches, m_software);
    QCOMPARE(latest.step, LatestRelease::Step::ArchiveDownloaded);
    QCOMPARE(latest.archiveName, kArchive);
    QVERIFY(latest.download.succeeded());
    // Success means the local file now matches the served archive byte for byte.
    QCOMPARE(test::readFile(m_software + kArchive),
             test::readFile(sim.webRoot() + QStringLiteral("/Software/zo/") + kArchive));
    QVERIFY(rig.host.errorLog.isEmpty());
}

void TestLatestRelease::otherThanAnArchiveLeavesTheOldOne_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("cause"); // %1 the archive's size
    // Only the causes where the bad body reached the archive check end with this sentence; the
    // size and announced-length failures do not.
    const QString kept = QStringLiteral("; the release_9.9.zip already there was left as it was");
    // A web page answered with status 200 must still be refused because its body is not a zip
    // archive.
    QTest::newRow("HTML page with status 200")
        << QStringList{"--web-html", "release*.zip"} << kReleaseArchiveLimit
        << "an HTML page, not a zip archive" + kept;
    // "%1" is filled in at run time with the served file's size, since that size is known only
    // once the archive is written.
    QTest::newRow("cut short, length given")
        << QStringList{"--web-cut-after", "20000"} << kReleaseArchiveLimit
        << "only 20000 of the %1 bytes arrived";
    QTest::newRow("cut short, no length given")
        << QStringList{"--web-cut-after", "20000", "--web-no-length"} << kReleaseArchiveLimit
        << "a zip archive cut short or damaged (Not a zip archive)" + kept;
    QTest::newRow("larger than allowed")
        << QStringList{} << qint64(20000) << "larger than 20000 bytes";
    QTest::newRow("larger than allowed, no length given")
        << QStringList{"--web-no-length"} << qint64(20000) << "larger than 20000 bytes";
}

void TestLatestRelease::otherThanAnArchiveLeavesTheOldOne()
{
    QFETCH(QStringList, fault);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, cause);
    test::ZoSim sim(fault);
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(publishRelease(sim), QString());
    const QString served = sim.webRoot() + QStringLiteral("/Software/zo/") + kArchive;
    if (cause.contains(QLatin1String("%1")))
        cause = cause.arg(QFileInfo(served).size());
    qputenv("ZOFTP_MANIFEST_URL", sim.manifestUrl().toUtf8());
    Rig rig(sim.ftpPort());
    LatestReleaseLimits limits;
    limits.archiveSizeLimit = sizeLimit;

    const LatestRelease latest = fetchLatestRelease(rig.batches, m_software, limits);
    // Even when the download fails, the step reached is ArchiveDownloaded; the failure is reported
    // in latest.download.
    QCOMPARE(latest.step, LatestRelease::Step::ArchiveDownloaded);
    QVERIFY(!latest.download.succeeded());
    QCOMPARE(latest.download.failureCause, cause);
    // the good archive of that name is as it was, and nothing else arrived
    QCOMPARE(test::readFile(m_software + kArchive), m_oldArchive);
    const QString url = sim.httpUrl(QStringLiteral("Software/zo/") + kArchive);
    // Each failure is expected in the host's error log as "Failed HTTP download: <url>: <cause>".
    QVERIFY2(rig.host.errorLog.contains("Failed HTTP download: " + url + ": " + cause),
             qPrintable(rig.host.errorLog.join('\n')));
}

void TestLatestRelease::manifestNotFetched_data()
{
    // The "--no-http-faults" marker makes the list non-empty for a server that listens without
    // faults; it is removed before the simulator sees it.
    QTest::addColumn<QStringList>("fault"); // empty: nothing listens
    QTest::addColumn<QString>("path");      // below the web root
    QTest::addColumn<QString>("cause");
    QTest::newRow("not on the server") << QStringList{"--no-http-faults"} << "Software/gone.ini"
                                       << "the server answered 404";
    QTest::newRow("nothing listening") << QStringList{} << "Software/zo/setup3.ini"
                                       << "connection refused";
    // a byte every tenth of a second: never silent, never done
    QTest::newRow("dripping") << QStringList{"--web-rate", "10"} << "Software/zo/setup3.ini"
                              << "it had not arrived after 1.5 s";
}

void TestLatestRelease::manifestNotFetched()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, path);
    QFETCH(QString, cause);
    const bool listening = !fault.isEmpty();
    fault.removeAll(QStringLiteral("--no-http-faults"));
    test::ZoSim sim(fault);
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(publishRelease(sim), QString());
    // When nothing should listen, the URL points at a closed local port, so the connection is
    // refused.
    const QString url =
        listening ? sim.httpUrl(path)
                  : QStringLiteral("http://127.0.0.1:%1/%2").arg(test::closedPort()).arg(path);
    qputenv("ZOFTP_MANIFEST_URL", url.toUtf8());
    // a manifest someone left where the program once kept its own, naming a real archive
    QVERIFY(test::writeFile(test::guessableWorkFolder() + QStringLiteral("setup3.ini"),
                            manifestNaming(sim.httpUrl(QStringLiteral("Software/zo/r.exe")))));
    // The guard removes the planted folder even when a QVERIFY or QCOMPARE returns early.
    auto unplant = qScopeGuard([] { QDir(test::guessableWorkFolder()).removeRecursively(); });
    Rig rig(sim.ftpPort());
    LatestReleaseLimits limits;
    limits.manifestDeadlineMs = 1500;
    QElapsedTimer clock;
    clock.start();

    const LatestRelease latest = fetchLatestRelease(rig.batches, m_software, limits);
    // The fetch must give up within 10 s, which the dripping row would exceed if the deadline were
    // not kept.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(latest.step, LatestRelease::Step::ManifestUnreadable);
    QCOMPARE(
        latest.problem,
        QStringLiteral("The release manifest could not be fetched from %1: %2").arg(url, cause));
    QVERIFY2(rig.host.errorLog.contains("Failed HTTP download: " + url + ": " + cause),
             qPrintable(rig.host.errorLog.join('\n')));
    // nothing but the manifest was asked for
    QCOMPARE(httpGets(sim), listening ? QStringList{"/" + path} : QStringList{});
    QCOMPARE(test::readFile(m_software + kArchive), m_oldArchive);
}

void TestLatestRelease::noUsableTemporaryFolder()
{
    test::ZoSim sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(publishRelease(sim), QString());
    qputenv("ZOFTP_MANIFEST_URL", sim.manifestUrl().toUtf8());
    const QString missing = test::testHome() + QStringLiteral("/no/such/folder");
    // Points the temporary folder at a path that does not exist for the length of this test.
    const test::TemporaryFolderOverride temporary(missing);
    Rig rig(sim.ftpPort());

    const LatestRelease latest = fetchLatestRelease(rig.batches, m_software);
    QCOMPARE(latest.step, LatestRelease::Step::ManifestUnreadable);
    // The path in the message uses native separators, so the expected prefix is built the same
    // way.
    QVERIFY2(latest.problem.startsWith("No private work folder could be made in " +
                                       QDir::toNativeSeparators(missing) + ": "),
             qPrintable(latest.problem));
    QVERIFY(httpGets(sim).isEmpty());
    // Failing to make a work folder must not create the missing path either.
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(test::readFile(m_software + kArchive), m_oldArchive);
}

ZO_TEST_MAIN(TestLatestRelease, QCoreApplication, false)
#include "TestLatestRelease.moc"
