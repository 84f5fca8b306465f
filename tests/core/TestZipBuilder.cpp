// Extracting release archives: every file flat into one folder, replacing, with progress; a
// broken archive or folder told and never half written; an archive with an entry that cannot be
// written here, or that would unpack to far more than it is, refused before anything is written.

#include "TestEnvironment.h"
#include "ZipArchives.h"
#include "core/files/ArchiveRules.h"
#include "core/files/TZipBuilder.h"
#include "core/window/ShownText.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace zo;
using test::ZipEntry;

// Registers ZipEntry with Qt's meta-type system, so that QList<ZipEntry> can be the type of a
// QTest data column in the _data functions below.
Q_DECLARE_METATYPE(zo::test::ZipEntry)

namespace {

// Fills a buffer with bytes that depend on their position: byte i is (i * 7 + i / 251 + seed) &
// 0xFF. For example, with seed 0, byte 1 is 7 and byte 251 is (1757 + 1) & 0xFF = 222. The i / 251
// term steps up every 251 bytes, so the sequence does not repeat every 256 bytes. A different seed
// shifts every byte, so two entries of the same size still differ.
QByteArray pattern(int size, int seed = 0)
{
    // Left uninitialised because the loop below writes every byte.
    QByteArray data(size, Qt::Uninitialized);
    for (int at = 0; at < size; ++at)
        data[at] = static_cast<char>((at * 7 + at / 251 + seed) & 0xFF);
    return data;
}

// A builder whose failures and progress are kept for the test to read.
struct Extractor
{
    // Both hooks are set before any Extract call, so every report and progress step of the first
    // extraction is caught. The lambdas capture this, so an Extractor must stay where it was built
    // for as long as zip can call them.
    Extractor()
    {
        // Every failure text is appended. The tests count these entries to prove that one failure
        // gives exactly one report.
        zip.setErrorReporter([this](const QString& text) { errors << text; });
        // Each progress step is kept as (total, percent). The tests read the last pair, (0, 101),
        // as the mark that the extraction has ended, even after a failure.
        QObject::connect(&zip, &TZipBuilder::OnTotalProgress, [this](qint64 total, int percent) {
            progress << qMakePair(total, percent);
        });
    }

    // Sets the archive and target folder, then runs Extract and returns its count unchanged. The
    // tests expect 0 when an archive is refused, and the number of whole files written when it is
    // cancelled.
    int extract(const QString& archive, const QString& folder)
    {
        zip.FileName = archive;
        zip.ExtrBaseDir = folder;
        return zip.Extract();
    }

    TZipBuilder zip;
    QStringList errors;
    QList<QPair<qint64, int>> progress;
};

// Lists every path under the folder that contains ".part". The tests use it to prove that no
// partly written file is left behind after a failure or a cancel.
QStringList partFilesIn(const QString& folder)
{
    return test::treeOf(folder).filter(QStringLiteral(".part"));
}

// Data that packs about as well as programs do: a block of noise, repeated. One repeated byte
// would pack a thousand times and be refused as a bomb.
QByteArray noiseBlock(int size = 8192, int seed = 0)
{
    // The buffer is uninitialised because every byte is written below.
    QByteArray data(size, Qt::Uninitialized);
    // Adding the seed to the starting state gives a different block for each seed, so entries
    // built from seeds 0, 1 and 2 do not pack into one another.
    quint32 state = 2463534242u + static_cast<quint32>(seed);
    // An xorshift step per byte: the state is mixed with shifted copies of itself, and its low
    // byte is kept. This gives data with little to pack within a block.
    for (int at = 0; at < size; ++at) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        data[at] = static_cast<char>(state & 0xFF);
    }
    return data;
}

} // namespace

