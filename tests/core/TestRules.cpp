// The rules that decide: path splits, drop routing, the command line, the manifest, texts.
// (The rules for local names are in TestLocalNames.)

#include "TestEnvironment.h"
#include "core/device/ProgressTexts.h"
#include "core/device/RemotePath.h"
#include "core/engine/TWebCopy.h"
#include "core/files/LocalFiles.h"
#include "core/files/LocalPaths.h"
#include "core/listing/NameOrder.h"
#include "core/pages/ConfigFile.h"
#include "core/pages/PageOperations.h"
#include "core/releases/Manifest.h"
#include "core/window/DropRouting.h"
#include "core/window/StartUp.h"

#include <QCoreApplication>
#include <QtTest>

using namespace zo;

// Each private slot is one Qt test. A slot ending in _data fills a table whose rows the slot of
// the same name runs one at a time: QFETCH reads a column into a local, and QTEST compares a value
// with the column it names.
class TestRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remotePathSplit_data();
    void remotePathSplit();
    void dropRouting_data();
    void dropRouting();
    void manufacturingMode_data();
    void manufacturingMode();
    void unknownWindowOption_data();
    void unknownWindowOption();
    void titleAndImageHeight();
    void manifestValue_data();
    void manifestValue();
    void archiveUrl_data();
    void archiveUrl();
    void localListing();
    void fileStartTexts_data();
    void fileStartTexts();
    void nameOrder_data();
    void nameOrder();
    void keptConfigNamesAreNeverReused();
};

// The rows show two rules. Backslashes in prefix or name come out as '/', and the file is whatever
// follows the last separator. For example, "factoryapp\\" plus "xilinx\\cpld.xsvf" gives folder
// "factoryapp/xilinx/" and file "cpld.xsvf", and the download path is folder followed by file.
void TestRules::remotePathSplit_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("download");
    QTest::newRow("folder in the name") << "factoryapp\\"
                                        << "xilinx\\cpld.xsvf"
                                        << "factoryapp/xilinx/"
                                        << "cpld.xsvf"
                                        << "factoryapp/xilinx/cpld.xsvf";
    QTest::newRow("root") << "\\"
                          << "system.cfg"
                          << "/"
                          << "system.cfg"
                          << "/system.cfg";
    QTest::newRow("rooted setup") << "\\setup\\"
                                  << "zoapp"
                                  << "/setup/"
                                  << "zoapp"
                                  << "/setup/zoapp";
    QTest::newRow("relative") << "screendumps\\"
                              << "a.bmp"
                              << "screendumps/"
                              << "a.bmp"
                              << "screendumps/a.bmp";
    // A colon also ends the folder, and no slash is added after it: "c:" with "x.txt" gives folder
    // "c:", and the download path "c:x.txt".
    QTest::newRow("colon splits too") << "c:"
                                      << "x.txt"
                                      << "c:"
                                      << "x.txt"
                                      << "c:x.txt";
    // With an empty prefix and no separator in the name, the folder stays empty and the download
    // path is the bare name, with no leading '/'.
    QTest::newRow("no folder") << ""
                               << "tsg"
                               << ""
                               << "tsg"
                               << "tsg";
    // prefix and name are joined as they are, with no separator added
    QTest::newRow("prefix without separator") << "\\patterns"
                                              << "a\\b.pat"
                                              << "/patternsa/"
                                              << "b.pat"
                                              << "/patternsa/b.pat";
}

// Both functions get the same prefix and name, so on every row the split and the joined download
// path have to agree.
void TestRules::remotePathSplit()
{
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    const RemoteSplit split = splitRemotePath(prefix, name);
    QTEST(split.folder, "folder");
    QTEST(split.file, "file");
    QTEST(remoteDownloadPath(prefix, name), "download");
}

