// Getting, installing and keeping software releases, through the real window against the
// simulated instrument and web server: what lands on the instrument and on the local disk, what
// the window shows, and what a cancel, a failure or a hostile archive leaves behind.

#include "DialogRecorder.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZipArchives.h"
#include "ZoSim.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
#include "core/releases/InstallRelease.h"
#include "core/releases/LatestRelease.h"
#include "core/releases/ReleaseFolder.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace zo;
using test::ZipEntry;

// MessageButton must be registered as a metatype so that QTest::addColumn and QFETCH in
// deleteRelease can carry it.
Q_DECLARE_METATYPE(zo::MessageButton)

namespace {

// The status texts that several tests compare against, kept in one place so each text is spelled
// once.
const QString kDownloadCompleted = QStringLiteral("Download Completed");
const QString kUploadCompleted = QStringLiteral("Upload Completed");
const QString kAborted = QStringLiteral("ABORTED!");
// the caption stays as designed after a press: it was "Copy To Zo" after the first
const QString kCopyToZo = QStringLiteral("Copy to Zo");

QString softwareFolder()
{
    return test::dataDir() + QStringLiteral("Software") + QDir::separator();
}

// The manifest has CRLF line ends, a comment line and a [Setup] section. The value goes through
// toLatin1, so it should be a plain ASCII address.
QByteArray manifestNaming(const QString& value)
{
    return "; written by the test\r\n[Setup]\r\nVersion=2.1\r\nDownloadFile=" + value.toLatin1() +
           "\r\nReleaseDate=2026-11-30\r\n";
}

// Serves a manifest whose "DownloadFile" is the given value.
bool publish(const test::ZoSim& sim, const QString& value)
{
    // This path is the first one every "Get Latest" fetches, as the httpGets expectations below
    // show.
    return sim.putWeb(QStringLiteral("Software/zo/setup3.ini"), manifestNaming(value));
}

// Only GET lines count. The path is the third space-separated field: "HTTP GET
// /Software/zo/setup3.ini UA=WebCopy" gives "/Software/zo/setup3.ini".
QStringList httpGets(const test::ZoSim& sim)
{
    QStringList paths;
    for (const QString& line : sim.log()) {
        if (line.startsWith(QStringLiteral("HTTP GET ")))
            paths << line.section(QLatin1Char(' '), 2, 2);
    }
    return paths;
}

// Selects a release by clicking its row, as the user does.
void clickRelease(TZoFtpForm& form, const QString& name)
{
    // The click lands in the viewport at the row's center, where list widgets receive mouse
    // events. The final compare proves the click really selected the row.
    const int row = form.SoftwareReleases->indexOfLine(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QListWidgetItem* item = form.SoftwareReleases->item(row);
    QTest::mouseClick(form.SoftwareReleases->viewport(), Qt::LeftButton, {},
                      form.SoftwareReleases->visualItemRect(item).center());
    QCOMPARE(form.SoftwareReleases->selectedLine(), name);
}

QStringList failedLines(const TZoFtpForm& form)
{
    // Matches "Failed" anywhere in a line, case-sensitively. Cancel and outcome lines are not
    // counted.
    return form.ErrorLog->lines().filter(QStringLiteral("Failed"));
}

// The local files of this test process, the simulator's own folder left out.
// Every local file and folder but the simulator's and the window's log file (which keeps the
// error lines the test expects).
QStringList localTreeWithout(const QString& simulatorFolder)
{
    // Paths are compared relative to the test home. The prefix check adds '/', so a sibling whose
    // name merely starts with the simulator folder's name is still kept.
    const QString skipped = QDir(test::testHome()).relativeFilePath(simulatorFolder);
    QStringList tree;
    for (const QString& entry : test::treeOf(test::testHome())) {
        if (entry != skipped && !entry.startsWith(skipped + QLatin1Char('/')) &&
            !entry.endsWith(QStringLiteral("/zoftp.log")))
            tree << entry;
    }
    return tree;
}

// One press made from inside a running operation, the caption it met and the status it left.
struct PressOnce
{
    // Set on the first matching signal, so the handler presses only once even though progress
    // signals keep coming.
    bool pressed = false;
    QString captionAtPress;
    QString statusAfterPress;
};

// The private work folders an install left in the temporary folder.
QStringList workFoldersLeft()
{
    // Entries with this prefix are what an install leaves in the temporary folder. Every test
    // expects none to remain once the window is idle.
    return test::entriesOf(QDir::tempPath()).filter(QRegularExpression("^CorvaneFtp-"));
}

// Every text the first status panel showed, in order.
QStringList statusTexts(const TZoFtpForm& form, const std::function<void()>& action)
{
    // Consecutive repeats collapse into one entry: "A", "A", "B", "A" is recorded as "A", "B",
    // "A".
    QStringList shown;
    // what stands between two events the test sees too: the poll runs in every nested loop
    QTimer watch;
    const auto note = [&] {
        const QString text = form.StatusBar->panelText(0);
        if (shown.isEmpty() || shown.last() != text)
            shown << text;
    };
    // The 1 ms timer also fires inside the nested event loops the click runs, so texts shown only
    // between two file events are caught as well.
    QObject::connect(&watch, &QTimer::timeout, note);
    watch.start(1);
    // Using the timer as the context object ends these connections when `watch` goes out of scope
    // at return.
    QObject::connect(form.WebCopy, &TWebCopy::OnFileStart, &watch, note);
    QObject::connect(form.WebCopy, &TWebCopy::OnFileDone, &watch, note);
    action();
    // One last look catches the text left after the action has returned.
    note();
    return shown;
}

// Data that packs about as well as programs do: a block of noise, repeated by writeZip.
QByteArray noiseBlock(int seed = 0)
{
    // An 8192-byte block from a xorshift generator with shifts 13, 17 and 5. The seed shifts the
    // start state, so each seed gives a different but repeatable block.
    QByteArray data(8192, Qt::Uninitialized);
    quint32 state = 2463534242u + static_cast<quint32>(seed);
    for (char& byte : data) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return data;
}

// The arguments of one command, without those of the install's journal.
QStringList setupArguments(const test::ZoSim& sim, const QString& command)
{
    // The install also sends journal files. They are removed so that the counts and names cover
    // release files only.
    QStringList arguments = sim.commandArguments(command);
    arguments.removeIf([](const QString& name) { return name.startsWith("journal"); });
    return arguments;
}

} // namespace

class TestReleases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void getLatestThenCopyToZo();
    void manifestCases_data();
    void manifestCases();
    void manifestDownloadFails_data();
    void manifestDownloadFails();
    void failedArchiveDownload();
    void getLatestCancelledByItsButton();
    void closingDuringGetLatest();

