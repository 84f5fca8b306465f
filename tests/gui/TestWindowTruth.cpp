// The window as a user handles it: the address box as typed, folders made only for what is
// stored, the screen dump's proportions at any size, help and keys, the smallest window, and
// passive mode kept from one run to the next.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "WindowRig.h"
#include "ZoSim.h"
#include "core/engine/TWebCopy.h"
#include "core/window/SettingsFile.h"
#include "gui/widgets/HelpWindow.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PictureBox.h"
#include "gui/window/FormStorage.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

using namespace zo;

namespace {

// kHost is the address the shared instrument answers on, and the local folders checked below are
// derived from it through dumpsOf and deviceDirOf.
const QString kHost = QStringLiteral("127.0.0.1");

// Focus and key clicks only reach a window that is active, so tests that type or press keys wait
// here until the window has become active.
void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The rectangle in which a picture of one colour was painted, found in what the control shows.
QRect paintedRect(QWidget* control, const QColor& colour)
{
    // Every pixel of the grabbed control is compared with the colour, and a pixel counts when the
    // sum of its three channel differences is below 12; for example, (220,50,60) against
    // (218,52,61) differs by 5 and counts. The union of the matching 1 x 1 rectangles is their
    // bounding box.
    const QImage shown = control->grab().toImage();
    QRect found;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                    qAbs(pixel.blue() - colour.blue()) <
                12)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Whether a rectangle keeps a picture's proportions, within the pixel that rounding costs.
bool keepsProportions(const QRect& drawn, const QSize& picture)
{
    // Multiplying across avoids dividing: the aspect ratios match when width * picture height
    // equals height * picture width. For a 96 x 54 picture drawn at 320 x 181, 320 * 54 = 17280
    // and 181 * 96 = 17376, a difference of 96, which the larger side of 96 still allows.
    const qint64 across = qint64(drawn.width()) * picture.height();
    const qint64 down = qint64(drawn.height()) * picture.width();
    return qAbs(across - down) <= std::max(picture.width(), picture.height());
}

// The controls of the layout that carry names, with the pairs of siblings that overlap and the
// controls that stick out of their parent.
QStringList layoutFaults(const QWidget& window)
{
    // Only named controls are checked, leaving out Qt's internal qt_ children, separate windows
    // and anything hidden.
    QList<QWidget*> named;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_") &&
            !widget->isWindow() && widget->isVisibleTo(&window) && widget->isVisible())
            named << widget;
    }
    QStringList faults;
    for (QWidget* widget : named) {
        // A child's geometry is in its parent's coordinates, so the parent's own rect() is the
        // area the child must fit inside.
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            faults << widget->objectName() + QStringLiteral(" sticks out");
        for (QWidget* other : named) {
            // Only siblings are compared, and the name ordering reports each overlapping pair once
            // rather than twice.
            if (other != widget && other->parentWidget() == widget->parentWidget() &&
                widget->objectName() < other->objectName() &&
                widget->geometry().intersects(other->geometry()))
                faults << widget->objectName() + QStringLiteral(" covers ") + other->objectName();
        }
        // A control is squeezed when either of its sides is smaller than its minimum size hint.
        if (widget->width() < widget->minimumSizeHint().width() ||
            widget->height() < widget->minimumSizeHint().height())
            faults << widget->objectName() + QStringLiteral(" is squeezed");
    }
    return faults;
}

} // namespace

class TestWindowTruth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void addressCompletedInline();
    void addressKeepsItsLetterCase();
    void noFolderForAnAddressThatStoredNothing();

    void pictureKeepsItsProportions_data();
    void pictureKeepsItsProportions();

    void helpPageAndAbout();
    void deleteKeyOnTheScreenDumpList();
    void f5RefreshesThePageShowing();
    void ctrlQQuitsThroughTheClose();
    void smallestWindowWithoutOverlaps();

    void passiveModeKeptBetweenRuns();

private:
    // the instrument of every test that needs no fault of its own
    test::ZoSim m_sim;
};

// One shared instrument is started for the whole class; init resets it before each test.
void TestWindowTruth::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.error()));
}