// On the software page, only a file whose last extension is .zip is copied, in any letter case.
// "/d.zip/README" is skipped because the dot is in the folder, not the file name. "a.zip.txt" is
// skipped because only the final extension counts.
void TestRules::dropRouting_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("action");
    // The enums go into int columns. dropRouting casts them back before the call and casts the
    // result to int for the comparison.
    const int software = static_cast<int>(DropPage::SoftwareUpdate);
    const int patterns = static_cast<int>(DropPage::TestPatterns);
    const int other = static_cast<int>(DropPage::Other);
    const int copy = static_cast<int>(DropAction::CopyRelease);
    const int take = static_cast<int>(DropAction::TakeTestPattern);
    const int skip = static_cast<int>(DropAction::Skip);
    QTest::newRow("upper-case zip") << software << "/d/A.ZIP" << copy;
    QTest::newRow("mixed-case zip") << software << "/d/Release9.Zip" << copy;
    QTest::newRow("text file") << software << "/d/notes.txt" << skip;
    QTest::newRow("no extension") << software << "/d/README" << skip;
    QTest::newRow("dot in folder only") << software << "/d.zip/README" << skip;
    QTest::newRow("double extension") << software << "/d/a.zip.txt" << skip;
    // The pattern page takes a file with any extension, but not one without an extension.
    QTest::newRow("pattern page takes any file") << patterns << "/d/ramp.pat" << take;
    QTest::newRow("pattern page skips no extension") << patterns << "/d/ramp" << skip;
    // On any other page, even a zip is skipped.
    QTest::newRow("other page") << other << "/d/A.ZIP" << skip;
}

void TestRules::dropRouting()
{
    QFETCH(int, page);
    QFETCH(QString, path);
    QTEST(static_cast<int>(routeDrop(static_cast<DropPage>(page), path)), "action");
}

// Only a first argument that is exactly "-M" turns the mode on. The match is case-sensitive
// ("-m"), uses no other prefix ("/M"), allows nothing extra ("-M1"), and does no trimming (" -M").
// A "-M" in second place is ignored.
void TestRules::manufacturingMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("manufacturing");
    QTest::newRow("-M") << QStringList{"-M"} << true;
    QTest::newRow("-M and more") << QStringList{"-M", "x"} << true;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("-m") << QStringList{"-m"} << false;
    QTest::newRow("/M") << QStringList{"/M"} << false;
    QTest::newRow("-M1") << QStringList{"-M1"} << false;
    QTest::newRow(" -M") << QStringList{" -M"} << false;
    QTest::newRow("-M second") << QStringList{"x", "-M"} << false;
}

void TestRules::manufacturingMode()
{
    QFETCH(QStringList, arguments);
    QTEST(isManufacturingMode(arguments), "manufacturing");
}

// The result is the first argument that looks like an option but is not accepted, or an empty
// string when there is none. File paths, Windows ones included, are not options.
void TestRules::unknownWindowOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("-M") << QStringList{"-M"} << "";
    QTest::newRow("a dropped file") << QStringList{"/home/ana/release_1.6.zip"} << "";
    QTest::newRow("a Windows path") << QStringList{"C:\\Users\\ana\\release.zip"} << "";
    // A lone "-" is not an option, and neither is a path that follows "-M".
    QTest::newRow("-M and a file") << QStringList{"-M", "-", "/tmp/x"} << "";
    // Qt's own window options pass. This includes "-platform", whose value "offscreen" is consumed
    // with it.
    QTest::newRow("Qt's own options")
        << QStringList{"-platform", "offscreen", "--style=fusion", "-reverse", "-M"} << "";
    // After "--" no argument is checked, so "--bogus" there is not reported.
    QTest::newRow("after --") << QStringList{"--", "--bogus"} << "";
    QTest::newRow("--bogus") << QStringList{"--bogus"} << "--bogus";
    QTest::newRow("-m") << QStringList{"-m"} << "-m";
    // Unlike isManufacturingMode, arguments after a file are still checked, so "-M1" in second
    // place is reported.
    QTest::newRow("-M1 after a file") << QStringList{"x.zip", "-M1"} << "-M1";
    // "-reverse" takes no value, so the form "-reverse=yes" is reported whole.
    QTest::newRow("a flag given a value") << QStringList{"-reverse=yes"} << "-reverse=yes";
    // the value of an option is no option of its own
    QTest::newRow("a value that looks like one") << QStringList{"-title", "-M2"} << "";
}

