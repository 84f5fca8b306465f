// The rules behind what the window shows and keeps: texts shown safely, the error log's file,
// the settings file's damage, the picture's place, the words on how a command ended, the help
// page and the versions of the About box, and the folders a command may leave behind.

#include "TestEnvironment.h"
#include "core/device/CommandProgress.h"
#include "core/device/DeviceBatches.h"
#include "core/files/NewFolders.h"
#include "core/pages/CommandOutcomes.h"
#include "core/window/HelpText.h"
#include "core/window/LogFile.h"
#include "core/window/PictureFit.h"
#include "core/window/SettingsFile.h"
#include "core/window/ShownText.h"
#include "core/window/Versions.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>
#include <curl/curl.h>
#include <zip.h>

using namespace zo;

// The macros let BatchResult and BatchEnd be used as QTest data columns, so the _data slots can
// add them with addColumn and the test slots can read them back with QFETCH.
Q_DECLARE_METATYPE(zo::BatchResult)
Q_DECLARE_METATYPE(zo::BatchEnd)

namespace {

// The text a help page shows, without its markup.
QString plainText(const QString& html)
{
    // The pattern is static, so it is compiled once for all calls. Each tag, attributes included,
    // becomes one space so the words on either side stay apart: "a<br>b" gives "a b".
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(tag, QStringLiteral(" "));
    // &amp; is decoded last. That way "&amp;lt;" ends as the text "&lt;" and does not go on to
    // become "<", which is what would happen if &amp; were replaced first.
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the rows for the slot of
// the same name, and that slot reads them with QFETCH.
class TestWindowRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownSafely_data();
    void shownSafely();
    void timedAndDatedLines();
    void logFileAppendsAndRotates();
    void logFileThatCannotBeWritten();
    void savedLines();
    void unreadableSettingsKeptAside_data();
    void unreadableSettingsKeptAside();
    void largeUnreadableSettingsKeptInPart();
    void storedBoolean_data();
    void storedBoolean();
    void fittedPicture_data();
    void fittedPicture();
    void endText_data();
    void endText();
    void endPrecedence_data();
    void endPrecedence();
    void deleteEndText_data();
    void deleteEndText();
    void commandProgress_data();
    void commandProgress();
    void aboutTextNamesTheLoadedVersions();
    void helpPageNamesTheFolders();
    void newFoldersGoWhenLeftEmpty();
};

void TestWindowRules::shownSafely_data()
{
    // Each row pairs an input with the exact text shownSafely must return for it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "dump_0001.bmp"
                           << "dump_0001.bmp";
    QTest::newRow("empty") << ""
                           << "";
    // Control characters become a backslash, "x" and two lowercase hex digits. ESC gives "\x1b",
    // so the "[2J" after it is left as plain letters.
    QTest::newRow("escape sequence") << QStringLiteral("a\x1b[2Jb.bmp") << "a\\x1b[2Jb.bmp";
    QTest::newRow("line feed") << QStringLiteral("one\ntwo") << "one\\x0atwo";
    QTest::newRow("carriage return") << QStringLiteral("ok\rFAKE") << "ok\\x0dFAKE";
    QTest::newRow("tab") << QStringLiteral("a\tb") << "a\\x09b";
    QTest::newRow("nul") << QString(QChar(0)) + "x"
                         << "\\x00x";
    QTest::newRow("bell and delete") << QStringLiteral("\x07\x7f") << "\\x07\\x7f";
    // 0x9b lies in the C1 range and takes the same two-digit \x form as the C0 controls and DEL.
    QTest::newRow("C1 control, the 8-bit CSI") << QString(QChar(0x9b)) + "31m"
                                               << "\\x9b31m";
    QTest::newRow("right-to-left override")
        << QString::fromUtf16(u"evil\u202Efdp.exe") << "evil\\u202efdp.exe";
    QTest::newRow("isolates and marks")
        << QString::fromUtf16(u"\u2066a\u2069\u200F\u061C") << "\\u2066a\\u2069\\u200f\\u061c";
    QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << "a\\u2028b";
    // texts the program writes itself keep their backslashes: Windows paths, remote prefixes
    QTest::newRow("backslashes stay") << "C:\\Users\\zo\\screendumps\\"
                                      << "C:\\Users\\zo\\screendumps\\";
    QTest::newRow("an escape-like text stays") << "\\x1b"
                                               << "\\x1b";
    QTest::newRow("letters of other scripts")
        << QString::fromUtf16(u"Größe_測定_é.bmp") << QString::fromUtf16(u"Größe_測定_é.bmp");
    // In a QString this character is a surrogate pair; the row checks that the pair stays whole
    // and neither half is escaped.
    QTest::newRow("emoji (two code units)")
        << QString::fromUtf16(u"\U0001F600.bmp") << QString::fromUtf16(u"\U0001F600.bmp");
}

void TestWindowRules::shownSafely()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The exact comparison comes first; the check below holds whatever the expected column says.
    QCOMPARE(zo::shownSafely(text), shown);
    // nothing that moves a terminal's cursor or reorders text is left
    static const QRegularExpression unsafe(
        QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]"));
    // This pattern covers C0, DEL, C1, the embeddings and overrides, and the isolates. The marks
    // and the line separator are not in it, so only the rows above check those.
    QVERIFY(!zo::shownSafely(text).contains(unsafe));
}