void TestWindowTruth::init()
{
    test::forgetEarlierTests();
    QVERIFY2(m_sim.reset(), qPrintable(m_sim.error()));
}

void TestWindowTruth::cleanupTestCase()
{
    m_sim.stop();
}

void TestWindowTruth::addressCompletedInline()
{
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "one.bmp", test::bitmap(16, 9)));
    QVERIFY(m_sim.put("screendumps/fetched.bmp", test::bitmap(16, 9)));
    test::WindowRig rig(m_sim, {.known = {"127.0.0.1", "lab-unit"}});
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    activate(form);
    QLineEdit* edit = form.ZoIPAddress->lineEdit();
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    edit->clear();

    // "1" completes to the entry: the page follows the whole address, not the "1" typed
    QTest::keyClicks(edit, QStringLiteral("1"));
    QCOMPARE(form.ZoIPAddress->currentText(), kHost);
    QCOMPARE(edit->selectedText(), QStringLiteral("27.0.0.1"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf(kHost));
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"one.bmp"});

    // and so does the command
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QCOMPARE(form.ScreenDumpList->lines(), (QStringList{"fetched.bmp", "one.bmp"}));
    QVERIFY(!QFileInfo::exists(test::deviceDirOf("1")));

    // a completion typed over follows the keys
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("la"));
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("lab-unit"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("lab-unit"));
    // Delete removes the selected completion, which leaves the "la" that was typed, and the folder
    // follows that text.
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("la"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("la"));
}

void TestWindowTruth::addressKeepsItsLetterCase()
{
    test::WindowRig rig(m_sim, {.known = {"lab-unit", "127.0.0.1"}});
    TZoFtpForm& form = rig.form();
    activate(form);
    QLineEdit* edit = form.ZoIPAddress->lineEdit();
    edit->setFocus();
    edit->selectAll();

    // Typed in capitals, the text matches no entry, because the completer compares letter case, as
    // the last check confirms.
    QTest::keyClicks(edit, QStringLiteral("LAB-UNIT"));
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("LAB-UNIT"));
    // leaving the box keeps the text as typed, not the entry that differs in letter case
    form.SoftwareReleases->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("LAB-UNIT"));
    QCOMPARE(form.ScreenDumpDir->text(), test::dumpsOf("LAB-UNIT"));

    // Enter too
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("LAB-UNIT"));

    // the exact entry typed in full is the entry
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("lab-unit"));
    form.SoftwareReleases->setFocus();
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("lab-unit"));
    QCOMPARE(form.ZoIPAddress->completer()->caseSensitivity(), Qt::CaseSensitive);
}

