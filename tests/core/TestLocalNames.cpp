// Which names from elsewhere may become local file and folder names, here and on Windows, and
// the folder an address is kept in.

#include "core/files/LocalNames.h"
#include "core/files/LocalPaths.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace zo;

namespace {

#ifdef Q_OS_WIN
// Whether Windows' file layer stores a file under exactly this name in the folder. A name that
// Windows reads as a device is only looked at (the full path it gives is the device's), never
// opened.
bool fileLayerKeeps(const QString& folder, const QString& name)
{
    // Builds the native path that both the full-path query and the file write below use.
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                          MAX_PATH * 2, full, nullptr);
    // A full path starting with the device namespace prefix means Windows reads the name as a
    // device; the function returns false without opening anything.
    if (length == 0 || QString::fromWCharArray(full).startsWith(QStringLiteral("\\\\.\\")))
        return false;
    QFile file(path);
    // NewOnly refuses an existing file, so success means this call created the file and wrote its
    // one byte.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write("x", 1) == 1;
    file.close();
    // Every entry, hidden and system files included, is listed and then removed, leaving the
    // folder empty for the next call.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        QFile::remove(folder + QLatin1Char('/') + entry);
    // The single entry must have exactly the requested spelling, so a name Windows stores altered,
    // such as one with a trailing dot or space removed, counts as not kept.
    return written && entries == QStringList{name};
}

// Wine's file layer lies on a POSIX one: it keeps some names that Windows' own refuses or
// changes (a colon, a trailing space).
bool underWine()
{
    // Only Wine's ntdll exports wine_get_version, so finding it tells the test it is running under
    // Wine.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

} // namespace

// Lets LocalNameProblem serve as a QTest data column type.
Q_DECLARE_METATYPE(zo::LocalNameProblem)

class TestLocalNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void localNames_data();
    void localNames();
#ifdef Q_OS_WIN
    // Reuses every row of localNames_data, so each name is checked against both the rule and the
    // real Windows file layer.
    void windowsFileLayer_data()
    {
        localNames_data();
    }
    void windowsFileLayer();
#endif
    void ipv6Literals_data();
    void ipv6Literals();
    void addressFolders_data();
    void addressFolders();
};

void TestLocalNames::localNames_data()
{
    using P = LocalNameProblem;
    QTest::addColumn<QString>("name");
    QTest::addColumn<LocalNameProblem>("problem");

    QTest::newRow("plain") << "dump_0001.bmp" << P::None;
    QTest::newRow("spaces inside") << "my dump.bmp" << P::None;
    QTest::newRow("leading dot") << ".hidden" << P::None;
    QTest::newRow("accented") << QStringLiteral("r\u00E9sum\u00E9.txt") << P::None;
    QTest::newRow("empty") << "" << P::Empty;
    QTest::newRow("dot") << "." << P::Dots;
    // Only "." and ".." count as Dots; "..." further down is judged by its trailing dot instead.
    QTest::newRow("dot dot") << ".." << P::Dots;

    // A name that starts with dots but contains a separator is reported as Separator, not Dots.
    QTest::newRow("escape") << "../escape.bmp" << P::Separator;
    QTest::newRow("slash") << "a/b.bmp" << P::Separator;
    QTest::newRow("backslash") << "a\\b.bmp" << P::Separator;
    QTest::newRow("newline") << "a\nb.bmp" << P::ControlCharacter;
    QTest::newRow("nul character")
        << QString(QStringLiteral("a") + QChar(0) + "b") << P::ControlCharacter;
    QTest::newRow("escape character") << "\x1b[2J.bmp" << P::ControlCharacter;
    QTest::newRow("delete character") << "a\x7f.bmp" << P::ControlCharacter;
    QTest::newRow("C1 control") << QStringLiteral("a\u0085b.bmp") << P::ControlCharacter;

    // The colon alone makes a drive-like or stream-like name forbidden.
    QTest::newRow("drive") << "c:x.bmp" << P::ForbiddenCharacter;
    QTest::newRow("stream") << "dump.bmp:hidden" << P::ForbiddenCharacter;
    QTest::newRow("angle brackets") << "a<b>.bmp" << P::ForbiddenCharacter;
    QTest::newRow("quote") << "say \"hi\".txt" << P::ForbiddenCharacter;
    QTest::newRow("pipe") << "a|b" << P::ForbiddenCharacter;
    QTest::newRow("question mark") << "what?.bmp" << P::ForbiddenCharacter;
    QTest::newRow("star") << "*.bmp" << P::ForbiddenCharacter;

    QTest::newRow("CON") << "CON" << P::DeviceName;
    QTest::newRow("con with extension") << "con.bmp" << P::DeviceName;
    QTest::newRow("aux mixed case") << "aUx.bmp" << P::DeviceName;
    QTest::newRow("PRN") << "PRN.txt" << P::DeviceName;
    QTest::newRow("nul two extensions") << "nul.tar.gz" << P::DeviceName;
    QTest::newRow("Com1") << "Com1.txt" << P::DeviceName;
    QTest::newRow("COM9") << "COM9" << P::DeviceName;
    QTest::newRow("COM0") << "com0.log" << P::DeviceName;
    QTest::newRow("LPT1") << "lpt1" << P::DeviceName;
    QTest::newRow("LPT9 with extension") << "LPT9.bmp" << P::DeviceName;
    // A superscript digit after COM still counts as a device name.
    QTest::newRow("superscript COM") << QStringLiteral("COM\u00B9.txt") << P::DeviceName;
    QTest::newRow("console input") << "CONIN$" << P::DeviceName;
    QTest::newRow("console output") << "conout$.txt" << P::DeviceName;
    // A space between the device name and the extension does not hide the device.
    QTest::newRow("space before the extension") << "CON .bmp" << P::DeviceName;
    QTest::newRow("longer than a device") << "CONSOLE.bmp" << P::None;
    QTest::newRow("device inside") << "my_con.bmp" << P::None;
    QTest::newRow("device after a dot") << "dump.con" << P::None;
    // Only a single digit after COM or LPT makes a device; COM10 and a bare COM are plain names.
    QTest::newRow("COM10") << "COM10.txt" << P::None;
    QTest::newRow("COM without number") << "com.txt" << P::None;
    QTest::newRow("LPT letter") << "LPTX" << P::None;

    QTest::newRow("trailing dot") << "name." << P::TrailingDotOrSpace;
    QTest::newRow("trailing space") << "name.bmp " << P::TrailingDotOrSpace;
    QTest::newRow("three dots") << "..." << P::TrailingDotOrSpace;
}