void TestWindowRules::timedAndDatedLines()
{
    // timedLine takes only the time, while datedLine takes the date as well. Both put two spaces
    // between the stamp and the text.
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 3, 27));
    QCOMPARE(timedLine(at.time(), "Cannot connect"), QStringLiteral("14:03:27  Cannot connect"));
    QCOMPARE(datedLine(at, "Cannot connect"),
             QStringLiteral("2026-03-05 14:03:27  Cannot connect"));
    // the text after the time is kept as it is, spaces included
    QCOMPARE(timedLine(QTime(9, 0, 5), "  two  "), QStringLiteral("09:00:05    two  "));
}

void TestWindowRules::logFileAppendsAndRotates()
{
    // The folder is wiped and made again, so files from an earlier run change neither the sizes
    // nor the entry list.
    const QString folder = test::testHome() + QStringLiteral("/logs/");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    // The limit is 100 bytes. A 49-letter line plus its line feed is 50 bytes, and "second\n" adds
    // 7, so the first two appends reach 57 and stay in one file.
    LogFile log(folder + kLogFileName, 100);
    QCOMPARE(log.previousPath(),
             QDir::toNativeSeparators(folder + QStringLiteral("zoftp.old.log")));

    // 50 bytes a line with its line feed
    const QString line50 = QString(49, QLatin1Char('a'));
    // An empty return means the line was written; a non-empty one is the problem text, as the
    // blocked-folder test shows.
    QCOMPARE(log.append(line50), QString());
    QCOMPARE(log.append(QStringLiteral("second")), QString());
    QCOMPARE(test::readFile(log.path()), test::textFile((line50 + "\nsecond\n").toUtf8()));
    QVERIFY(!QFileInfo::exists(log.previousPath()));

    // past the limit, the next line begins a new file and the full one is kept beside
    QCOMPARE(log.append(line50), QString());
    // The third 50-byte line was still written into the current file, bringing it to 107 bytes.
    // Only this next append, finding the file already past 100, moves it aside and starts a new
    // one.
    QCOMPARE(log.append(QStringLiteral("third")), QString());
    QCOMPARE(test::readFile(log.path()), test::textFile("third\n"));
    QCOMPARE(test::readFile(log.previousPath()),
             test::textFile((line50 + "\nsecond\n" + line50 + "\n").toUtf8()));

    // the next rotation replaces the previous file: two files at most
    for (int index = 0; index < 2; ++index)
        QCOMPARE(log.append(line50), QString());
    // After "third\n" (6 bytes) and two 50-byte lines the file holds 106 bytes, so "fourth"
    // rotates again. The new previous file overwrites the old one and starts with "third".
    QCOMPARE(log.append(QStringLiteral("fourth")), QString());
    QCOMPARE(test::readFile(log.path()), test::textFile("fourth\n"));
    QVERIFY(test::readFile(log.previousPath()).startsWith(test::textFile("third\n")));
    // Exactly two names in the folder shows that rotation keeps no numbered third copy.
    QCOMPARE(test::entriesOf(folder), (QStringList{"zoftp.log", "zoftp.old.log"}));

    // text is kept in UTF-8
    QCOMPARE(log.append(QString::fromUtf16(u"Größe")), QString());
    // "Größe" is 5 characters but 7 bytes in UTF-8, because ö and ß take two bytes each; comparing
    // against toUtf8 checks the encoding.
    QVERIFY(
        test::readFile(log.path()).endsWith(test::textFile(QStringLiteral("Größe\n").toUtf8())));
}