void TestWindowTruth::noFolderForAnAddressThatStoredNothing()
{
    // unreachable, nothing listed, a file that is not there: no folder for any of them
    {
        // The first rig points at a refused port, so both commands fail and log errors, yet they
        // must make no folder for the device.
        test::WindowRig rig(test::closedPort(), {.arguments = {QStringLiteral("-M")}});
        test::press(rig.form(), rig.form().ScreenDumps, rig.form().GetAllScreenDumps);
        test::press(rig.form(), rig.form().Manufacturing, rig.form().GetConfigFile);
        QVERIFY(rig.form().ErrorLog->count() > 0);
    }
    test::WindowRig rig(m_sim, {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    test::typeAddress(form, QStringLiteral("localhost"));
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    test::press(form, form.Manufacturing, form.GetConfigFile);
    test::typeAddress(form, kHost);
    test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
    // Of the data folder's entries containing "Software", only the Software folder itself is
    // there.
    QCOMPARE(test::entriesOf(test::dataDir()).filter(QStringLiteral("Software")),
             QStringList{"Software"});
    QVERIFY(!QFileInfo::exists(test::deviceDirOf(kHost)));
    QVERIFY(!QFileInfo::exists(test::deviceDirOf("localhost")));

    // the first file stored makes the folder
    QVERIFY(m_sim.put("screendumps/first.bmp", test::bitmap(16, 9)));
    // Once the instrument holds a file, the same command makes the device folder, and it then
    // contains exactly that file.
    QTest::mouseClick(form.GetAllScreenDumps, Qt::LeftButton);
    QCOMPARE(test::entriesOf(test::dumpsOf(kHost)), QStringList{"first.bmp"});
}

void TestWindowTruth::pictureKeepsItsProportions_data()
{
    // Four window sizes times two picture proportions give eight rows; a 1 x 1 window is held at
    // the window's minimum size.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    const QList<std::pair<const char*, QSize>> windows = {
        {"first-run size", QSize(776, 444)},
        {"wide and low", QSize(1500, 460)},
        {"narrow and tall", QSize(640, 900)},
        {"smallest", QSize(1, 1)},
    };
    for (const auto& [name, size] : windows) {
        QTest::addRow("%s, 16:9", name) << size << QSize(96, 54);
        QTest::addRow("%s, 5:4", name) << size << QSize(90, 72);
    }
}

void TestWindowTruth::pictureKeepsItsProportions()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "dump.bmp",
                            test::bitmap(picture.width(), picture.height(), 3)));
    // paintedRect looks for this colour, so the painted-area checks hold only if it is the colour
    // of the bitmap written above with 3 as its last argument; 3 * 47 mod 360 gives hue 141.
    const QColor colour = QColor::fromHsv((3 * 47) % 360, 200, 220);
    // A refused port is enough here: the picture comes from the local folder, not from the
    // instrument.
    test::WindowRig rig(test::closedPort());
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    auto* box = qobject_cast<PictureBox*>(form.ScreenDumpImage);
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // first taller, then only lower: a change of height alone must not stretch it either
    for (const QSize& size : {window + QSize(0, 300), window}) {
        form.resize(size);
        // The short wait and the event processing let the layout and the painting settle before
        // any geometry is read or the control is grabbed.
        QTest::qWait(20);
        QCoreApplication::processEvents();
        const QWidget* holder = box->parentWidget();
        // the image lies within its holder, and the holder within the window
        QVERIFY(holder->rect().contains(box->geometry()));
        QVERIFY(form.rect().contains(QRect(holder->mapTo(&form, QPoint(0, 0)), holder->size())));
        // the picture lies within the image, whole, as large as fits, undistorted
        const QRect drawn = box->pictureRect();
        QVERIFY(!drawn.isEmpty());
        QVERIFY(box->rect().contains(drawn));
        // As large as fits means the drawn picture touches both sides of the box in at least one
        // direction.
        QVERIFY(drawn.width() == box->width() || drawn.height() == box->height());
        QVERIFY2(keepsProportions(drawn, picture),
                 qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
        // and that is where it was painted
        const QRect painted = paintedRect(box, colour);
        // The painted area may differ from pictureRect by one pixel on each edge, which covers
        // rounding.
        QVERIFY2(qAbs(painted.left() - drawn.left()) <= 1 &&
                     qAbs(painted.right() - drawn.right()) <= 1 &&
                     qAbs(painted.top() - drawn.top()) <= 1 &&
                     qAbs(painted.bottom() - drawn.bottom()) <= 1,
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                .arg(painted.x())
                                .arg(painted.y())
                                .arg(painted.width())
                                .arg(painted.height())));
    }
}