    void cancelDuringUpload();
    void cancelDuringExtraction();
    void failedUploadIsNotCompleted();
    void instrumentThatCannotRename();
    void installHeldByAnother();
    void corruptArchiveChangesNothing_data();
    void corruptArchiveChangesNothing();
    void hostileArchiveIsRefused();

    void copyToZoFollowsSelectionAndAddress();
    void deleteRelease_data();
    void deleteRelease();
    void refreshedListLeavesTheButtonHarmless();
    void noDocumentsFolder();

private:
    // The manifest address from the environment at start, restored after each test because
    // manifestDownloadFails points it elsewhere.
    QByteArray m_closedManifestUrl;
    // the instrument and web server of every test that needs no fault of its own
    test::ZoSim m_sim;
};

void TestReleases::initTestCase()
{
    m_closedManifestUrl = qgetenv("ZOFTP_MANIFEST_URL");
    // The manifest address must be on the loopback range, so no test can reach a server outside
    // this machine.
    QVERIFY(QUrl(QString::fromUtf8(m_closedManifestUrl)).host().startsWith(QStringLiteral("127.")));
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestReleases::init()
{
    // Each test function and row starts without the data folder or the guessable work folder, and
    // with a reset simulator.
    QDir(test::dataDir()).removeRecursively();
    QDir(test::guessableWorkFolder()).removeRecursively();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestReleases::cleanup()
{
    // The manifest address is restored, and the FTP port is set to one where nothing listens. A
    // window made later cannot reach an instrument left over from this test.
    qputenv("ZOFTP_MANIFEST_URL", m_closedManifestUrl);
    qputenv("ZOFTP_PORT", QByteArray::number(test::closedPort()));
}

void TestReleases::cleanupTestCase()
{
    m_sim.stop();
}

void TestReleases::getLatestThenCopyToZo()
{
    // An older release is already kept, so the refreshed list must show it beside the new one.
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "an older release"));
    test::WindowRig rig(m_sim);
    const QByteArray bitstream(200000, 'b');
    const QString served = m_sim.webRoot() + "/Software/zo/release_2.zip";
    // The archive nests its entries in folders, and two of them are both called "notes.txt". This
    // tests flattening and name clashes.
    QCOMPARE(test::writeZip(served, {{"bin/zoapp", "new app"},
                                     {"fpga/top.bin", bitstream},
                                     {"readme.txt", "read me"},
                                     {"docs/a/notes.txt", "first"},
                                     {"docs/b/notes.txt", "second"}}),
             QString());
    // The manifest names "release_2.1.exe", but the server holds "release_2.zip". The name is cut
    // at its first dot and ".zip" is appended.
    QVERIFY(publish(m_sim, m_sim.httpUrl("Software/zo/release_2.1.exe")));
    // The instrument already has an older app, a readme longer than the new one, and a user file
    // that no release contains.
    QVERIFY(m_sim.put("setup/zoapp", "old app"));
    QVERIFY(m_sim.put("setup/readme.txt", "old read me, longer than the new one"));
    QVERIFY(m_sim.put("setup/user1.set", "the user's settings"));
    TZoFtpForm& form = rig.form();

    // The click returns only when the whole fetch is done, so the results can be checked right
    // after it.
    QTest::mouseClick(form.RefreshList, Qt::LeftButton);
    QCOMPARE(form.StatusBar->panelText(0), kDownloadCompleted);
    QCOMPARE(httpGets(m_sim),
             (QStringList{"/Software/zo/setup3.ini", "/Software/zo/release_2.zip"}));
    // The manifest request carries the WebCopy user agent.
    QVERIFY(m_sim.log().contains("HTTP GET /Software/zo/setup3.ini UA=WebCopy"));
    QCOMPARE(test::readFile(softwareFolder() + "release_2.zip"), test::readFile(served));
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"release1.zip", "release_2.zip"}));
    // The newly fetched release becomes the selection, and that enables the copy button.
    QCOMPARE(form.SoftwareReleases->selectedLine(), QStringLiteral("release_2.zip"));
    QVERIFY(form.CopySwToZo->isEnabled());
    QVERIFY(!form.Busy);

    // what an earlier operation left in the temporary folder is never sent
    QVERIFY(test::writeFile(test::guessableWorkFolder() + "stale.txt", "left behind"));
    QString captionWhileExtracting;
    QString statusWhileExtracting;
    PanelStyle styleWhileExtracting = PanelStyle::Text;
    bool latestEnabledWhileExtracting = true;
    // Only the first progress signal records anything; the empty-caption guard skips every later
    // one. This captures the window's state at the start of extraction.
    QObject::connect(form.ZipBuilder, &TZipBuilder::OnTotalProgress, &form, [&](qint64, int) {
        if (!captionWhileExtracting.isEmpty())
            return;
        captionWhileExtracting = form.CopySwToZo->text();
        statusWhileExtracting = form.StatusBar->panelText(0);
        styleWhileExtracting = form.StatusBar->progressStyle();
        latestEnabledWhileExtracting = form.RefreshList->isEnabled();
    });
    test::DialogRecorder dialogs;
    // The confirmation is answered Yes, so the install runs.
    dialogs.answers << MessageButton::Yes;
    const QStringList shown =
        statusTexts(form, [&] { QTest::mouseClick(form.CopySwToZo, Qt::LeftButton); });

    // which release, on which unit, and that its software is replaced
    QVERIFY(dialogs.confirmedOnce(QStringLiteral("Install release_2.zip on the instrument "
                                                 "127.0.0.1?\n")));
    // The question names the release and the address, and it warns that the software is replaced.
    QVERIFY(dialogs.texts().first().contains("software"));
    QCOMPARE(captionWhileExtracting, QStringLiteral("Cancel"));
    QCOMPARE(statusWhileExtracting, QStringLiteral("Extracting ZIP"));
    QCOMPARE(styleWhileExtracting, PanelStyle::Progress);
    QVERIFY(!latestEnabledWhileExtracting);
    // Five entries flatten to four names, because the two notes.txt entries share one name. So the
    // upload counts four files.
    QVERIFY2(shown.contains("Upload File 1 of 4: ") && shown.contains(kUploadCompleted),
             qPrintable(shown.join('|')));
    // "Upload Completed" appears only after the fourth file's status.
    QVERIFY2(shown.indexOf(kUploadCompleted) > shown.indexOf("Upload File 4 of 4: "),
             qPrintable(shown.join('|')));
    QCOMPARE(form.StatusBar->panelText(0), QStringLiteral("release_2.zip installed on 127.0.0.1"));
    QCOMPARE(form.CopySwToZo->text(), kCopyToZo);
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(form.ErrorLog->lines(), QStringList());

    // flat, replaced, one file per name, the user's own file untouched
    QCOMPARE(m_sim.filesIn("setup"),
             (QStringList{"notes.txt", "readme.txt", "top.bin", "user1.set", "zoapp"}));
    QCOMPARE(QDir(m_sim.pathOf("setup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(m_sim.get("setup/zoapp"), QByteArray("new app"));
    QCOMPARE(m_sim.get("setup/readme.txt"), QByteArray("read me"));
    QCOMPARE(m_sim.get("setup/top.bin"), bitstream);
    QCOMPARE(m_sim.get("setup/user1.set"), QByteArray("the user's settings"));
    const QByteArray notes = m_sim.get("setup/notes.txt");
    // Either notes.txt may win. The test only requires one of the two.
    QVERIFY2(notes == "first" || notes == "second", notes.constData());
    // the old copies went only once the new ones had their names
    QCOMPARE(setupArguments(m_sim, "DELE"), (QStringList{"readme.txt.zo-old", "zoapp.zo-old"}));
    // Only files that already existed had an old copy to delete: readme and zoapp. Four STORs show
    // that the stale file in the work folder was not sent.
    QCOMPARE(setupArguments(m_sim, "STOR").size(), 4);
    // the install's lock went with it
    QVERIFY(!m_sim.has("zo-install.lock"));
    // The install removes its work folder from the temporary folder once it is done.
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestReleases::manifestCases_data()
{
    // %1 is the web server's "Software/" address
    QTest::addColumn<QString>("manifest");
    // The rows pin down how the manifest is read. The key matches in any case, and the first of
    // two keys wins. Only the file name's first dot counts, and a name already ending in ".zip" is
    // kept. Spaces around "=" hide the key, as do a missing key and an empty value.
    QTest::addColumn<QString>("archive"); // below "Software/"; empty when none is fetched
    QTest::newRow("key in lower case") << "[Setup]\r\ndownloadfile=%1zo/release_3.exe\r\n"
                                       << "zo/release_3.zip";
    QTest::newRow("first of two keys")
        << "DownloadFile=%1zo/release_4.exe\nDownloadFile=%1zo/release_9.exe\n"
        << "zo/release_4.zip";
    QTest::newRow("two dots in the name") << "DownloadFile=%1zo/release_2.1.exe\n"
                                          << "zo/release_2.zip";
    QTest::newRow("dotted server and folder") << "DownloadFile=%1zo.v2/release21.zip\n"
                                              << "zo.v2/release21.zip";
    QTest::newRow("spaces around =") << "DownloadFile = %1zo/release_3.exe\n"
                                     << "";
    QTest::newRow("missing key") << "[Setup]\r\nVersion=2.1\r\n"
                                 << "";
    QTest::newRow("empty value") << "[Setup]\r\nDownloadFile=\r\n"
                                 << "";
}

void TestReleases::manifestCases()
{
    QFETCH(QString, manifest);
    QFETCH(QString, archive);
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "an older release"));
    test::WindowRig rig(m_sim);
    // Every candidate archive is served with its own contents. A fetch of the wrong name is caught
    // by the byte comparison, and "release_2.1.zip" catches a name whose dots were kept.
    for (const QString served : {"zo/release_2.zip", "zo/release_3.zip", "zo/release_4.zip",
                                 "zo/release_9.zip", "zo.v2/release21.zip", "zo/release_2.1.zip"})
        QCOMPARE(test::writeZip(m_sim.webRoot() + "/Software/" + served,
                                {{"readme.txt", "archive " + served.toLatin1()}}),
                 QString());
    QVERIFY(m_sim.putWeb("Software/zo/setup3.ini",
                         manifest.replace("%1", m_sim.httpUrl("Software/")).toLatin1()));
    TZoFtpForm& form = rig.form();
    // A release is selected first, to check what a failed lookup does to the selection.
    clickRelease(form, "release1.zip");
    QVERIFY(form.CopySwToZo->isEnabled());

    test::DialogRecorder dialogs;
    QTest::mouseClick(form.RefreshList, Qt::LeftButton);
    QVERIFY(!form.Busy);
    QCOMPARE(form.ErrorLog->lines(), QStringList());

    // When nothing is fetched: one error box with only Cancel, only the manifest requested, and
    // the earlier selection and enabled button kept.
    if (archive.isEmpty()) {
        QCOMPARE(dialogs.texts(), QStringList{"New software version not found"});
        QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
        QCOMPARE(dialogs.requests.first().buttons, QList<MessageButton>{MessageButton::Cancel});
        QCOMPARE(httpGets(m_sim), QStringList{"/Software/zo/setup3.ini"});
        QCOMPARE(form.SoftwareReleases->selectedLine(), QStringLiteral("release1.zip"));
        QVERIFY(form.CopySwToZo->isEnabled());
        QVERIFY(form.StatusBar->panelText(0) != kDownloadCompleted);
        return;
    }
    // The name kept locally is the archive's last path part. For example, "zo.v2/release21.zip"
    // gives "release21.zip".
    const QString name = archive.section(QLatin1Char('/'), -1);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(httpGets(m_sim), (QStringList{"/Software/zo/setup3.ini", "/Software/" + archive}));
    QCOMPARE(test::readFile(softwareFolder() + name),
             test::readFile(m_sim.webRoot() + "/Software/" + archive));
    QCOMPARE(form.SoftwareReleases->selectedLine(), name);
    QVERIFY(form.CopySwToZo->isEnabled());
    QCOMPARE(form.StatusBar->panelText(0), kDownloadCompleted);
}

void TestReleases::manifestDownloadFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("not on the server") << "missing"
                                       << "the server answered 404";
    QTest::newRow("nothing listening") << "closed"
                                       << "connection refused";
    QTest::newRow("far too large for a manifest") << "large"
                                                  << "larger than 65536 bytes";
}