void TestWindowRules::logFileThatCannotBeWritten()
{
    const QString folder = test::testHome() + QStringLiteral("/logs-blocked/");
    QDir(folder).removeRecursively();
    // a folder where the file should be
    QVERIFY(QDir().mkpath(folder + kLogFileName));
    // No limit is passed, so the log runs with its default limit.
    LogFile log(folder + kLogFileName);
    const QString problem = log.append(QStringLiteral("line"));
    // The problem text is a fixed phrase, then the full path, then ": " and the reason. QVERIFY2
    // prints the text if it differs.
    QVERIFY2(problem.startsWith(QStringLiteral("Cannot keep the error log in ") + folder +
                                kLogFileName + ": "),
             qPrintable(problem));
}

void TestWindowRules::savedLines()
{
    const QString path = test::testHome() + QStringLiteral("/saved/log.txt");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(test::writeFile(path, "an older and much longer content\n"));
    // saveLines replaces the file rather than appending: the longer older content leaves no tail
    // behind. Each line ends with a line feed.
    QCOMPARE(saveLines(path, {"10:00:00  one", "10:00:01  two"}), QString());
    QCOMPARE(test::readFile(path), test::textFile("10:00:00  one\n10:00:01  two\n"));
    QCOMPARE(saveLines(path, {}), QString());
    // An empty list leaves a zero-byte file, compared as raw bytes.
    QCOMPARE(test::readFile(path), QByteArray());

    const QString nowhere = test::testHome() + QStringLiteral("/no/such/folder/log.txt");
    // Missing parent folders are not made, and the text returned names the path.
    QVERIFY(saveLines(nowhere, {"x"}).startsWith(QStringLiteral("Cannot save ") + nowhere));
}

void TestWindowRules::unreadableSettingsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("kept");
    // noise is 4096 bytes from a fixed formula, so every run writes the same content.
    QByteArray noise;
    for (int index = 0; index < 4096; ++index)
        noise += static_cast<char>((index * 151 + 7) % 256);
    // sound is a file the store reads in full, the baseline the other readable rows extend.
    const QByteArray sound = "[CvRemoteSkt]\nFormVersion=0\nZoIPAddress.Items=127.0.0.1\n";
    QTest::newRow("as written") << sound << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // an empty history as the store writes it is no damage
    QTest::newRow("empty history")
        << QByteArray("[CvRemoteSkt]\nZoIPAddress.Items=@Invalid()\n") << false;
    // lines the store skips cost nothing that could be read
    QTest::newRow("a line without =") << sound + "this line was cut here\n" << false;
    // A value in @Variant form that cannot be decoded still counts as readable. Only damage to the
    // file's layout, or a file without the expected group, is kept aside.
    QTest::newRow("a value that does not decode")
        << sound + "FormVersion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0)\n"
        << false;
    // A header missing its closing bracket counts as damage, even though a key follows it.
    QTest::newRow("a broken section header") << QByteArray("[CvRemoteSkt\nA=1\n") << true;
    QTest::newRow("noise") << noise << true;
    QTest::newRow("zeros") << QByteArray(64, '\0') << true;
    // A well-formed file that lacks the expected group is still treated as unreadable and copied
    // aside.
    QTest::newRow("someone else's settings") << QByteArray("[General]\nColour=blue\n") << true;
}