void TestLocalNames::localNames()
{
    QFETCH(QString, name);
    QFETCH(LocalNameProblem, problem);
    QCOMPARE(localNameProblem(name), problem);
    // isSafeLocalName must agree with localNameProblem, allowing exactly the names whose problem
    // is None.
    QCOMPARE(isSafeLocalName(name), problem == LocalNameProblem::None);
}

#ifdef Q_OS_WIN
void TestLocalNames::windowsFileLayer()
{
    QFETCH(QString, name);
    QFETCH(LocalNameProblem, problem);
    using P = LocalNameProblem;
    // the names refused for POSIX, for a terminal's sake or as paths are no question for it,
    // and a device is never opened
    if (problem != P::None && problem != P::ForbiddenCharacter && problem != P::TrailingDotOrSpace)
        QSKIP("not a question for the file layer");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const bool kept = fileLayerKeeps(folder.path(), name);
    // The test is skipped only when Wine keeps a name that the rules refuse, so an allowed name
    // that Wine fails to keep still fails the test.
    if (kept && problem != P::None && underWine())
        QSKIP("Wine keeps this name; Windows' own file layer does not");
    // every name allowed is stored as it is; a name refused for Windows' sake would not be
    QVERIFY2(kept == (problem == P::None), qPrintable(name));
}
#endif