void TestReleases::manifestDownloadFails()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    // The first click runs with the working manifest, so a release exists and a manifest has been
    // read before the faulty fetch.
    test::WindowRig rig(m_sim);
    QCOMPARE(test::writeZip(m_sim.webRoot() + "/Software/zo/release_2.zip", {{"a.bin", "a"}}),
             QString());
    QVERIFY(publish(m_sim, m_sim.httpUrl("Software/zo/release_2.exe")));
    TZoFtpForm& form = rig.form();
    const QStringList temporaryBefore = test::entriesOf(QDir::tempPath());
    QTest::mouseClick(form.RefreshList, Qt::LeftButton);
    QCOMPARE(form.SoftwareReleases->selectedLine(), QStringLiteral("release_2.zip"));
    // the manifest's folder went with the fetch
    QCOMPARE(test::entriesOf(QDir::tempPath()), temporaryBefore);
    // a manifest someone left where the program once kept its own is never read
    QVERIFY(test::writeFile(test::guessableWorkFolder() + "setup3.ini",
                            manifestNaming(m_sim.httpUrl("Software/zo/release_2.exe"))));
    // This release is written after the list was filled. It shows up only if the failed press
    // refreshes the list, which it must not.
    QVERIFY(test::writeFile(softwareFolder() + "release5.zip", "not listed until a refresh"));
    form.StatusBar->setPanelText(0, QString());

    // "missing" asks for a path the server does not hold.
    QString url = m_sim.httpUrl("Software/zo/gone/setup3.ini");
    if (fault == "closed")
        url = QStringLiteral("http://127.0.0.1:%1/Software/zo/setup3.ini").arg(test::closedPort());
    if (fault == "large") {
        url = m_sim.httpUrl("Software/zo/large/setup3.ini");
        // Each filler line is 2 + 200 + 2 = 204 bytes. 5000 of them add 1,020,000 bytes, far above
        // the 65536-byte limit the cause names.
        const QByteArray filler = "; " + QByteArray(200, '-') + "\r\n";
        QVERIFY(m_sim.putWeb("Software/zo/large/setup3.ini",
                             manifestNaming(m_sim.httpUrl("Software/zo/release_2.exe")) +
                                 filler.repeated(5000)));
    }
    // The variable is set after the window exists. The window must therefore read it at the press.
    qputenv("ZOFTP_MANIFEST_URL", url.toUtf8());
    test::DialogRecorder dialogs;
    QTest::mouseClick(form.RefreshList, Qt::LeftButton);

    // The box and the log line both name the address and the cause.
    QCOMPARE(dialogs.texts(),
             QStringList{"The release manifest could not be fetched from " + url + ": " + cause});
    QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
    QVERIFY2(form.ErrorLog->lines().contains("Failed HTTP download: " + url + ": " + cause),
             qPrintable(form.ErrorLog->lines().join('\n')));
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    // the old manifest was not read again: its archive was fetched once, the list not refreshed
    QCOMPARE(httpGets(m_sim).count("/Software/zo/release_2.zip"), 1);
    // release5.zip is absent, so the list was not refreshed after the failure.
    QCOMPARE(form.SoftwareReleases->lines(), QStringList{"release_2.zip"});
    QVERIFY(form.StatusBar->panelText(0) != kDownloadCompleted);
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
}