void TestWindowRules::unreadableSettingsKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, kept);
    const QString folder = test::testHome() + QStringLiteral("/unreadable/");
    QDir(folder).removeRecursively();
    const QString file = folder + QStringLiteral("FTPClient.conf");
    QVERIFY(test::writeFile(file, content));

    QString notice;
    {
        // The QSettings lives in an inner scope, so any write it makes as it is destroyed happens
        // before the file checks below.
        QSettings settings(file, QSettings::IniFormat);
        notice = keepUnreadableSettings(settings);
    }
    // A non-empty notice and an existing ".damaged" copy go together, and both appear only in the
    // kept rows.
    QCOMPARE(!notice.isEmpty(), kept);
    QCOMPARE(QFileInfo::exists(file + ".damaged"), kept);
    if (!kept)
        return;
    // The notice names the copy's path, and the copy holds the original bytes unchanged.
    QVERIFY2(notice.contains(file + ".damaged"), qPrintable(notice));
    QCOMPARE(test::readFile(file + ".damaged"), content);
    // told once: a second start with the same file keeps no second copy and says nothing
    QVERIFY(test::writeFile(file, content));
    QSettings again(file, QSettings::IniFormat);
    // Reading the same damage again gives an empty notice, because the copy already there prevents
    // a second one.
    QCOMPARE(keepUnreadableSettings(again), QString());
    // Two files: the settings file and its single ".damaged" copy.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void TestWindowRules::largeUnreadableSettingsKeptInPart()
{
    // a file of something else altogether, far larger than settings ever are
    const QString folder = test::testHome() + QStringLiteral("/large/");
    QDir(folder).removeRecursively();
    const QString file = folder + QStringLiteral("FTPClient.conf");
    // junk is three times the limit. Qt::Uninitialized skips zero-filling, since the loop sets
    // every byte.
    QByteArray junk(3 * kKeptSettingsLimit, Qt::Uninitialized);
    for (qsizetype at = 0; at < junk.size(); ++at)
        junk[at] = static_cast<char>((at * 131 + at / 977) & 0xFF);
    QVERIFY(test::writeFile(file, junk));

    QSettings settings(file, QSettings::IniFormat);
    const QString notice = keepUnreadableSettings(settings);
    // The notice gives both the bytes kept and the full size: with limit N it reads "first N bytes
    // of 3N".
    QVERIFY2(notice.contains(
                 QStringLiteral("first %1 bytes of %2").arg(kKeptSettingsLimit).arg(junk.size())),
             qPrintable(notice));
    // Only the leading kKeptSettingsLimit bytes are copied; the rest of the file is not kept.
    QCOMPARE(test::readFile(file + ".damaged"), junk.left(kKeptSettingsLimit));
}

void TestWindowRules::storedBoolean_data()
{
    QTest::addColumn<QVariant>("stored");
    // -1 stands for std::nullopt, so a single int column covers true, false and no value.
    QTest::addColumn<int>("expected"); // -1 for none
    QTest::newRow("true") << QVariant(true) << 1;
    QTest::newRow("false") << QVariant(false) << 0;
    QTest::newRow("text true") << QVariant(QStringLiteral("true")) << 1;
    // Text is matched without regard to case, and the short forms, yes and "1" are accepted along
    // with true and false.
    QTest::newRow("text FALSE") << QVariant(QStringLiteral("FALSE")) << 0;
    QTest::newRow("Yes") << QVariant(QStringLiteral("Yes")) << 1;
    QTest::newRow("n") << QVariant(QStringLiteral("n")) << 0;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
    QTest::newRow("int 0") << QVariant(0) << 0;
    // Any other text, empty text, the int 2, a list and an invalid QVariant all give no value
    // instead of a guess.
    QTest::newRow("damaged text") << QVariant(QStringLiteral("maybe")) << -1;
    QTest::newRow("empty text") << QVariant(QString()) << -1;
    QTest::newRow("2") << QVariant(2) << -1;
    QTest::newRow("a list") << QVariant(QStringList{"true"}) << -1;
    QTest::newRow("invalid") << QVariant() << -1;
}

void TestWindowRules::storedBoolean()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    const std::optional<bool> read = zo::storedBoolean(stored);
    // For example, "Yes" gives true and is compared as 1, while "maybe" gives nullopt and is
    // compared as -1.
    QCOMPARE(read ? int(*read) : -1, expected);
}

void TestWindowRules::fittedPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("expected");
    // The picture is scaled to the largest size that keeps its shape inside the area, then
    // centred.
    QTest::newRow("same shape, larger")
        << QSize(1920, 1080) << QSize(480, 270) << QRect(0, 0, 480, 270);
    // A small picture is scaled up to fill the area, not kept at its own size.
    QTest::newRow("same shape, smaller")
        << QSize(16, 9) << QSize(480, 270) << QRect(0, 0, 480, 270);
    // The height is the limit here: 1080 becomes 270, so 1920 becomes 480, and (800 - 480) / 2
    // puts the left edge at 160.
    QTest::newRow("wide area: centred across")
        << QSize(1920, 1080) << QSize(800, 270) << QRect(160, 0, 480, 270);
    // The width is the limit here: the picture becomes 480x270, and (500 - 270) / 2 puts the top
    // at 115.
    QTest::newRow("tall area: centred down")
        << QSize(1920, 1080) << QSize(480, 500) << QRect(0, 115, 480, 270);
    // 270 high at 720:576 gives a width of 337.5, cut to 337; (480 - 337) / 2 = 71.5 gives a left
    // edge of 71, so fractions are dropped.
    QTest::newRow("4:3 picture in 16:9")
        << QSize(720, 576) << QSize(480, 270) << QRect(71, 0, 337, 270);
    // A 1x1 fit in a 50-wide area gives (50 - 1) / 2 = 24.5, which becomes 24.
    QTest::newRow("one pixel high area") << QSize(100, 100) << QSize(50, 1) << QRect(24, 0, 1, 1);
    // An empty picture or an empty area gives a null QRect rather than a degenerate one.
    QTest::newRow("no picture") << QSize(0, 0) << QSize(480, 270) << QRect();
    QTest::newRow("no area") << QSize(16, 9) << QSize(0, 0) << QRect();
}