void TestRules::unknownWindowOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, unknown);
    // The zo:: qualifier is needed: inside this member, the bare name would find the test slot of
    // the same name rather than the function under test.
    QCOMPARE(zo::unknownWindowOption(arguments), unknown);
}

void TestRules::titleAndImageHeight()
{
    // The title is the product name, then " - ", then the version string as given.
    QCOMPARE(titleWithVersion(kProductName, QStringLiteral("1.5.0.0")),
             QStringLiteral("Corvane Zo FTP Client - 1.5.0.0"));
    // These cases fix the rounding. 467 gives 262 and 100 gives 56, so fractions are dropped, and
    // zero stays zero.
    QCOMPARE(screenDumpImageHeight(467), 262);
    QCOMPARE(screenDumpImageHeight(100), 56);
    QCOMPARE(screenDumpImageHeight(0), 0);
}

// The rows fix the key lookup. The key matches in any letter case, but only as "key=" with nothing
// between the key and '='. The value is kept exactly, spaces included. The first match wins. A
// line may end in CR, LF or CRLF, and the last line needs no line end.
void TestRules::manifestValue_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("value");
    QTest::newRow("in a section") << QByteArray(
                                         "[Setup]\r\nVersion=2\r\nDownloadFile=http://h/a.exe\r\n")
                                  << "http://h/a.exe";
    QTest::newRow("lower case key")
        << QByteArray("downloadfile=http://h/b.exe\n") << "http://h/b.exe";
    // A space before '=' means the key does not match, so the result is empty rather than the
    // trimmed value.
    QTest::newRow("spaces around =") << QByteArray("DownloadFile = http://h/c.exe\n") << "";
    QTest::newRow("value keeps spaces") << QByteArray("DownloadFile= x \n") << " x ";
    QTest::newRow("first of two") << QByteArray("DownloadFile=one\nDownloadFile=two\n") << "one";
    QTest::newRow("missing") << QByteArray("[Setup]\nVersion=2\n") << "";
    QTest::newRow("CR line ends") << QByteArray("A=1\rDownloadFile=cr\rB=2") << "cr";
    QTest::newRow("no final line end") << QByteArray("DownloadFile=last") << "last";
    // The explicit size keeps the bytes after the embedded NUL in the array. Built from the
    // literal alone, the array would stop at the NUL. So the row checks that the lookup itself
    // stops reading there.
    QTest::newRow("NUL ends the text") << QByteArray("A=1\n\0DownloadFile=hidden\n", 24) << "";
    // Only the first '=' splits the line, so the '=' inside the query string stays in the value.
    QTest::newRow("value with =") << QByteArray("DownloadFile=http://h/x?a=b\n")
                                  << "http://h/x?a=b";
    // A page with no key line, such as an HTML error page, gives the empty string.
    QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>") << "";
}

void TestRules::manifestValue()
{
    QFETCH(QByteArray, manifest);
    QTEST(zo::manifestValue(manifest, kManifestKey), "value");
}

// The last path component loses everything from its first dot, and ".zip" is added. For example,
// "release_2.1.exe" becomes "release_2.zip". Dots in the host or in folders are left alone, a name
// with no dot just gets ".zip", and a value with no '/' is treated as a bare name.
void TestRules::archiveUrl_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("two dots") << "http://www.example.com/zo/release_2.1.exe"
                              << "http://www.example.com/zo/release_2.zip"
                              << "release_2.zip";
    QTest::newRow("dotted server kept") << "http://www.example.com/zo/release21.zip"
                                        << "http://www.example.com/zo/release21.zip"
                                        << "release21.zip";
    QTest::newRow("no extension") << "http://h/zo/release3"
                                  << "http://h/zo/release3.zip"
                                  << "release3.zip";
    QTest::newRow("dotted folder kept") << "http://h/v1.2/release4.exe"
                                        << "http://h/v1.2/release4.zip"
                                        << "release4.zip";
    QTest::newRow("no slash") << "release_5.1.exe"
                              << "release_5.zip"
                              << "release_5.zip";
}