// Each test function, and each row of a data-driven one, runs in a fresh temporary folder made by
// init().
class TestZipBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesEveryFileFlat();
    void replacesFilesOfTheSameName();
    void progressRisesToTheEnd();
    void claimedSizesAreHeldToTheirWord_data();
    void claimedSizesAreHeldToTheirWord();
    void bombsAreRefusedBeforeWriting_data();
    void bombsAreRefusedBeforeWriting();
    void failuresAreReported_data();
    void failuresAreReported();
    void entryNames_data();
    void entryNames();
    void entriesThatCannotBeWrittenRefuseTheArchive_data();
    void entriesThatCannotBeWrittenRefuseTheArchive();
    void cancelLeavesNoPartialFile();

private:
    // The relative part may end in '/', for example "out/". The result then ends in a separator,
    // and the tests append file names to it directly.
    QString path(const QString& relative) const { return m_work->path() + '/' + relative; }

    // Replaced in init() before every test function and every data row. The previous QTemporaryDir
    // is destroyed at that moment, and by default it removes its folder.
    std::unique_ptr<QTemporaryDir> m_work;
};

void TestZipBuilder::init()
{
    // A new folder for each row, so that files written by one row never show up in treeOf for the
    // next.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

// Each entry goes straight into the target folder with no subfolders. A folder entry ("docs/")
// writes nothing, and the archive's folder structure is not rebuilt.
void TestZipBuilder::writesEveryFileFlat()
{
    const QString archive = path("release_2.zip");
    const QByteArray bitstream = pattern(300000);
    // writeZip returns an empty string on success. Any other text is its reason for failing, and
    // QCOMPARE then shows that reason.
    QCOMPARE(test::writeZip(archive, {{"bin/zoapp", "app"},
                                      {"fpga/top.bin", bitstream},
                                      {"readme.txt", "read me", ZipEntry::Stored},
                                      {"docs/", ""},
                                      {"docs/a/notes.txt", "first"},
                                      {"docs/b/notes.txt", "second"}}),
             QString());
    // made with its missing parents
    const QString folder = path("not/made/yet/");
    Extractor extractor;
    extractor.extract(archive, folder);

    QCOMPARE(extractor.errors, QStringList());
    QCOMPARE(test::treeOf(folder), (QStringList{"notes.txt", "readme.txt", "top.bin", "zoapp"}));
    QCOMPARE(test::readFile(folder + "zoapp"), QByteArray("app"));
    // The 300000-byte bitstream is deflated by default, so this checks a large packed entry byte
    // for byte.
    QCOMPARE(test::readFile(folder + "top.bin"), bitstream);
    QCOMPARE(test::readFile(folder + "readme.txt"), QByteArray("read me"));
    // which of two same-named entries wins is not settled; one whole file is
    const QByteArray notes = test::readFile(folder + "notes.txt");
    // The failure message prints whatever content was found, so a file mixing both entries would
    // show up.
    QVERIFY2(notes == "first" || notes == "second", notes.constData());
    // Walking from "not" shows only the folder chain and the four files. No "bin", "fpga" or
    // "docs" subfolder was made.
    QCOMPARE(test::treeOf(path("not")),
             (QStringList{"made", "made/yet", "made/yet/notes.txt", "made/yet/readme.txt",
                          "made/yet/top.bin", "made/yet/zoapp"}));
}

void TestZipBuilder::replacesFilesOfTheSameName()
{
    const QString archive = path("release_3.zip");
    QCOMPARE(test::writeZip(archive, {{"setup/readme.txt", "new"}, {"zoapp", "new app"}}),
             QString());
    const QString folder = path("out");
    // The old text is longer than "new". If the file were written over in place instead of
    // replaced, its old tail would remain and the comparison below would fail.
    QVERIFY(test::writeFile(folder + "/readme.txt", "the old text, longer than the new one"));
    // A file that is not in the archive must survive. Extraction replaces by name and never
    // empties the folder first.
    QVERIFY(test::writeFile(folder + "/other.txt", "not in the archive"));

    Extractor extractor;
    extractor.extract(archive, folder);
    QCOMPARE(extractor.errors, QStringList());
    QCOMPARE(test::readFile(folder + "/readme.txt"), QByteArray("new"));
    QCOMPARE(test::readFile(folder + "/zoapp"), QByteArray("new app"));
    QCOMPARE(test::readFile(folder + "/other.txt"), QByteArray("not in the archive"));
    // "setup/readme.txt" landed flat as "readme.txt", and no "setup" folder was made.
    QCOMPARE(test::treeOf(folder), (QStringList{"other.txt", "readme.txt", "zoapp"}));
}

void TestZipBuilder::progressRisesToTheEnd()
{
    const QString archive = path("release_4.zip");
    // Three entries of 700000 bytes each, the last one stored rather than deflated. Progress must
    // count both kinds, against a total of 2100000.
    QCOMPARE(test::writeZip(archive, {{"a.bin", pattern(700000, 1)},
                                      {"b.bin", pattern(700000, 2)},
                                      {"c.bin", pattern(700000, 3), ZipEntry::Stored}}),
             QString());
    Extractor extractor;
    extractor.extract(archive, path("out/"));

    QCOMPARE(extractor.errors, QStringList());
    QVERIFY(extractor.progress.size() >= 2);
    // The final pair is the end mark: total 0 and percent 101. It lies outside the 0 to 100 range
    // of a running report, so it can be told apart from them.
    QCOMPARE(extractor.progress.last(), qMakePair(qint64(0), 101));
    // Every pair except the end mark.
    const auto running = extractor.progress.mid(0, extractor.progress.size() - 1);
    int previous = 0;
    for (const auto& [total, percent] : running) {
        QCOMPARE(total, qint64(3 * 700000));
        // The percentages never fall and never pass 100.
        QVERIFY2(percent >= previous && percent <= 100, qPrintable(QString::number(percent)));
        previous = percent;
    }
    // The running reports reach 100 before the end mark is sent.
    QCOMPARE(running.last().second, 100);
}

void TestZipBuilder::claimedSizesAreHeldToTheirWord_data()
{
    QTest::addColumn<quint64>("claimed");
    QTest::addColumn<QString>("problem");
    // two of them add up past the largest signed 64-bit number
    QTest::newRow("beyond any disk") << quint64(0x7FFFFFFFFFFFFF00) << "times its packed size";
    QTest::newRow("largest there is") << quint64(0xFFFFFFFFFFFFFFFF) << "times its packed size";
    // found only while writing: the entry is stopped at the size it declares
    QTest::newRow("far too small") << quint64(16) << "holds more than the 16 bytes it declares";
}

// Each row writes an archive whose two 5000-byte entries both claim the row's size. The extraction
// must be refused with one report naming the problem, the archive and the first entry.
void TestZipBuilder::claimedSizesAreHeldToTheirWord()
{
    QFETCH(quint64, claimed);
    QFETCH(QString, problem);
    const QString archive = path("claims.zip");
    const QByteArray content = pattern(5000);
    QCOMPARE(test::writeZipClaimingSize(archive, {"one.bin", "two.bin"}, content, claimed),
             QString());
    Extractor extractor;
    // Extract returns 0: no file counts as written when the archive is refused.
    QCOMPARE(extractor.extract(archive, path("out/")), 0);

    QCOMPARE(extractor.errors.size(), 1);
    QVERIFY2(extractor.errors.first().contains(problem), qPrintable(extractor.errors.first()));
    QVERIFY2(extractor.errors.first().contains(archive), qPrintable(extractor.errors.first()));
    // The entry is named in double quotes, as the report gives entry names.
    QVERIFY2(extractor.errors.first().contains("\"one.bin\""),
             qPrintable(extractor.errors.first()));
    QCOMPARE(extractor.progress.last(), qMakePair(qint64(0), 101));
    // No running report may show a negative total or a percent outside 0 to 100. A claimed size
    // near the 64-bit limit must not appear in the progress as an overflowed value.
    for (const auto& [total, percent] : extractor.progress.mid(0, extractor.progress.size() - 1)) {
        QVERIFY2(total >= 0, qPrintable(QString::number(total)));
        QVERIFY2(percent >= 0 && percent <= 100, qPrintable(QString::number(percent)));
    }
    // In the "far too small" row, one.bin was being written when its extra bytes were found. Its
    // partial output must be gone, and no ".part" file may remain anywhere in the work folder.
    QCOMPARE(test::treeOf(path("out")), QStringList());
    QCOMPARE(partFilesIn(m_work->path()), QStringList());
}

void TestZipBuilder::bombsAreRefusedBeforeWriting_data()
{
    QTest::addColumn<QList<ZipEntry>>("entries");
    // A value of 0 leaves MaxExtractedSize at its default.
    QTest::addColumn<qint64>("maxSize"); // 0: the program's own limit
    QTest::addColumn<QString>("problem");
    // 16 MiB of zeros packs into some 16 KiB
    QTest::newRow("ratio bomb") << QList<ZipEntry>{{"first.bin", "first"},
                                                   {"zeros.bin", QByteArray(1024, '\0'),
                                                    ZipEntry::Deflated, 16 << 10}}
                                << qint64(0) << "times its packed size";
    // each entry within the ratio, all of them past the total
    QTest::newRow("too much in all")
        << QList<ZipEntry>{{"a.bin", noiseBlock(), ZipEntry::Deflated, 128},
                           {"b.bin", noiseBlock(8192, 1), ZipEntry::Deflated, 128},
                           {"c.bin", noiseBlock(8192, 2), ZipEntry::Deflated, 128}}
        << qint64(2 << 20) << "unpack to more than the 2097152 bytes accepted";
}

void TestZipBuilder::bombsAreRefusedBeforeWriting()
{
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(qint64, maxSize);
    QFETCH(QString, problem);
    const QString archive = path("bomb.zip");
    QCOMPARE(test::writeZip(archive, entries), QString());
    Extractor extractor;
    // The limit is changed only for rows that give one, so the ratio row is checked against the
    // builder's own default.
    if (maxSize > 0)
        extractor.zip.MaxExtractedSize = maxSize;
    QCOMPARE(extractor.extract(archive, path("out/")), 0);

    QCOMPARE(extractor.errors.size(), 1);
    QVERIFY2(extractor.errors.first().contains(problem), qPrintable(extractor.errors.first()));
    // The builder itself records the failure, as well as reporting it.
    QVERIFY(extractor.zip.extractFailed());
    // not even the folder was made
    QVERIFY(!QFileInfo::exists(path("out")));
    // The work folder holds only the archive. The refusal came before any folder, file or ".part"
    // file was made.
    QCOMPARE(test::treeOf(m_work->path()), QStringList{"bomb.zip"});
}

void TestZipBuilder::failuresAreReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");         // what the report must name
    QTest::addColumn<QStringList>("extracted"); // what the folder holds afterwards
    // The size of bad.bin. At 100000 bytes one thread extracts the archive; the 3 MiB row is large
    // enough for two.
    QTest::addColumn<int>("damagedSize");
    QTest::newRow("missing archive") << "missing"
                                     << "archive" << QStringList() << 100000;
    QTest::newRow("not a zip") << "text"
                               << "archive" << QStringList() << 100000;
    QTest::newRow("truncated") << "truncated"
                               << "archive" << QStringList() << 100000;
    // the whole entries before the damaged one go again; the old copy of the damaged one stays
    QTest::newRow("bad checksum") << "checksum"
                                  << "archive" << QStringList{"bad.bin"} << 100000;
    // large enough for two threads: the other one's files go again too, and one report is made
    QTest::newRow("bad checksum, two threads")
        << "checksum"
        << "archive" << QStringList{"bad.bin"} << 3 * 1024 * 1024;
    QTest::newRow("folder cannot be made") << "blocked"
                                           << "folder" << QStringList() << 100000;
}