void TestReleases::failedArchiveDownload()
{
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "an older release"));
    test::WindowRig rig(m_sim);
    // The manifest names release_7, which the server does not hold, so the archive request gets a
    // 404.
    QVERIFY(publish(m_sim, m_sim.httpUrl("Software/zo/release_7.exe")));
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release1.zip");
    // This file arrives after the window started. It is listed below, so the list is refreshed
    // even after a failed archive download.
    QVERIFY(test::writeFile(softwareFolder() + "release6.zip", "arrived meanwhile"));

    QTest::mouseClick(form.RefreshList, Qt::LeftButton);
    QVERIFY(form.ErrorLog->lines().contains(
        "Failed HTTP download: " + m_sim.httpUrl("Software/zo/release_7.zip") +
        ": the server answered 404"));
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    // The refresh drops the selection, so the copy button is disabled.
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"release1.zip", "release6.zip"}));
    QCOMPARE(form.SoftwareReleases->itemIndex(), -1);
    QVERIFY(!form.CopySwToZo->isEnabled());
    // No partial file is left under the archive's name.
    QVERIFY(!QFileInfo::exists(softwareFolder() + "release_7.zip"));
    // a failed download is not reported as completed
    QVERIFY(form.StatusBar->panelText(0) != kDownloadCompleted);
    QVERIFY(!form.Busy);
}