// The name is taken from the computed URL, so a wrong URL fails both checks.
void TestRules::archiveUrl()
{
    QFETCH(QString, value);
    QTEST(archiveUrlFromValue(value), "url");
    QTEST(archiveNameOf(archiveUrlFromValue(value)), "name");
}

// localFilesMatching returns bare file names. It matches the wildcard in any letter case:
// "Release1.ZIP" fits "release*.zip" even where the file system is case-sensitive.
void TestRules::localListing()
{
    const QString folder = test::testHome() + QStringLiteral("/listing/");
    QVERIFY(test::writeFile(folder + QStringLiteral("release2.zip"), "2"));
    QVERIFY(test::writeFile(folder + QStringLiteral("Release1.ZIP"), "1"));
    QVERIFY(test::writeFile(folder + QStringLiteral("notes.zip"), "n"));
    QVERIFY(test::writeFile(folder + QStringLiteral("tsg"), "t"));
    // This folder's name fits the pattern, yet neither expected list holds it, so only files may
    // be listed.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("release3.zip")));

    QStringList releases = localFilesMatching(folder + QStringLiteral("release*.zip"));
    // The results are sorted before comparing, because the listing order is not part of the rule
    // tested.
    releases.sort(Qt::CaseInsensitive);
    QCOMPARE(releases, (QStringList{"Release1.ZIP", "release2.zip"}));

    // ListLocalFiles appends to the list it is given: "kept" has to survive the call.
    QStringList everything = {QStringLiteral("kept")};
    // "*.*" also matches "tsg", which has no dot.
    ListLocalFiles(folder + QStringLiteral("*.*"), everything);
    everything.sort(Qt::CaseInsensitive);
    QCOMPARE(everything, (QStringList{"kept", "notes.zip", "Release1.ZIP", "release2.zip", "tsg"}));

    // A folder that does not exist gives an empty list, not a failure.
    QVERIFY(localFilesMatching(folder + QStringLiteral("missing/*.*")).isEmpty());
    // Where '\\' is not the local separator, the backslash pattern must find nothing. Where it is,
    // the check passes either way.
    QVERIFY(localFilesMatching(QStringLiteral("C:\\release*.zip")).isEmpty() ||
            localSeparator() == '\\');
}

// The index passed is 1 of 5 and the text says "File 2 of 5", so the counter shown is one-based.
// The protocol chooses the verb. The file shown is the target name when there is one, and
// otherwise the last part of the URL.
void TestRules::fileStartTexts_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("targetFilename");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("progress");
    // With no target name, the file comes from the URL after its last '/': "setup3.ini".
    QTest::newRow("http") << int(wpHttp) << "http://h/zo/setup3.ini"
                          << ""
                          << "GetHTTP File 2 of 5: "
                          << "setup3.ini" << true;
    QTest::newRow("download") << int(wpFtp) << "screendumps/a.bmp"
                              << "a.bmp"
                              << "Download File 2 of 5: "
                              << "a.bmp" << true;
    QTest::newRow("upload") << int(wpFtpUpload) << "/tmp/x/zoapp"
                            << "zoapp"
                            << "Upload File 2 of 5: "
                            << "zoapp" << true;
    // A delete is the only row that shows no progress.
    QTest::newRow("delete") << int(wpFtpDelete) << "cpld.xsvf"
                            << ""
                            << "Delete File 2 of 5: "
                            << "cpld.xsvf" << false;
    // A listing shows "Directory" with no counter, and shows the whole URL, wildcard included.
    QTest::newRow("listing") << int(wpFtpList) << "reports/*"
                             << ""
                             << "Directory"
                             << "reports/*" << true;
}