// One data row builds a sound archive and then damages the archive, or blocks the target folder,
// in the way the row names. Every row must give exactly one report that names the archive or the
// folder, then the end mark. Afterwards no extraction may still be running, and no ".part" file
// may be left.
void TestZipBuilder::failuresAreReported()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    QFETCH(QStringList, extracted);
    QFETCH(int, damagedSize);

    const QString archive = path("release.zip");
    QString folder = path("out/");
    // Seed 9 gives bad.bin content that differs from the other test data, so writeWithBadChecksum
    // can find and damage exactly this entry's bytes.
    const QByteArray damaged = pattern(damagedSize, 9);
    // bad.bin sits between two good entries, so the checksum rows have whole entries both before
    // and after the damaged one.
    QCOMPARE(test::writeZip(archive, {{"good.txt", "good"},
                                      {"bad.bin", damaged, ZipEntry::Stored},
                                      {"last.txt", "last"}}),
             QString());
    if (fault == "missing") {
        QVERIFY(QFile::remove(archive));
    } else if (fault == "text") {
        QVERIFY(test::writeFile(archive, "not even a zip"));
    } else if (fault == "truncated") {
        const QByteArray whole = test::readFile(archive);
        // Keeps only the first half of the bytes. The directory at the end of a zip archive is
        // lost, along with part of the data.
        QVERIFY(test::writeFile(archive, whole.left(whole.size() / 2)));
    } else if (fault == "checksum") {
        QCOMPARE(test::writeWithBadChecksum(archive, damaged), QString());
        // An earlier copy of bad.bin is placed in the folder. The row can then prove that a failed
        // entry never replaces a file already there.
        QVERIFY(test::writeFile(folder + "bad.bin", "the old copy"));
    } else if (fault == "blocked") {
        // A plain file stands where a parent folder must go, so making "blocker/out/" fails. The
        // report must then name the folder.
        QVERIFY(test::writeFile(path("blocker"), "a file where a folder should be"));
        folder = path("blocker/out/");
    }

    Extractor extractor;
    extractor.extract(archive, folder);

    QCOMPARE(extractor.errors.size(), 1);
    // Whether the row's report must contain the archive path or the target folder path.
    const QString subject = named == "archive" ? archive : folder;
    QVERIFY2(extractor.errors.first().contains(subject), qPrintable(extractor.errors.first()));
    QCOMPARE(extractor.progress.last(), qMakePair(qint64(0), 101));
    // After a failure the builder is no longer extracting, so a later Extract call can start.
    QVERIFY(!extractor.zip.isExtracting());
    QCOMPARE(test::treeOf(folder), extracted);
    if (fault == "checksum")
        QCOMPARE(test::readFile(folder + "bad.bin"), QByteArray("the old copy"));
    QCOMPARE(partFilesIn(m_work->path()), QStringList());
}