void TestReleases::getLatestCancelledByItsButton()
{
    // The slowed web server and the 3 MiB stored entry make the download last long enough to press
    // during it. The data "a" is repeated 3,145,728 times and stored uncompressed.
    test::ZoSim sim({QStringLiteral("--web-rate"), QStringLiteral("400000")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    const QString served = sim.webRoot() + "/Software/zo/release_2.zip";
    QCOMPARE(test::writeZip(served, {{"a.bin", "a", ZipEntry::Stored, 3 * 1024 * 1024}}),
             QString());
    QVERIFY(publish(sim, sim.httpUrl("Software/zo/release_2.exe")));
    // A copy with the same name is already kept. A cancel must leave it byte for byte.
    QVERIFY(test::writeFile(softwareFolder() + "release_2.zip", "the copy kept before"));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    QString captionWhileRunning;
    bool pressedAgain = false;
    QObject::connect(form.WebCopy, &TWebCopy::OnCopyProgress, &form,
                     [&](int, quint64 size, quint64) {
                         // The press waits for progress on the archive itself, not the manifest,
                         // and for a nonzero size. `pressedAgain` makes it happen once.
                         const bool archive =
                             form.WebCopy->Items[0].URL.endsWith(QStringLiteral("release_2.zip"));
                         if (pressedAgain || !archive || size == 0)
                             return;
                         pressedAgain = true;
                         captionWhileRunning = form.RefreshList->text();
                         // The button stays enabled while it runs, because it serves as the
                         // cancel.
                         QVERIFY(form.RefreshList->isEnabled());
                         QTest::mouseClick(form.RefreshList, Qt::LeftButton);
                     });

    QTest::mouseClick(form.RefreshList, Qt::LeftButton);

    QVERIFY(pressedAgain);
    QCOMPARE(captionWhileRunning, QStringLiteral("Cancel"));
    QCOMPARE(form.RefreshList->text(), QStringLiteral("Get Latest"));
    QCOMPARE(form.StatusBar->panelText(0), kAborted);
    // the folder is as it was: the copy kept before, and nothing half-fetched beside it
    QCOMPARE(test::entriesOf(softwareFolder()), QStringList{"release_2.zip"});
    QCOMPARE(test::readFile(softwareFolder() + "release_2.zip"),
             QByteArray("the copy kept before"));
    // a cancel is no failure: nothing in the log, no box, the page stays
    QCOMPARE(form.ErrorLog->lines(), QStringList());
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    QVERIFY(!form.Busy);
    // No command is left running after the cancel.
    QCOMPARE(form.runningCommand(), WindowCommand::None);
}

void TestReleases::closingDuringGetLatest()
{
    test::ZoSim sim({QStringLiteral("--web-rate"), QStringLiteral("400000")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    QCOMPARE(test::writeZip(sim.webRoot() + "/Software/zo/release_2.zip",
                            {{"a.bin", "a", ZipEntry::Stored, 3 * 1024 * 1024}}),
             QString());
    QVERIFY(publish(sim, sim.httpUrl("Software/zo/release_2.exe")));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    test::DialogRecorder dialogs;
    // Yes is the answer to the question closing raises while the command runs.
    dialogs.answers << MessageButton::Yes;
    bool closed = false;
    QObject::connect(
        form.WebCopy, &TWebCopy::OnCopyProgress, &form, [&](int, quint64 size, quint64) {
            // The window is closed during the first nonzero progress on a ".zip" item, that is,
            // while the archive is being fetched.
            if (closed || size == 0 || !form.WebCopy->Items[0].URL.endsWith(QStringLiteral(".zip")))
                return;
            closed = true;
            form.close();
        });

    QTest::mouseClick(form.RefreshList, Qt::LeftButton);

    // the question says what stopping leaves: nothing on the instrument, nothing half-fetched
    QVERIFY(closed);
    // The question tells what stopping leaves behind.
    QVERIFY(dialogs.confirmedOnce("\"Get Latest\" is still running. Stop it and close the "
                                  "window?\n\nA file it is fetching is not kept: the files on "
                                  "this PC stay as they were."));
    // The window may hide only after the stopped fetch has unwound, so the check polls.
    QTRY_VERIFY(!form.isVisible());
    // Nothing half-fetched stays in the software folder.
    QCOMPARE(test::entriesOf(softwareFolder()), QStringList());
}

void TestReleases::cancelDuringUpload()
{
    // The entries unpack to 8192 × 256 = 2 MiB and 8192 × 128 = 1 MiB of noise. Noise does not
    // pack small, so the upload takes time.
    QCOMPARE(test::writeZip(softwareFolder() + "release_5.zip",
                            {{"first.bin", noiseBlock(1), ZipEntry::Deflated, 256},
                             {"second.bin", noiseBlock(2), ZipEntry::Deflated, 128}}),
             QString());
    // The slowed FTP rate keeps the upload of the first file running long enough to press during
    // it.
    test::ZoSim sim({QStringLiteral("--rate"), QStringLiteral("250000")});
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    QVERIFY(sim.put("setup/user1.set", "the user's settings"));
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_5.zip");
    PressOnce cancel;
    QObject::connect(
        form.WebCopy, &TWebCopy::OnCopyProgress, &form, [&](int idx, quint64 size, quint64) {
            // Only upload progress with a nonzero size triggers the press. Extraction and any
            // other item are ignored.
            if (cancel.pressed || size == 0 || form.WebCopy->Items[idx].Protocol != wpFtpUpload)
                return;
            cancel.pressed = true;
            cancel.captionAtPress = form.CopySwToZo->text();
            QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
            cancel.statusAfterPress = form.StatusBar->panelText(0);
        });

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    QVERIFY(cancel.pressed);
    QCOMPARE(cancel.captionAtPress, QStringLiteral("Cancel"));
    QCOMPARE(cancel.statusAfterPress, kAborted);
    // the cancelling press asked nothing
    QCOMPARE(dialogs.requests.size(), 1);
    // The final status says the previous software stays and why.
    QCOMPARE(form.StatusBar->panelText(0),
             QStringLiteral("The instrument keeps its previous software: the installation was "
                            "cancelled"));
    QCOMPARE(form.CopySwToZo->text(), kCopyToZo);
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(failedLines(form), QStringList());
    // The work folder is removed on a cancel too.
    QCOMPARE(workFoldersLeft(), QStringList());
    // the upload stopped at its first file, and no part of it took a release file's name
    QCOMPARE(setupArguments(sim, "STOR").size(), 1);
    // Neither release file reached its real name on the instrument.
    QVERIFY(!sim.has("setup/first.bin"));
    QVERIFY(!sim.has("setup/second.bin"));
    // nor does the half-sent copy stay behind under its temporary name
    QCOMPARE(sim.filesIn("setup"), QStringList{"user1.set"});
    // The user's file is untouched.
    QCOMPARE(sim.get("setup/user1.set"), QByteArray("the user's settings"));
}

void TestReleases::cancelDuringExtraction()
{
    QList<ZipEntry> entries;
    // 16 entries of 8192 × 256 = 2 MiB each make 32 MiB to unpack, so the press comes well before
    // extraction ends.
    for (int index = 0; index < 16; ++index)
        entries << ZipEntry{QStringLiteral("part%1.bin").arg(index), noiseBlock(index),
                            ZipEntry::Deflated, 256};
    QCOMPARE(test::writeZip(softwareFolder() + "release_6.zip", entries), QString());
    test::WindowRig rig(m_sim);
    QVERIFY(m_sim.put("setup/part0.bin", "the instrument's own part 0"));
    QVERIFY(m_sim.put("setup/part1.bin", "the instrument's own part 1"));
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_6.zip");
    PressOnce cancel;
    QObject::connect(form.ZipBuilder, &TZipBuilder::OnTotalProgress, &form,
                     [&](qint64, int percent) {
                         // Percentages above 100 are ignored. The first valid signal triggers the
                         // press.
                         if (cancel.pressed || percent > 100)
                             return;
                         cancel.pressed = true;
                         cancel.captionAtPress = form.CopySwToZo->text();
                         QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
                         cancel.statusAfterPress = form.StatusBar->panelText(0);
                     });

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    QVERIFY(cancel.pressed);
    QCOMPARE(cancel.captionAtPress, QStringLiteral("Cancel"));
    QCOMPARE(cancel.statusAfterPress, kAborted);
    // the instrument was not even contacted: its copies stay
    QCOMPARE(m_sim.countCommands("USER"), 0);
    // Files on the instrument that share the archive's names keep their contents.
    QCOMPARE(m_sim.get("setup/part0.bin"), QByteArray("the instrument's own part 0"));
    QCOMPARE(m_sim.get("setup/part1.bin"), QByteArray("the instrument's own part 1"));
    QCOMPARE(form.StatusBar->panelText(0),
             QStringLiteral("The instrument keeps its previous software: the installation was "
                            "cancelled"));
    // The progress bar is gone after the cancel.
    QCOMPARE(form.StatusBar->progressStyle(), PanelStyle::Text);
    QCOMPARE(form.CopySwToZo->text(), kCopyToZo);
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestReleases::failedUploadIsNotCompleted()
{
    QCOMPARE(test::writeZip(softwareFolder() + "release_4.zip",
                            {{"zoapp", "new app"}, {"fpga/top.bin", "new bitstream"}}),
             QString());
    // The trailing star also matches any name that begins with "top.bin". The refusal hits
    // whatever name the upload uses for that file.
    test::ZoSim sim({QStringLiteral("--fail-stor"), QStringLiteral("top.bin*")});
    // The instrument's old app is stored before the simulator starts, so it is there from the
    // first connection.
    QVERIFY(sim.put("setup/zoapp", "old app"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_4.zip");

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    const QStringList shown =
        statusTexts(form, [&] { QTest::mouseClick(form.CopySwToZo, Qt::LeftButton); });
    const QString outcome = QStringLiteral(
        "The instrument keeps its previous software: setup/top.bin could not be uploaded");
    const QStringList log = form.ErrorLog->lines();
    // the failure names the instrument's file and its reply, not the program's temporary copy
    QVERIFY2(log.filter(QRegularExpression("^Failed FTP upload: /setup/top\\.bin: 550 ")).size() ==
                 1,
             qPrintable(log.join('\n')));
    // No log line names the program's temporary copy.
    QVERIFY(!log.join('\n').contains(QDir::tempPath()));
    // The outcome is the last line in the log, and the log page is shown.
    QCOMPARE(log.last(), outcome);
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    // A failed upload is never reported as completed.
    QVERIFY2(!shown.contains(kUploadCompleted), qPrintable(shown.join('|')));
    QCOMPARE(form.StatusBar->panelText(0), outcome);
    // the file that did arrive never took its name
    QCOMPARE(sim.filesIn("setup"), QStringList{"zoapp"});
    // The new zoapp never took its name, and its uploaded copy is not left on the instrument.
    QCOMPARE(sim.get("setup/zoapp"), QByteArray("old app"));
    QCOMPARE(form.CopySwToZo->text(), kCopyToZo);
    QVERIFY(!form.Busy);
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestReleases::instrumentThatCannotRename()
{
    QCOMPARE(test::writeZip(softwareFolder() + "release_4.zip",
                            {{"zoapp", "new app"}, {"fpga/top.bin", "new bitstream"}}),
             QString());
    // The simulator refuses to rename top.bin. That is the step that would move the old copy
    // aside.
    test::ZoSim sim({QStringLiteral("--fail-rename"), QStringLiteral("top.bin")});
    QVERIFY(sim.put("setup/top.bin", "old bitstream"));
    QVERIFY(sim.put("setup/zoapp", "old app"));
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    test::WindowRig rig(sim);
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_4.zip");

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    // nothing of the old release was touched, and the window says so where it is seen
    const QString outcome =
        QStringLiteral("The instrument keeps its previous software: setup/top.bin could not be "
                       "renamed to top.bin.zo-old");
    // The status and the only log line state that the old release is kept. Both name the file and
    // the name it could not take.
    QCOMPARE(form.StatusBar->panelText(0), outcome);
    QCOMPARE(form.ErrorLog->lines(), QStringList{outcome});
    QCOMPARE(form.MainPager->currentWidget(), form.ErrorLogPage);
    // Both old files keep their contents, and no new file is left beside them.
    QCOMPARE(sim.filesIn("setup"), (QStringList{"top.bin", "zoapp"}));
    QCOMPARE(sim.get("setup/top.bin"), QByteArray("old bitstream"));
    QCOMPARE(sim.get("setup/zoapp"), QByteArray("old app"));
    QVERIFY(!form.Busy);
}

void TestReleases::installHeldByAnother()
{
    QCOMPARE(test::writeZip(softwareFolder() + "release_4.zip", {{"zoapp", "new app"}}), QString());
    QVERIFY(m_sim.put("setup/zoapp", "old app"));
    // another PC's install, which moved its journal a minute ago
    const QDateTime began = QDateTime::currentDateTimeUtc().addSecs(-60);
    // The journal's times are written in ISO form. The message shows the start time as "yyyy-MM-dd
    // HH:mm" UTC.
    const QByteArray time = began.toString(Qt::ISODate).toUtf8();
    // The lock folder holds another install's journal: its phase, release, computer and program.
    // In the message, the program field's %20 shows as a space.
    QVERIFY(m_sim.put("zo-install.lock/journal",
                      "zo-install-journal 1\nphase=upload\nrelease=release_3.zip\n"
                      "computer=BENCH-7\nprogram=zoftp%201.5.0.0\nowner=b\nbegan=" +
                          time + "\nupdated=" + time + "\nfile=zoapp/zoapp.zo-new//\nend\n"));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_4.zip");

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    // an error box names when and where the other install began; nothing was sent
    const QString outcome = "Nothing was installed: another installation holds the instrument: "
                            "begun " +
                            began.toString("yyyy-MM-dd HH:mm") +
                            " UTC on BENCH-7 (zoftp 1.5.0.0), installing release_3.zip";
    // Two boxes appear: the confirmation, then the error naming the other install.
    QCOMPARE(dialogs.requests.size(), 2);
    QCOMPARE(dialogs.requests[1].text, outcome);
    QCOMPARE(dialogs.requests[1].icon, MessageIcon::Error);
    QCOMPARE(form.StatusBar->panelText(0), outcome);
    // No STOR was sent and the old app is unchanged.
    QCOMPARE(m_sim.countCommands("STOR"), 0);
    QCOMPARE(m_sim.get("setup/zoapp"), QByteArray("old app"));
    // The other install's lock stays in place.
    QVERIFY(m_sim.has("zo-install.lock/journal"));
    QVERIFY(!form.Busy);
}

void TestReleases::corruptArchiveChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    // "truncated" cuts the last 200 bytes, which hold the end of the archive's directory.
    // "checksum" spoils the stored entry's checksum while the good entry ahead of it stays
    // readable.
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("bad checksum after a good entry") << "checksum";
}

void TestReleases::corruptArchiveChangesNothing()
{
    QFETCH(QString, fault);
    const QString archive = softwareFolder() + "release_8.zip";
    // A 300000-byte stored entry, large enough for both faults to land inside the archive.
    const QByteArray damaged(300000, 'd');
    QCOMPARE(test::writeZip(archive, {{"good.txt", "new good"},
                                      {"bad.bin", damaged, ZipEntry::Stored},
                                      {"last.txt", "new last"}}),
             QString());
    if (fault == "truncated") {
        const QByteArray whole = test::readFile(archive);
        QVERIFY(test::writeFile(archive, whole.left(whole.size() - 200)));
    } else {
        QCOMPARE(test::writeWithBadChecksum(archive, damaged), QString());
    }
    test::WindowRig rig(m_sim);
    QVERIFY(m_sim.put("setup/good.txt", "old good"));
    QVERIFY(m_sim.put("setup/bad.bin", "old bad"));
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_8.zip");

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    QCOMPARE(dialogs.requests.size(), 2);
    QCOMPARE(dialogs.requests.last().icon, MessageIcon::Error);
    // The error box names the local archive's path.
    QVERIFY2(dialogs.texts().last().contains(archive), qPrintable(dialogs.texts().last()));
    // The whole archive is checked before the instrument is contacted. Even the good entry is
    // never sent.
    QVERIFY(!m_sim.wasContacted());
    QCOMPARE(m_sim.filesIn("setup"), (QStringList{"bad.bin", "good.txt"}));
    QCOMPARE(m_sim.get("setup/good.txt"), QByteArray("old good"));
    QCOMPARE(form.StatusBar->panelText(0),
             QStringLiteral("The instrument keeps its previous software: the archive "
                            "release_8.zip could not be extracted"));
    QCOMPARE(form.CopySwToZo->text(), kCopyToZo);
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    // A failed extraction also removes its work folder.
    QCOMPARE(workFoldersLeft(), QStringList());
}

void TestReleases::hostileArchiveIsRefused()
{
    // Four kinds of hostile entry: a ".." path, an absolute path, a symbolic link pointing up, and
    // a file written through that link.
    QCOMPARE(test::writeZip(softwareFolder() + "release_x.zip",
                            {{"bin/safe.txt", "safe"},
                             {"../evil.txt", "up one"},
                             {"/abs/abs.txt", "absolute"},
                             {"link", "../../..", ZipEntry::SymbolicLink},
                             {"link/through.txt", "through the link"}}),
             QString());
    test::WindowRig rig(m_sim);
    QVERIFY(m_sim.put("setup/user1.set", "the user's settings"));
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release_x.zip");
    // The folder that contains the simulator's root is left out of the local comparison.
    const QString simulatorFolder = QFileInfo(m_sim.root()).absolutePath();
    const QStringList localBefore = localTreeWithout(simulatorFolder);

    test::DialogRecorder dialogs;
    dialogs.answers << MessageButton::Yes;
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);

    // refused whole, naming the entry; a release would otherwise arrive without it
    QCOMPARE(dialogs.requests.size(), 2);
    // The refusal names the ".." entry.
    QVERIFY2(dialogs.texts().last().contains("\"../evil.txt\" climbs out"),
             qPrintable(dialogs.texts().last()));
    QCOMPARE(form.ErrorLog->lines().last(),
             QStringLiteral("The instrument keeps its previous software: the archive "
                            "release_x.zip could not be extracted"));
    // Nothing was written anywhere in the test home, neither outside the extraction folder nor
    // through the link.
    QCOMPARE(localTreeWithout(simulatorFolder), localBefore);
    QVERIFY(!QFileInfo::exists("/abs/abs.txt"));
    QVERIFY(!m_sim.wasContacted());
    // The instrument holds only what it held before.
    QCOMPARE(test::treeOf(m_sim.root()), (QStringList{"setup", "setup/user1.set"}));
}

void TestReleases::copyToZoFollowsSelectionAndAddress()
{
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "1"));
    QVERIFY(test::writeFile(softwareFolder() + "release2.zip", "2"));
    TZoFtpForm form({});
    form.show();
    // The address box starts empty, so the address and the selection can be tested one at a time.
    form.ZoIPAddress->setEditText(QString());
    QLineEdit* address = form.ZoIPAddress->lineEdit();
    QVERIFY(!form.CopySwToZo->isEnabled());

    // an address alone is not enough
    QTest::keyClicks(address, "127.0.0.1");
    // An address alone leaves the button disabled. A selection as well enables it.
    QVERIFY(!form.CopySwToZo->isEnabled());
    clickRelease(form, "release2.zip");
    QVERIFY(form.CopySwToZo->isEnabled());
    // nor is a selection alone; any text will do
    for (int typed = 0; typed < 9; ++typed)
        QTest::keyClick(address, Qt::Key_Backspace);
    // Nine backspaces erase the nine characters typed.
    QCOMPARE(address->text(), QString());
    QVERIFY(!form.CopySwToZo->isEnabled());
    QTest::keyClicks(address, "x");
    // Any non-empty text enables the button together with a selection; the address is not checked
    // here.
    QVERIFY(form.CopySwToZo->isEnabled());
    QTest::keyClick(address, Qt::Key_Backspace);
    QVERIFY(!form.CopySwToZo->isEnabled());
    clickRelease(form, "release1.zip");
    // A different selection without an address still leaves the button disabled.
    QVERIFY(!form.CopySwToZo->isEnabled());
}

void TestReleases::deleteRelease_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("removedOutside");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("stillSelected");
    const QStringList both{"release1.zip", "release2.zip"};
    const QStringList first{"release1.zip"};
    QTest::newRow("yes") << true << false << MessageButton::Yes << first << first << false;
    QTest::newRow("no") << true << false << MessageButton::No << both << both << true;
    // MessageButton::None stands for a box closed without a button. The rows expect it to be
    // treated like No.
    QTest::newRow("box closed") << true << false << MessageButton::None << both << both << true;
    // the stale entry stays: nothing at all is done
    QTest::newRow("removed outside") << true << true << MessageButton::Yes << both << first << true;
    // Without a selection, no question is asked and nothing is deleted.
    QTest::newRow("nothing selected")
        << false << false << MessageButton::Yes << both << both << false;
}

void TestReleases::deleteRelease()
{
    QFETCH(bool, select);
    QFETCH(bool, removedOutside);
    QFETCH(MessageButton, answer);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, kept);
    QFETCH(bool, stillSelected);
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "1"));
    QVERIFY(test::writeFile(softwareFolder() + "release2.zip", "2"));
    // The rig points at a port where nothing listens, so no instrument can be reached.
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    if (select)
        clickRelease(form, "release2.zip");
    if (removedOutside)
        QVERIFY(QFile::remove(softwareFolder() + "release2.zip"));

    test::DialogRecorder dialogs;
    dialogs.answers << answer;
    // The menu action is triggered directly, without opening the popup.
    form.DeleteSoftware->trigger();

    if (select) {
        QVERIFY(dialogs.askedOnce(
            QStringLiteral("Are you sure you want to delete this software release")));
    } else {
        QCOMPARE(dialogs.texts(), QStringList());
    }
    QCOMPARE(form.SoftwareReleases->lines(), listed);
    QCOMPARE(QDir(softwareFolder()).entryList(QDir::Files, QDir::Name), kept);
    QCOMPARE(form.SoftwareReleases->selectedLine(),
             stillSelected ? QStringLiteral("release2.zip") : QString());
    // The copy button is enabled exactly when the selection survives.
    QCOMPARE(form.CopySwToZo->isEnabled(), stillSelected);
}

