// The check a downloaded release archive passes before it is kept: it opens as a zip archive
// and every entry reads whole, within a bound on what is read.

#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "core/files/ZipCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>

using namespace zo;
using test::ZipEntry;

namespace {

// Each case writes its archive under the test home, in a "zipcheck" subfolder named here.
QString folder()
{
    return test::testHome() + QStringLiteral("/zipcheck/");
}

// A sound archive with a stored entry that other cases damage.
QString writeSound(const QString& path, const QByteArray& stored)
{
    // bin/zoapp is its text repeated 1000 times and deflated. The stored entry is the one the
    // "checksum" and "cut" rows damage.
    return test::writeZip(path, {{"bin/zoapp", "the application", ZipEntry::Deflated, 1000},
                                 {"fpga/top.bin", stored, ZipEntry::Stored},
                                 {"readme.txt", "read me"}});
}

} // namespace

class TestZipCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void bombsAreBounded_data();
    void bombsAreBounded();
    void cancelStopsTheCheck();
};

void TestZipCheck::verdicts_data()
{
    QTest::addColumn<QString>("damage");
    // "no entries" is a valid zip archive and passes. Only damage or the wrong kind of file gives
    // a verdict.
    QTest::addColumn<QString>("verdict"); // the start of what the check says; empty: sound
    QTest::newRow("sound") << "none" << QString();
    QTest::newRow("empty archive") << "no entries" << QString();
    QTest::newRow("html page") << "html"
                               << "an HTML page, not a zip archive";
    QTest::newRow("empty file") << "empty"
                                << "an empty file, not a zip archive";
    QTest::newRow("plain text") << "text"
                                << "not a zip archive";
    QTest::newRow("cut short") << "cut"
                               << "a zip archive cut short or damaged (";
    QTest::newRow("bad checksum") << "checksum"
                                  << "its entry fpga/top.bin does not read whole (";
}

// Builds one file per row, sound or damaged as the row says, and checks that checkZipArchive
// returns nothing for a sound archive. For a damaged one, its verdict must start with the row's
// text.
void TestZipCheck::verdicts()
{
    QFETCH(QString, damage);
    QFETCH(QString, verdict);
    // The file is named after the data tag, for example "bad checksum.zip", so each row has its
    // own file.
    const QString path = folder() + QTest::currentDataTag() + QStringLiteral(".zip");
    const QByteArray stored(200000, 's');
    // The cut and checksum rows start from the sound archive and damage it afterwards.
    if (damage == "none" || damage == "cut" || damage == "checksum")
        QCOMPARE(writeSound(path, stored), QString());
    if (damage == "no entries")
        QCOMPARE(test::writeZip(path, {}), QString());
    if (damage == "html")
        QVERIFY(test::writeFile(path, "\r\n  <!DOCTYPE html>\n<html><body>Moved</body></html>\n"));
    if (damage == "empty")
        QVERIFY(test::writeFile(path, QByteArray()));
    if (damage == "text")
        QVERIFY(test::writeFile(path, "DownloadFile=release_2.exe\n"));
    if (damage == "cut") {
        const QByteArray whole = test::readFile(path);
        // Keeps two thirds of the bytes, so the archive's end is missing.
        QVERIFY(test::writeFile(path, whole.left(whole.size() * 2 / 3)));
    }
    if (damage == "checksum")
        QCOMPARE(test::writeWithBadChecksum(path, stored), QString());

    const QString said = checkZipArchive(path);
    if (verdict.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.startsWith(verdict), qPrintable(said));
}

void TestZipCheck::bombsAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    // The most that checkZipArchive may read out of the archive before it gives its verdict.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("verdict");
    // 64 MiB of zeros in a few kilobytes
    QTest::newRow("honest bomb") << "honest" << qint64(16 * 1024 * 1024)
                                 << "its entries unpack to more than 16777216 bytes";
    // a directory that claims sizes it does not have: refused before anything is read
    QTest::newRow("claims far too much")
        << "claims" << qint64(16 * 1024 * 1024) << "its entries unpack to more than 16777216 bytes";
    // one that claims 1000 bytes and unpacks to a mebibyte: what is read counts, not the claim
    QTest::newRow("claims too little")
        << "understates" << qint64(512 * 1024) << "its entries unpack to more than 524288 bytes";
}

// Each row writes an archive of under 1 MiB that unpacks to more than the row's limit. The verdict
// must name the limit, and it must come within 20 seconds, so the check cannot simply unpack
// everything.
void TestZipCheck::bombsAreBounded()
{
    QFETCH(QString, kind);
    QFETCH(qint64, limit);
    QFETCH(QString, verdict);
    const QString path = folder() + QTest::currentDataTag() + QStringLiteral(".zip");
    const QByteArray zeros(1024 * 1024, '\0');
    if (kind == "honest")
        QCOMPARE(test::writeZip(path, {{"zeros.bin", zeros, ZipEntry::Deflated, 64}}), QString());
    if (kind == "claims")
        QCOMPARE(test::writeZipClaimingSize(path, {"a.bin", "b.bin"}, zeros,
                                            std::numeric_limits<quint64>::max() / 2),
                 QString());
    if (kind == "understates")
        QCOMPARE(test::writeZipClaimingSize(path, {"a.bin"}, zeros, 1000), QString());
    // The archive itself is small, so the verdict cannot come from the size of the file.
    QVERIFY2(QFileInfo(path).size() < 1024 * 1024, "a bomb is small");

    QElapsedTimer clock;
    clock.start();
    const QString said = checkZipArchive(path, limit);
    QVERIFY2(said.startsWith(verdict), qPrintable(said));
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

void TestZipCheck::cancelStopsTheCheck()
{
    const QString path = folder() + QStringLiteral("cancelled.zip");
    QCOMPARE(writeSound(path, QByteArray(1000, 's')), QString());
    // The flag is already set when the check starts, so the check stops at its first look at the
    // flag and gives its cancel message.
    std::atomic_bool cancel{true};
    QCOMPARE(checkZipArchive(path, kZipCheckReadLimit, &cancel),
             QStringLiteral("the check was cancelled"));
    // The same archive with the flag cleared passes, showing that the earlier verdict came from
    // the flag and not from the archive.
    cancel = false;
    QCOMPARE(checkZipArchive(path, kZipCheckReadLimit, &cancel), QString());
}

ZO_TEST_MAIN(TestZipCheck, QCoreApplication, false)
#include "TestZipCheck.moc"