void TestZipBuilder::entryNames_data()
{
    QTest::addColumn<QString>("name");
    // Whether the name is a folder entry, as a trailing '/' marks.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("problem"); // the start of it; empty for none
    QTest::newRow("plain") << "zoapp" << false << "zoapp"
                           << "";
    QTest::newRow("in folders") << "bin/x/zoapp" << false << "zoapp"
                                << "";
    QTest::newRow("backslashes") << "bin\\zoapp" << false << "zoapp"
                                 << "";
    QTest::newRow("from here") << "./bin/zoapp" << false << "zoapp"
                               << "";
    QTest::newRow("folder") << "docs/" << true << ""
                            << "has no file name";
    QTest::newRow("parent") << "../evil.txt" << false << "evil.txt"
                            << "climbs out";
    QTest::newRow("up through a folder") << "a/../../evil.txt" << false << "evil.txt"
                                         << "climbs out";
    QTest::newRow("backslashed parent") << "..\\evil.txt" << false << "evil.txt"
                                        << "climbs out";
    QTest::newRow("absolute") << "/abs/evil.txt" << false << "evil.txt"
                              << "is an absolute path";
    QTest::newRow("drive") << "C:\\evil.txt" << false << "evil.txt"
                           << "is an absolute path";
    // With no separator after "C:", the whole name is its base name. It is refused for the ':'
    // character, not as an absolute path.
    QTest::newRow("drive, no separator") << "C:evil.txt" << false << "C:evil.txt"
                                         << "holds one of the characters";
    QTest::newRow("dots") << ".." << false << ".."
                          << "climbs out";
    // The base name of "a/." is ".", and it is refused like "..".
    QTest::newRow("dot") << "a/." << false << "."
                         << "climbs out";
    // Refused for a device name even with an extension after it.
    QTest::newRow("device") << "bin/aux.cfg" << false << "aux.cfg"
                            << "has a name Windows keeps";
    QTest::newRow("forbidden") << "a<b>.bin" << false << "a<b>.bin"
                               << "holds one of the characters";
    QTest::newRow("control") << "evil\n.txt" << false << "evil\n.txt"
                             << "holds a control character";
    QTest::newRow("trailing dot") << "bin/zoapp." << false << "zoapp."
                                  << "ends with a dot";
}