void TestReleases::refreshedListLeavesTheButtonHarmless()
{
    QVERIFY(test::writeFile(softwareFolder() + "release1.zip", "1"));
    const QString desktop = test::testHome() + "/Desktop/";
    QVERIFY(test::writeFile(desktop + "release8.zip", "8"));
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    clickRelease(form, "release1.zip");

    // The drop refreshes the list. The selection is gone, yet the button stays enabled.
    QVERIFY(test::dropFiles(form, {desktop + "release8.zip"}));
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"release1.zip", "release8.zip"}));
    QCOMPARE(form.SoftwareReleases->itemIndex(), -1);
    QVERIFY(form.CopySwToZo->isEnabled());

    // an unexpected box, or a connection attempt's, fails the test
    QTest::mouseClick(form.CopySwToZo, Qt::LeftButton);
    // Pressing the button with no selection does nothing: no box, no status, no error line, no
    // work folder.
    QCOMPARE(form.CopySwToZo->text(), QStringLiteral("Copy to Zo"));
    QVERIFY(!form.Busy);
    QVERIFY(form.RefreshList->isEnabled());
    QCOMPARE(form.StatusBar->panelText(0), QString());
    QCOMPARE(form.ErrorLog->count(), 0);
    QVERIFY(!QFileInfo::exists(test::guessableWorkFolder()));
}