void TestWindowTruth::helpPageAndAbout()
{
    TZoFtpForm form({});
    activate(form);
    // The help window is created only when it is first asked for, so none exists before F1 is
    // pressed.
    QVERIFY(!form.helpWindow());

    QTest::keyClick(&form, Qt::Key_F1);
    HelpWindow* help = form.helpWindow();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    const QString page = help->pageText();
    for (const QString& expected :
         {QStringLiteral("Software Update"), QStringLiteral("ScreenDumps"),
          QStringLiteral("Report Files"), QStringLiteral("FTP Error Log"), test::dataDir(),
          test::dataDir() + "zoftp.log", QStringLiteral("zoftp-cli"), QStringLiteral("ZOFTP_PORT"),
          QStringLiteral("ZOFTP_MANIFEST_URL")})
        QVERIFY2(page.contains(expected), qPrintable(expected));

    // "?" brings the same page back
    help->close();
    QTRY_VERIFY(!help->isVisible());
    form.Help->click();
    // The Help button brings back the same window instance rather than creating a second one.
    QCOMPARE(form.helpWindow(), help);
    QTRY_VERIFY(help->isVisible());

    test::DialogRecorder dialogs;
    auto* about = help->findChild<QPushButton*>(QStringLiteral("AboutButton"));
    QVERIFY(about);
    about->click();
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests.first().icon, MessageIcon::Information);
    const QString text = dialogs.texts().first();
    QVERIFY(text.startsWith(QStringLiteral("Corvane Zo FTP Client\nVersion 1.5.0.0\n")));
    QVERIFY(text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    QVERIFY(text.contains(QStringLiteral("libcurl ")));
    QVERIFY(text.contains(QStringLiteral("libzip ")));
}

void TestWindowTruth::deleteKeyOnTheScreenDumpList()
{
    QVERIFY(m_sim.put("screendumps/a.bmp", test::bitmap(16, 9)));
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "a.bmp", test::bitmap(16, 9)));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    activate(form);
    form.ScreenDumpList->setFocus();
    QCOMPARE(form.ScreenDumpList->selectedLine(), QStringLiteral("a.bmp"));

    {
        // No answers are queued, and the file staying on the instrument with no DELE sent shows
        // the question was not answered Yes.
        test::DialogRecorder no;
        QTest::keyClick(form.ScreenDumpList, Qt::Key_Delete);
        QCOMPARE(no.requests.size(), 1);
        QVERIFY(no.texts().first().startsWith(
            QStringLiteral("Do you want to delete this screen dump on remote Zo")));
    }
    QVERIFY(m_sim.has("screendumps/a.bmp"));
    QCOMPARE(m_sim.countCommands(QStringLiteral("DELE")), 0);

    test::DialogRecorder yes;
    // Two Yes answers are queued; the test only requires that at least one question was asked.
    yes.answers = {MessageButton::Yes, MessageButton::Yes};
    QTest::keyClick(form.ScreenDumpList, Qt::Key_Delete);
    QVERIFY(!yes.requests.isEmpty());
    QVERIFY(!m_sim.has("screendumps/a.bmp"));
    // the local copy stays listed
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"a.bmp"});
}

void TestWindowTruth::f5RefreshesThePageShowing()
{
    QVERIFY(test::writeFile(test::dataDir() + "Software/release_1.zip", "1"));
    QVERIFY(QDir().mkpath(m_sim.pathOf("reports/2026")));
    test::WindowRig rig(m_sim);
    TZoFtpForm& form = rig.form();
    activate(form);

    form.MainPager->setCurrentWidget(form.SoftwareUpdate);
    // The release that is selected is release_1.zip at index 0; once release_0.zip exists and the
    // list is refreshed it sits at index 1, and the selection must follow the name rather than the
    // index.
    form.SoftwareReleases->setItemIndex(0);
    QVERIFY(test::writeFile(test::dataDir() + "Software/release_0.zip", "0"));
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"release_0.zip", "release_1.zip"}));
    QCOMPARE(form.SoftwareReleases->selectedLine(), QStringLiteral("release_1.zip"));
    QVERIFY(form.CopySwToZo->isEnabled());

    form.MainPager->setCurrentWidget(form.ScreenDumps);
    QCOMPARE(form.ScreenDumpList->count(), 0);
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "new.bmp", test::bitmap(16, 9)));
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(form.ScreenDumpList->lines(), QStringList{"new.bmp"});
    // Refreshing the two local pages never contacts the instrument; only the report page does,
    // below.
    QVERIFY(!m_sim.wasContacted());

    // the report folders come from the instrument
    form.MainPager->setCurrentWidget(form.ReportFiles);
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(form.ReportList->lines(), QStringList{"2026"});
}