void TestWindowRules::fittedPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QRect, expected);
    const QRect fitted = fittedPictureRect(picture, area);
    QCOMPARE(fitted, expected);
    // Containment is checked only for non-empty results, since a null QRect lies at no place in
    // the area.
    if (!fitted.isEmpty())
        QVERIFY(QRect(QPoint(0, 0), area).contains(fitted));
}

void TestWindowRules::endText_data()
{
    QTest::addColumn<BatchResult>("result");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QString>("expected");
    BatchResult fine;
    fine.items = 4;
    // Each row's result copies an earlier one and changes one field, so failed still has the 4
    // items of fine.
    BatchResult failed = fine;
    failed.failed = 1;
    failed.failureCause = QStringLiteral("550 No such file");
    BatchResult silent = failed;
    silent.failureCause.clear();
    BatchResult unreachable = failed;
    unreachable.stop = BatchEnd::Unreachable;
    BatchResult cancelled = fine;
    cancelled.stop = BatchEnd::Cancelled;
    BatchResult refused;
    refused.stop = BatchEnd::Refused;
    // The done text is returned unchanged only when nothing failed and nothing stopped the
    // command.
    QTest::newRow("done") << fine << false << "4 screen dumps fetched";
    // When the error log holds the cause, the text points to the log instead of repeating the
    // cause.
    QTest::newRow("an item failed, logged") << failed << true << "Failed: see FTP Error Log";
    // nothing in the log tells why: the text does
    QTest::newRow("an item failed, not logged") << failed << false << "Failed: 550 No such file";
    // An empty failure cause is replaced by a fixed phrase, so the text never ends in "Failed: ".
    QTest::newRow("no cause known") << silent << false << "Failed: the instrument gave no reason";
    QTest::newRow("unreachable") << unreachable << true << "Failed: see FTP Error Log";
    // A cancel wins over the done text even with all 4 items counted, and logged makes no
    // difference.
    QTest::newRow("cancelled") << cancelled << true << "ABORTED!";
    QTest::newRow("refused")
        << refused << false
        << "Another transfer is still running: wait for it to finish, or cancel it, then try again";
}

void TestWindowRules::endText()
{
    QFETCH(BatchResult, result);
    QFETCH(bool, logged);
    QFETCH(QString, expected);
    QCOMPARE(zo::endText(result, texts::kScreenDumpsFetched.arg(4), logged), expected);
    // A zero count uses the optional fourth text when one is given; otherwise the plural form is
    // filled with 0. A count of one uses the singular form.
    QCOMPARE(counted(0, "1 thing", "%1 things", "nothing"), QStringLiteral("nothing"));
    QCOMPARE(counted(0, "1 thing", "%1 things"), QStringLiteral("0 things"));
    QCOMPARE(counted(1, "1 thing", "%1 things", "nothing"), QStringLiteral("1 thing"));
    QCOMPARE(counted(12, "1 thing", "%1 things", "nothing"), QStringLiteral("12 things"));
}