void TestReleases::noDocumentsFolder()
{
    ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS();
    const test::DocumentsFolderAway away;
    QVERIFY(away.isAway());
    // without a data folder, paths would be taken from wherever the program was started
    const QString startedIn = test::testHome() + "/started-in";
    // The working directory is changed to an empty folder and restored by the scope guard on any
    // exit. A relative path would land in that folder.
    QVERIFY(QDir().mkpath(startedIn));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(startedIn));
    auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString desktop = test::testHome() + "/Desktop/";
    QVERIFY(test::writeFile(desktop + "release8.zip", "8"));
    test::WindowRig rig(m_sim);
    QVERIFY(m_sim.putWeb("Software/zo/release_2.zip", "archive"));
    QVERIFY(publish(m_sim, m_sim.httpUrl("Software/zo/release_2.exe")));
    TZoFtpForm& form = rig.form();
    QVERIFY(form.DataDir.isEmpty());

    // The dropped archive is not kept, because there is no data folder to keep it in.
    QVERIFY(test::dropFiles(form, {desktop + "release8.zip"}));
    test::DialogRecorder dialogs;
    QTest::mouseClick(form.RefreshList, Qt::LeftButton);
    // "Get Latest" stops at this message before any HTTP request.
    QCOMPARE(dialogs.texts(),
             QStringList{"No Documents folder was found to keep the software releases in."});
    QCOMPARE(httpGets(m_sim), QStringList());
    // Nothing was written in the folder the program was started in, and the list stays empty.
    QCOMPARE(test::treeOf(startedIn), QStringList());
    QCOMPARE(form.SoftwareReleases->count(), 0);
    QVERIFY(!form.Busy);
}

ZO_GUI_TEST_MAIN(TestReleases)
#include "TestReleases.moc"