void TestLocalNames::ipv6Literals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<QString>("folder");

    QTest::newRow("ipv4") << "192.168.0.5" << false << "192.168.0.5";
    QTest::newRow("host") << "lab-unit" << false << "lab-unit";
    QTest::newRow("host with domain") << "Zo-3.example.org" << false << "Zo-3.example.org";
    // Colons become '-', a zone's '%' becomes 's', brackets are dropped and ".ipv6-literal.net" is
    // appended, so "fe80::1%eth0" becomes "fe80--1seth0.ipv6-literal.net".
    QTest::newRow("loopback") << "::1" << true << "--1.ipv6-literal.net";
    QTest::newRow("unspecified") << "::" << true << "--.ipv6-literal.net";
    QTest::newRow("full") << "2001:db8:0:0:0:0:0:7" << true
                          << "2001-db8-0-0-0-0-0-7.ipv6-literal.net";
    // Letter case is kept as written.
    QTest::newRow("compressed") << "2001:DB8::7" << true << "2001-DB8--7.ipv6-literal.net";
    QTest::newRow("ends compressed") << "fe80::" << true << "fe80--.ipv6-literal.net";
    QTest::newRow("zone") << "fe80::1%eth0" << true << "fe80--1seth0.ipv6-literal.net";
    QTest::newRow("numbered zone") << "fe80::1%4" << true << "fe80--1s4.ipv6-literal.net";
    QTest::newRow("brackets") << "[::1]" << true << "--1.ipv6-literal.net";
    // The dots of an embedded IPv4 address stay as they are.
    QTest::newRow("mapped ipv4") << "::ffff:192.0.2.5" << true
                                 << "--ffff-192.0.2.5.ipv6-literal.net";

    // anything else keeps its text, and the folder rules judge it
    QTest::newRow("host and port") << "lab-unit:2121" << false << "lab-unit:2121";
    // None of these parse as IPv6, so each keeps its own text and the folder rules then judge it.
    QTest::newRow("two gaps") << "1::2::3" << false << "1::2::3";
    QTest::newRow("nine groups") << "1:2:3:4:5:6:7:8:9" << false << "1:2:3:4:5:6:7:8:9";
    QTest::newRow("seven groups") << "1:2:3:4:5:6:7" << false << "1:2:3:4:5:6:7";
    QTest::newRow("gap with eight groups") << "1:2:3:4::5:6:7:8" << false << "1:2:3:4::5:6:7:8";
    QTest::newRow("long group") << "12345::1" << false << "12345::1";
    QTest::newRow("not hex") << "fe80::g1" << false << "fe80::g1";
    QTest::newRow("ipv4 not at the end") << "::192.0.2.5:1" << false << "::192.0.2.5:1";
    QTest::newRow("bad ipv4") << "::ffff:192.0.2.256" << false << "::ffff:192.0.2.256";
    QTest::newRow("empty zone") << "fe80::1%" << false << "fe80::1%";
    QTest::newRow("zone with a separator") << "fe80::1%a/b" << false << "fe80::1%a/b";
    QTest::newRow("one bracket") << "[::1" << false << "[::1";
    QTest::newRow("single colon") << ":" << false << ":";
}

void TestLocalNames::ipv6Literals()
{
    QFETCH(QString, address);
    QTEST(isIpv6Literal(address), "ipv6");
    QTEST(addressFolderName(address), "folder");
    // A device folder is the base, then the address's folder name, then the local separator.
    QCOMPARE(deviceFolder(QStringLiteral("data/"), address),
             QStringLiteral("data/") + addressFolderName(address) + localSeparator());
}

void TestLocalNames::addressFolders_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem");
    // An empty string here means the address is usable as a folder.
    const QString usable;

    QTest::newRow("ip") << "192.168.0.5" << usable;
    QTest::newRow("host") << "lab-unit" << usable;
    QTest::newRow("ipv6") << "fe80::1%eth0" << usable;
    QTest::newRow("bracketed ipv6") << "[2001:db8::7]" << usable;
    // An empty address is usable.
    QTest::newRow("empty") << "" << usable;
    QTest::newRow("parent") << ".." << texts::kAddressIsDots;
    QTest::newRow("self") << "." << texts::kAddressIsDots;
    QTest::newRow("climbs") << "../../etc" << texts::kAddressHasSeparator;
    QTest::newRow("backslash") << "a\\b" << texts::kAddressHasSeparator;
    // A tab is reported as a separator problem, the same as a slash or backslash.
    QTest::newRow("tab") << "a\tb" << texts::kAddressHasSeparator;
    QTest::newRow("host and port") << "lab-unit:2121" << texts::kAddressHasForbiddenCharacter;
    // A malformed IPv6 address keeps its colons, so it is refused for a forbidden character.
    QTest::newRow("bad ipv6") << "1::2::3" << texts::kAddressHasForbiddenCharacter;
    QTest::newRow("star") << "192.168.0.*" << texts::kAddressHasForbiddenCharacter;
    QTest::newRow("device") << "aux" << texts::kAddressIsDeviceName;
    // A device name before a domain still counts, just as "nul.tar.gz" does for local names.
    QTest::newRow("device with domain") << "nul.example.org" << texts::kAddressIsDeviceName;
    // the window's first text, before the last number is typed
    QTest::newRow("unfinished") << "192.168.0." << texts::kAddressEndsWithDotOrSpace;
    QTest::newRow("space after") << "192.168.0.5 " << texts::kAddressEndsWithDotOrSpace;
}

void TestLocalNames::addressFolders()
{
    QFETCH(QString, address);
    QFETCH(QString, problem);
    QCOMPARE(addressFolderProblem(address), problem);
    const QString refusal = deviceFolderRefusal(QStringLiteral("data/"), address);
    // A refusal is given exactly when there is a problem, and it wraps the address and the problem
    // in kAddressNotAFolder.
    QCOMPARE(refusal.isEmpty(), problem.isEmpty());
    if (!problem.isEmpty())
        QCOMPARE(refusal, texts::kAddressNotAFolder.arg(address, problem));
}

QTEST_GUILESS_MAIN(TestLocalNames)
#include "TestLocalNames.moc"