void TestWindowRules::endPrecedence_data()
{
    // Each row lists the ends of one command's batches in the order they ran.
    QTest::addColumn<QList<BatchEnd>>("ends"); // of the batches of one command, in order
    QTest::addColumn<BatchEnd>("expected");
    using enum BatchEnd;
    QTest::newRow("all done") << QList<BatchEnd>{Done, Done} << Done;
    QTest::newRow("a failure") << QList<BatchEnd>{Done, Failed, Done} << Failed;
    // The rows fix a precedence, not an order in time: Cancelled beats Failed, LostContact and
    // Unreachable beat Cancelled whichever came first, and Refused beats Unreachable.
    QTest::newRow("cancelled after a failure") << QList<BatchEnd>{Failed, Cancelled} << Cancelled;
    QTest::newRow("lost, then cancelled") << QList<BatchEnd>{LostContact, Cancelled} << LostContact;
    QTest::newRow("cancelled, then unreachable")
        << QList<BatchEnd>{Cancelled, Unreachable} << Unreachable;
    QTest::newRow("refused") << QList<BatchEnd>{Unreachable, Refused} << Refused;
}

void TestWindowRules::endPrecedence()
{
    QFETCH(QList<BatchEnd>, ends);
    QFETCH(BatchEnd, expected);
    BatchResult command;
    for (const BatchEnd end : ends) {
        BatchResult batch;
        batch.items = 1;
        // A failed item is not a stop reason, so it is shown through the failed count; every other
        // end is set as stop.
        if (end == BatchEnd::Failed)
            batch.failed = 1;
        else
            batch.stop = end;
        // += merges each batch into the command, and end() then gives the end with the highest
        // precedence.
        command += batch;
    }
    QCOMPARE(command.end(), expected);
    // succeeded holds only when the combined end is Done.
    QCOMPARE(command.succeeded(), expected == BatchEnd::Done);
}

void TestWindowRules::deleteEndText_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<QString>("expected");
    // With nothing failed, the given done text comes back as it is.
    QTest::newRow("all deleted") << 14 << 0 << 14 << false << "all";
    // 14 asked with 3 failed gives 14 - 3 = 11 deleted, and the text gives the cause for the rest.
    QTest::newRow("some not there") << 14 << 3 << 14 << false
                                    << "11 of 14 deleted: the instrument refused the others or "
                                       "did not have them";
    QTest::newRow("none there") << 1 << 1 << 1 << false
                                << "0 of 1 deleted: the instrument refused the others or did "
                                   "not have them";
    // When the instrument could not be reached, the counts give way to a pointer to the log.
    QTest::newRow("unreachable") << 14 << 14 << 14 << true << "Failed: see FTP Error Log";
    // "Delete All Files" whose listing failed: nothing to delete, one failure
    QTest::newRow("listing failed") << 1 << 1 << 0 << false << "Failed: see FTP Error Log";
}

void TestWindowRules::deleteEndText()
{
    QFETCH(int, items);
    QFETCH(int, failed);
    QFETCH(int, asked);
    QFETCH(bool, unreachable);
    QFETCH(QString, expected);
    BatchResult result;
    result.items = items;
    result.failed = failed;
    if (unreachable)
        result.stop = BatchEnd::Unreachable;
    // asked is the number of files the command set out to delete. With 0 asked and one failure the
    // text points to the log instead of "0 of 0".
    QCOMPARE(zo::deleteEndText(result, asked, QStringLiteral("all"), true), expected);
}