// The table's URL is used only when item.URL is still empty. That is every row except "upload",
// whose local path is first put in the platform's native separators.
void TestRules::fileStartTexts()
{
    QFETCH(int, protocol);
    TWebCopyItem item;
    item.Protocol = static_cast<TWebCopyProtocol>(protocol);
    // The data tag is the row name, so only the upload row gets the native-separator path.
    item.URL = QTest::currentDataTag() == QByteArray("upload")
                   ? QDir::toNativeSeparators(QStringLiteral("/tmp/x/zoapp"))
                   : QString();
    QFETCH(QString, url);
    if (item.URL.isEmpty())
        item.URL = url;
    QFETCH(QString, targetFilename);
    item.TargetFilename = targetFilename;
    // Passing index 1 with count 5 is what yields "2 of 5" in the expected texts. The zo::
    // qualifier gets past the slot of the same name.
    const FileStartTexts texts = zo::fileStartTexts(item, 1, 5);
    QTEST(texts.operation, "operation");
    QTEST(texts.file, "file");
    QTEST(texts.showsProgress, "progress");
}

// Names compare with case folded, and the sort is stable. The three spellings of DUMP_0004 compare
// equal, so they keep their input order after dump_0001.
void TestRules::nameOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("case ignored") << QStringList{"b", "C", "a"} << QStringList{"a", "b", "C"};
    QTest::newRow("equal but for case keep their order")
        << QStringList{"DUMP_0004.BMP", "dump_0001.bmp", "Dump_0004.bmp", "dump_0004.bmp"}
        << QStringList{"dump_0001.bmp", "DUMP_0004.BMP", "Dump_0004.bmp", "dump_0004.bmp"};
    // After folding, the comparison goes character by character: '1' sorts before '_', so
    // "release1.zip" comes first.
    QTest::newRow("by character, case folded")
        << QStringList{"release_b.zip", "release1.zip", "Release_A.zip"}
        << QStringList{"release1.zip", "Release_A.zip", "release_b.zip"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestRules::nameOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    sortNames(names);
    QCOMPARE(names, sorted);
}

// The kept name is "system", the timestamp and ".cfg". When that name is taken, " (n)" is added,
// starting at 2 and counting up to the first free name. Any directory entry counts as taken.
void TestRules::keptConfigNamesAreNeverReused()
{
    const QString folder = test::testHome() + QStringLiteral("/kept/");
    // The folder is emptied first. Names left by an earlier run would otherwise push the first
    // expected name up to a numbered one.
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QDateTime at(QDate(2026, 12, 13), QTime(10, 15, 2));
    QCOMPARE(freshKeptConfigName(folder, at), QStringLiteral("system 2026-12-13 101502.cfg"));
    // two copies in one second: the second gets a number, and so on
    QVERIFY(test::writeFile(folder + "system 2026-12-13 101502.cfg", "first"));
    // Only the plain name exists, so the counter starts at (2) rather than (1).
    QCOMPARE(freshKeptConfigName(folder, at), QStringLiteral("system 2026-12-13 101502 (2).cfg"));
    QVERIFY(test::writeFile(folder + "system 2026-12-13 101502 (2).cfg", "second"));
    QCOMPARE(freshKeptConfigName(folder, at), QStringLiteral("system 2026-12-13 101502 (3).cfg"));
    // a folder of that name takes it too, and a dangling link
    QVERIFY(QDir().mkpath(folder + "system 2026-12-13 101502 (3).cfg"));
#ifdef Q_OS_UNIX
    // The link named (4) points at a target that does not exist. Even so, it has to count as
    // taken, which moves the free name to (5).
    QVERIFY(QFile::link(folder + "nowhere", folder + "system 2026-12-13 101502 (4).cfg"));
    QCOMPARE(freshKeptConfigName(folder, at), QStringLiteral("system 2026-12-13 101502 (5).cfg"));
#else
    // Without the link, (3) is the highest name taken, so (4) is free.
    QCOMPARE(freshKeptConfigName(folder, at), QStringLiteral("system 2026-12-13 101502 (4).cfg"));
#endif
    // One second later the plain name is new, so no number is added: the counter depends only on
    // the names that already exist.
    QCOMPARE(freshKeptConfigName(folder, at.addSecs(1)),
             QStringLiteral("system 2026-12-13 101503.cfg"));
}

ZO_TEST_MAIN(TestRules, QCoreApplication, false)
#include "TestRules.moc"