void TestWindowTruth::ctrlQQuitsThroughTheClose()
{
    TZoFtpForm form({});
    activate(form);
    form.RememberDeviceAddress(QStringLiteral("127.0.0.4"));
    // Ctrl+Q must close the window through the same path as a close, so the address remembered
    // just before it is found in the store.
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form.isVisible());
    // closed as a close does it: the settings are saved
    QVERIFY(form.JvFormStorage->hasSaved());
    // openSettingsStore opens the same store again, so the saved value is read from what was
    // written, not from the form.
    const std::unique_ptr<QSettings> settings = zo::openSettingsStore();
    QCOMPARE(settings->value(QStringLiteral("CvRemoteSkt/ZoIPAddress.Items")).toStringList(),
             QStringList{"127.0.0.4"});
}

void TestWindowTruth::smallestWindowWithoutOverlaps()
{
    QVERIFY(test::writeFile(test::dumpsOf(kHost) + "dump.bmp", test::bitmap(96, 54)));
    test::WindowRig rig(test::closedPort(), {.arguments = {QStringLiteral("-M")}});
    TZoFtpForm& form = rig.form();
    // Asking for a 1 x 1 window leaves it at its minimum size, which must still be larger than 300
    // x 180.
    form.resize(1, 1);
    QTRY_COMPARE(form.size(), form.minimumSize());
    QVERIFY(form.minimumWidth() > 300 && form.minimumHeight() > 180);

    for (QWidget* page : {form.SoftwareUpdate, form.ReportFiles, form.ScreenDumps,
                          form.Manufacturing, form.ErrorLogPage}) {
        form.MainPager->setCurrentWidget(page);
        QTest::qWait(20);
        QCoreApplication::processEvents();
        const QStringList faults = layoutFaults(form);
        QVERIFY2(faults.isEmpty(), qPrintable(page->objectName() + ": " + faults.join(", ")));
    }
    // every list keeps a few rows to show
    for (const ListBox* list :
         {form.SoftwareReleases, form.ReportList, form.ScreenDumpList, form.ErrorLog}) {
        // Each list's visible area must be at least three text lines high, as measured with the
        // list's own font.
        QVERIFY2(list->viewport()->height() >= 3 * list->fontMetrics().height(),
                 qPrintable(list->objectName()));
    }
}

void TestWindowTruth::passiveModeKeptBetweenRuns()
{
    QVERIFY(m_sim.put("screendumps/a.bmp", test::bitmap(16, 9)));
    {
        test::WindowRig rig(m_sim);
        TZoFtpForm& form = rig.form();
        // active mode is the default, as the instruments expect
        QVERIFY(!form.PassiveMode->isChecked());
        QVERIFY(!form.WebCopy->FTPPassive);
        QTest::mouseClick(form.PassiveMode, Qt::LeftButton);
        QVERIFY(form.WebCopy->FTPPassive);
        QVERIFY(form.close());
    }
    {
        test::WindowRig rig(m_sim);
        TZoFtpForm& form = rig.form();
        QVERIFY(form.PassiveMode->isChecked());
        QVERIFY(form.WebCopy->FTPPassive);
        test::press(form, form.ScreenDumps, form.GetAllScreenDumps);
        QCOMPARE(form.ScreenDumpList->lines(), QStringList{"a.bmp"});
        // In passive mode the transfer used EPSV or PASV and never PORT or EPRT.
        QVERIFY(m_sim.countCommands(QStringLiteral("EPSV")) +
                    m_sim.countCommands(QStringLiteral("PASV")) >
                0);
        QCOMPARE(m_sim.countCommands(QStringLiteral("PORT")) +
                     m_sim.countCommands(QStringLiteral("EPRT")),
                 0);
        QTest::mouseClick(form.PassiveMode, Qt::LeftButton);
        QVERIFY(!form.WebCopy->FTPPassive);
        QVERIFY(form.close());
    }
    // The third run shows that switching passive mode back off is saved too.
    test::WindowRig rig(m_sim);
    QVERIFY(!rig.form().PassiveMode->isChecked());
    QVERIFY(!rig.form().WebCopy->FTPPassive);
}

ZO_GUI_TEST_MAIN(TestWindowTruth)
#include "TestWindowTruth.moc"