void TestWindowRules::commandProgress_data()
{
    // steps: "batch SIZE,SIZE" (-1 unknown), "start INDEX", "move MOVED/TOTAL@MS",
    // "end ok@MS" or "end failed@MS"; the text is taken at nowMs
    QTest::addColumn<QStringList>("steps");
    // nowMs is the clock when the text is taken; it is separate from the @ times inside the steps.
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("expected");
    // Two 1,000,000-byte items: the first ends at 1000 ms, and the second is half moved by 2000
    // ms.
    const QStringList firstDone = {"batch 1000000,1000000", "start 0", "move 1000000/1000000@1000",
                                   "end ok@1000",           "start 1", "move 500000/1000000@2000"};
    QTest::newRow("one of two done, the second half way")
        << firstDone << qint64(2000) << true << "1.5 MB of 2.0 MB, 500.0 kB/s, 1 s left";
    QTest::newRow("the speed falls while nothing moves")
        << firstDone << qint64(3000) << true << "1.5 MB of 2.0 MB, 250.0 kB/s, 2 s left";
    // After a long stall the speed and the time left are dropped entirely, not shown as near zero.
    QTest::newRow("a stall leaves no speed to tell")
        << firstDone << qint64(9000) << true << "1.5 MB of 2.0 MB";
    // Once the command has stopped running, the speed and time left are left out even when they
    // are fresh.
    QTest::newRow("ended: no speed") << firstDone << qint64(2000) << false << "1.5 MB of 2.0 MB";
    // The -1 size is unknown until the transfer reports a total of 1,000,000. 250,000 bytes in 0.5
    // s is 500 kB/s, and the 750,000 left take 1.5 s, shown as 2 s.
    QTest::newRow("a size told by the transfer")
        << QStringList{"batch -1", "start 0", "move 0/0@0", "move 250000/1000000@500"}
        << qint64(500) << true << "0.2 MB of 1.0 MB, 500.0 kB/s, 2 s left";
    // done is never rounded up to the total before it is reached
    QTest::newRow("the last bytes")
        << QStringList{"batch 1000000", "start 0", "move 999999/1000000@1000"} << qint64(1000)
        << false << "0.9 MB of 1.0 MB";
    // When done equals the total, a single size is shown.
    QTest::newRow("all done") << QStringList{"batch 1000000", "start 0", "move 1000000/1000000@10",
                                             "end ok@10"}
                              << qint64(10) << false << "1.0 MB";
    // The failed item's 500 moved bytes drop out of done (1,000, not 1,500), while its 1,000 still
    // count in the total.
    QTest::newRow("a failed item keeps its place in the total")
        << QStringList{"batch 1000,1000", "start 0",           "move 500/1000@10", "end failed@10",
                       "start 1",         "move 1000/1000@20", "end ok@20"}
        << qint64(20) << false << "1.0 kB of 2.0 kB";
    // Each start index counts within its own batch; 500 plus 700 of the second batch gives 1.2 kB
    // of 500 + 1500.
    QTest::newRow("batches add up") << QStringList{"batch 500",  "start 0", "end ok@0",
                                                   "batch 1500", "start 0", "move 700/1500@0"}
                                    << qint64(0) << false << "1.2 kB of 2.0 kB";
    // A command whose sizes are all zero shows no text at all, even while it runs.
    QTest::newRow("listings and deletes move nothing")
        << QStringList{"batch 0,0", "start 0", "end ok@5"} << qint64(5) << true << "";
}

void TestWindowRules::commandProgress()
{
    QFETCH(QStringList, steps);
    QFETCH(qint64, nowMs);
    QFETCH(bool, running);
    QFETCH(QString, expected);
    CommandProgress progress;
    // Group 1 is the verb, group 2 a size list, index, count or ok/failed, group 3 the total after
    // "/", and group 4 the time after "@".
    static const QRegularExpression step(
        QStringLiteral(R"(^(batch|start|move|end) ([-\d,]+|ok|failed)(?:/(\d+))?(?:@(\d+))?$)"));
    for (const QString& text : steps) {
        const QRegularExpressionMatch match = step.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const QString verb = match.captured(1);
        // Steps without an "@" give an empty capture, which toLongLong turns into 0.
        const qint64 at = match.captured(4).toLongLong();
        if (verb == "batch") {
            QList<qint64> sizes;
            for (const QString& size : match.captured(2).split(','))
                sizes << size.toLongLong();
            // The sizes of a batch are given before its items start, and a -1 size is passed on as
            // it is.
            progress.addBatch(sizes);
        } else if (verb == "start") {
            progress.itemStarted(match.captured(2).toInt());
        } else if (verb == "move") {
            progress.itemMoved(match.captured(2).toULongLong(), match.captured(3).toULongLong(),
                               at);
        } else {
            // Any verb not matched above is "end", since the pattern allows only four verbs.
            progress.itemEnded(match.captured(2) == "ok", at);
        }
    }
    QCOMPARE(commandProgressText(progress, nowMs, running), expected);
}

void TestWindowRules::aboutTextNamesTheLoadedVersions()
{
    // The versions reported at run time are compared with the compile-time macros, so running
    // against other libraries than the build used fails here.
    const LibraryVersions versions = libraryVersions();
    // the libraries loaded are the ones this test was built against
    QCOMPARE(versions.qt, QString::fromLatin1(qVersion()));
    QCOMPARE(versions.curl, QStringLiteral(LIBCURL_VERSION));
    QCOMPARE(versions.libzip, QStringLiteral(LIBZIP_VERSION));
    // aboutText takes the program version, then the Qt, libcurl and libzip versions in that order.
    // The program's name line comes first, then a blank line between the version and the library
    // lines.
    QCOMPARE(aboutText(QStringLiteral("1.5.0.0"), {"6.4.2", "7.88.1", "1.7.3"}),
             QStringLiteral("Corvane Zo FTP Client\nVersion 1.5.0.0\n\nQt 6.4.2\nlibcurl "
                            "7.88.1\nlibzip 1.7.3"));
}