// Checks the three name rules from ArchiveRules on one name per row. Each row also runs the same
// shownSafely check, which does not depend on the row.
void TestZipBuilder::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, baseName);
    QFETCH(QString, problem);
    QCOMPARE(isFolderEntry(name), folder);
    QCOMPARE(entryBaseName(name), baseName);
    const QString found = entryNameProblem(name);
    // An empty expected problem requires that no problem was found. Otherwise only the start of
    // the text is compared, because the rest of the message may vary.
    QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.startsWith(problem), qPrintable(found));
    // The control bytes ESC and DEL become the visible escapes \x1b and \x7f, while the printable
    // "[2J" between them is kept as it is.
    QCOMPARE(shownSafely(QStringLiteral("a\x1b[2J\x7f.bin")), QStringLiteral("a\\x1b[2J\\x7f.bin"));
}

void TestZipBuilder::entriesThatCannotBeWrittenRefuseTheArchive_data()
{
    QTest::addColumn<QList<ZipEntry>>("entries");
    QTest::addColumn<QString>("refused"); // the entry the message names
    // The harmless entry comes first in every row. The refusal must come before even this one is
    // written, as the tree check in the test shows.
    const ZipEntry safe{"docs/safe.txt", "safe"};
    QTest::newRow("parent folder") << QList<ZipEntry>{safe, {"../evil.txt", "E"}} << "../evil.txt";
    QTest::newRow("far up") << QList<ZipEntry>{safe, {"../../../../evil.txt", "E"}}
                            << "../../../../evil.txt";
    QTest::newRow("absolute") << QList<ZipEntry>{safe, {"/abs/evil.txt", "E"}} << "/abs/evil.txt";
    QTest::newRow("up through a folder")
        << QList<ZipEntry>{safe, {"a/../../evil.txt", "E"}} << "a/../../evil.txt";
    QTest::newRow("backslashes") << QList<ZipEntry>{safe, {"..\\..\\evil.txt", "E"}}
                                 << "..\\..\\evil.txt";
    QTest::newRow("drive letter") << QList<ZipEntry>{safe, {"C:\\evil.txt", "E"}} << "C:\\evil.txt";
    QTest::newRow("link, then a file through it")
        << QList<ZipEntry>{safe,
                           {"link", "../../..", ZipEntry::SymbolicLink},
                           {"link/evil.txt", "E"}}
        << "link";
    QTest::newRow("link to a file outside")
        << QList<ZipEntry>{safe, {"passwd", "/etc/passwd", ZipEntry::SymbolicLink}} << "passwd";
    QTest::newRow("dots") << QList<ZipEntry>{safe, {"..", "E"}} << "..";
    QTest::newRow("device name") << QList<ZipEntry>{safe, {"aux.cfg", "E"}} << "aux.cfg";
    QTest::newRow("forbidden character") << QList<ZipEntry>{safe, {"a<b>.bin", "E"}} << "a<b>.bin";
    // The line break is named as \x0a, in the form shownSafely gives, so a report line cannot be
    // split.
    QTest::newRow("line break") << QList<ZipEntry>{safe, {"evil\n.txt", "E"}} << "evil\\x0a.txt";
}