void TestWindowRules::helpPageNamesTheFolders()
{
    // the data folder comes with the platform's separators, as the window has it
    const QString data =
        QDir::toNativeSeparators(QStringLiteral("/home/zo/Documents/CorvaneZoFtp/"));
    // Stripping the markup lets the checks see words split by tags, and turns &lt;address&gt; back
    // into "<address>".
    const QString text = plainText(helpPageHtml({data, "/home/zo/.config/x.conf"}));
    // Each of these names must appear directly after the data folder's path.
    for (const char* inData : {"Software/", "<address>", "zoftp.log", "zoftp.old.log"}) {
        const QString expected = data + QDir::toNativeSeparators(QLatin1String(inData));
        QVERIFY2(text.contains(expected), qPrintable(expected));
    }
    for (const char* expected : {"Software Update",
                                 "Get Latest",
                                 "Copy to Zo",
                                 "Report Files",
                                 "List Reports",
                                 "ScreenDumps",
                                 "Get All",
                                 "Delete All Files",
                                 "Manufacturing",
                                 "-M",
                                 "FTP Error Log",
                                 "/home/zo/.config/x.conf",
                                 "F1",
                                 "F5",
                                 "Delete",
                                 "Ctrl+Q",
                                 "Ctrl+C",
                                 "Passive FTP",
                                 "zoftp-cli",
                                 "zoftp-cli --help",
                                 "ZOFTP_PORT",
                                 "ZOFTP_MANIFEST_URL",
                                 "setup3.ini"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);

    // With no data folder, a notice takes the place of the paths, and no log file is named.
    const QString withoutData = plainText(helpPageHtml({QString(), "/x.conf"}));
    QVERIFY(withoutData.contains(QStringLiteral("No Documents folder was found")));
    QVERIFY(!withoutData.contains(QStringLiteral("zoftp.log")));
}

void TestWindowRules::newFoldersGoWhenLeftEmpty()
{
    // base is made afresh, so the entry lists below hold only what each step leaves.
    const QString base = test::testHome() + QStringLiteral("/made/");
    QDir(base).removeRecursively();
    QVERIFY(QDir().mkpath(base));

    // a chain made and left empty goes entirely; the folder that was there stays
    NewFolders empty(base + QStringLiteral("a/b/c/"));
    // The missing folders are recorded at construction, before they exist: a, b and c make three.
    // So the object must be built before the folders are made.
    QCOMPARE(empty.missing().size(), 3);
    QVERIFY(QDir().mkpath(base + QStringLiteral("a/b/c")));
    // Removal runs from the deepest folder up, and stops at base, which existed before.
    empty.removeEmpty();
    QCOMPARE(test::entriesOf(base), QStringList{});

    // a folder that holds a file stays, with every folder above it
    NewFolders stored(base + QStringLiteral("a/b/"));
    QVERIFY(test::writeFile(base + QStringLiteral("a/b/kept.bmp"), "x"));
    stored.removeEmpty();
    // b holds a file, so b and a are both kept.
    QCOMPARE(test::entriesOf(base + QStringLiteral("a/b")), QStringList{"kept.bmp"});

    // what existed before is never removed, even when empty
    QVERIFY(QDir().mkpath(base + QStringLiteral("there")));
    NewFolders existing(base + QStringLiteral("there/"));
    // A folder that already existed is not recorded, so nothing here can be removed.
    QVERIFY(existing.missing().isEmpty());
    existing.removeEmpty();
    QVERIFY(QFileInfo(base + QStringLiteral("there")).isDir());

    // a sibling stored meanwhile keeps the common parent
    NewFolders sibling(base + QStringLiteral("p/q/"));
    QVERIFY(QDir().mkpath(base + QStringLiteral("p/q")));
    QVERIFY(test::writeFile(base + QStringLiteral("p/other.txt"), "y"));
    sibling.removeEmpty();
    // q is removed, but p is kept because another file was stored in it meanwhile.
    QCOMPARE(test::entriesOf(base + QStringLiteral("p")), QStringList{"other.txt"});
}

ZO_TEST_MAIN(TestWindowRules, QCoreApplication, false)
#include "TestWindowRules.moc"