// Each row holds one entry that cannot be written. The whole archive must be refused with one
// report quoting that entry, and nothing may be written anywhere.
void TestZipBuilder::entriesThatCannotBeWrittenRefuseTheArchive()
{
    QFETCH(QList<ZipEntry>, entries);
    QFETCH(QString, refused);
    const QString archive = path("hostile.zip");
    QCOMPARE(test::writeZip(archive, entries), QString());
    // The folder is four levels deep, so every relative escape stays inside the work folder, where
    // the tree check can see it. From ".../sandbox/a/b/out/", "../evil.txt" would land in b,
    // "../../../../evil.txt" in the work folder itself, and a link to "../../.." would point at
    // sandbox.
    const QString folder = path("sandbox/a/b/out/");
    // The folder exists beforehand, so the refusal is tested against a real target folder and not
    // one that still has to be made.
    QVERIFY(QDir().mkpath(folder));

    Extractor extractor;
    QCOMPARE(extractor.extract(archive, folder), 0);

    // the whole archive is refused, and says which entry made it so
    QCOMPARE(extractor.errors.size(), 1);
    QVERIFY2(extractor.errors.first().contains("\"" + refused + "\""),
             qPrintable(extractor.errors.first()));
    QVERIFY(extractor.zip.extractFailed());
    // Only the archive and the empty folder chain remain.
    QCOMPARE(test::treeOf(m_work->path()), (QStringList{"hostile.zip", "sandbox", "sandbox/a",
                                                        "sandbox/a/b", "sandbox/a/b/out"}));
    // Escapes that would leave the work folder are checked where they would have landed: at the
    // absolute path, and one level above the work folder.
    QVERIFY(!QFileInfo::exists("/abs/evil.txt"));
    QVERIFY(!QFileInfo::exists(QFileInfo(m_work->path()).absolutePath() + "/evil.txt"));
}

void TestZipBuilder::cancelLeavesNoPartialFile()
{
    // 16 entries, each 8192 bytes of noise repeated 512 times: 4 MiB each, 64 MiB in all. That is
    // large enough that a cancel arrives while files are still being written.
    constexpr int kEntries = 16;
    const QByteArray block = noiseBlock();
    // The content every whole file must have once extracted.
    const QByteArray content = block.repeated(512);
    QList<ZipEntry> entries;
    for (int index = 0; index < kEntries; ++index)
        entries << ZipEntry{QStringLiteral("part%1.bin").arg(index), block, ZipEntry::Deflated,
                            512};
    const QString archive = path("large.zip");
    QCOMPARE(test::writeZip(archive, entries), QString());
    const QString folder = path("out/");

    Extractor extractor;
    const auto cancelling =
        QObject::connect(&extractor.zip, &TZipBuilder::OnTotalProgress, [&](qint64, int percent) {
            if (percent <= 100)
                extractor.zip.Cancel();
        });
    const int written = extractor.extract(archive, folder);

    // The cancel stopped the extraction before all 16 entries were written.
    QVERIFY2(written < kEntries, qPrintable(QString::number(written)));
    // A cancel is not reported as a failure.
    QCOMPARE(extractor.errors, QStringList());
    QCOMPARE(extractor.progress.last(), qMakePair(qint64(0), 101));
    // what arrived arrived whole; the file being written when the cancel came is gone
    const QStringList found = test::treeOf(folder);
    // The folder holds exactly the files Extract counted. The one being written when the cancel
    // came was removed, not left short.
    QCOMPARE(found.size(), written);
    for (const QString& name : found)
        QVERIFY2(test::readFile(folder + name) == content, qPrintable(name));

    // a cancel outside an extraction does not stop the next one
    extractor.zip.Cancel();
    const QString small = path("small.zip");
    QCOMPARE(test::writeZip(small, {{"one.txt", "1"}, {"two.txt", "2"}}), QString());
    // Removing the cancelling slot before the second extraction means only the earlier Cancel call
    // could stop it. Both files must arrive.
    QObject::disconnect(cancelling);
    QCOMPARE(extractor.extract(small, path("again/")), 2);
    QCOMPARE(test::treeOf(path("again")), (QStringList{"one.txt", "two.txt"}));
}

ZO_TEST_MAIN(TestZipBuilder, QCoreApplication, false)
#include "TestZipBuilder.moc"
