// The window as it starts: its layout, the pages offered, the title, the data folder, dropped
// files and the screen dump image's shape.

#include "DialogRecorder.h"
#include "Pictures.h"
#include "TestEnvironment.h"
#include "WindowDriving.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/OfficeStatusBar.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoApplication.h"
#include "gui/window/ZoFtpForm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace zo;

namespace {

QString softwareFolder()
{
    return test::dataDir() + QStringLiteral("Software") + QDir::separator();
}

QStringList offeredTabs(const TZoFtpForm& form)
{
    QStringList tabs;
    for (int index = 0; index < form.MainPager->count(); ++index) {
        if (form.MainPager->isTabVisible(index))
            tabs << form.MainPager->tabText(index);
    }
    return tabs;
}

class Thrower : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("the handler failed");
        return QObject::event(event);
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void tabsOffered_data();
    void tabsOffered();
    void titleCarriesTheFileVersion();
    void controlsHaveTheirNamesAndInitialTexts();
    void menusAndStatusBar();
    void videoStandardBar();
    void dataFolderAndReleaseList();
    void missingDocumentsFolder();
    void dropsOnTheSoftwarePage();
    void dropsOnOtherPagesAreSkipped();
    void escapedExceptionIsShown();
};

// Each test function and each data row starts without the data folder, so archives written or
// dropped by one test never show up in another's release list.
void TestMainWindow::init()
{
    QDir(test::dataDir()).removeRecursively();
}

// The rows expect the manufacturing page only for an exact, case-sensitive "-M" given as the first
// argument. Lower case, a slash prefix, a suffix such as "-M1", or "-M" placed after another
// argument all leave the page out.
void TestMainWindow::tabsOffered_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("manufacturing");
    QTest::newRow("no arguments") << QStringList{} << false;
    QTest::newRow("-M") << QStringList{"-M"} << true;
    QTest::newRow("-m") << QStringList{"-m"} << false;
    QTest::newRow("/M") << QStringList{"/M"} << false;
    QTest::newRow("-M1") << QStringList{"-M1"} << false;
    QTest::newRow("-M second") << QStringList{"-x", "-M"} << false;
}

// The expected captions are the four base tabs in pager order. With "-M", "Manufacturing" goes in
// at index 3, so the list reads Software Update, Report Files, ScreenDumps, Manufacturing, FTP
// Error Log.
void TestMainWindow::tabsOffered()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, manufacturing);
    TZoFtpForm form(arguments);
    form.show();
    QStringList expected = {"Software Update", "Report Files", "ScreenDumps", "FTP Error Log"};
    if (manufacturing)
        expected.insert(3, QStringLiteral("Manufacturing"));
    QCOMPARE(offeredTabs(form), expected);
    // Whatever the arguments, the software page is current when the window first shows.
    QCOMPARE(form.MainPager->currentWidget(), form.SoftwareUpdate);
    // a page not offered is no page of the pager at all, so nothing can make it current
    QCOMPARE(form.MainPager->count(), expected.size());
    // These two pages exist as members but are never added to the pager. indexOf returns -1 for
    // them, and the count matches the offered list exactly.
    QCOMPARE(form.MainPager->indexOf(form.TestPatternsPage), -1);
    QCOMPARE(form.MainPager->indexOf(form.Archives), -1);
    QCOMPARE(form.MainPager->indexOf(form.Manufacturing) >= 0, manufacturing);
}

// The title carries the program's file version, and the object name is fixed so the form can be
// found by name.
void TestMainWindow::titleCarriesTheFileVersion()
{
    TZoFtpForm form({});
    QCOMPARE(form.windowTitle(), QStringLiteral("Corvane Zo FTP Client - 1.5.0.0"));
    QCOMPARE(form.objectName(), QStringLiteral("ZoFtpForm"));
}

void TestMainWindow::controlsHaveTheirNamesAndInitialTexts()
{
    TZoFtpForm form({});
    // A missing child yields the text "<missing>", so the comparison fails with a readable message
    // instead of dereferencing a null pointer.
    const auto button = [&form](const char* name) {
        auto* found = form.findChild<QPushButton*>(QLatin1String(name));
        return found ? found->text() : QStringLiteral("<missing>");
    };
    QCOMPARE(button("RefreshList"), QStringLiteral("Get Latest"));
    QCOMPARE(button("CopySwToZo"), QStringLiteral("Copy to Zo"));
    QCOMPARE(button("ListReports"), QStringLiteral("List Reports"));
    QCOMPARE(button("GetAllScreenDumps"), QStringLiteral("Get All"));
    QCOMPARE(button("DeleteRecoveryFiles"), QStringLiteral("Delete..."));
    QCOMPARE(button("GetConfigFile"), QStringLiteral("Get"));
    QCOMPARE(button("PutConfigFile"), QStringLiteral("Put"));
    // The button starts disabled: no release is selected yet, even though the address box already
    // holds text.
    QVERIFY(!form.CopySwToZo->isEnabled());

    const auto group = [&form](const char* name) {
        auto* found = form.findChild<QGroupBox*>(QLatin1String(name));
        return found ? found->title() : QStringLiteral("<missing>");
    };
    QCOMPARE(group("AdvGroupBox1"), QStringLiteral("Available Software Versions"));
    QCOMPARE(group("AdvGroupBox2"), QStringLiteral("Available Reports"));
    QCOMPARE(group("AdvGroupBox3"), QStringLiteral("User Test Patterns"));
    QCOMPARE(group("ScreenDumpGroup"), QStringLiteral("Screen Dumps"));
    QCOMPARE(group("RecoveryFiles"), QStringLiteral("Recovery Files"));
    QCOMPARE(group("ConfigFilesGroupBox"), QStringLiteral("Zo Config File"));

    // The address box shows a prefilled edit text while its drop-down list is empty.
    QCOMPARE(form.ZoIPAddress->currentText(), QStringLiteral("192.168.0."));
    QCOMPARE(form.ZoIPAddress->count(), 0);
    QCOMPARE(form.ZoIPAddress->toolTip(), QStringLiteral("Zo IP Address"));
    QCOMPARE(form.findChild<QToolButton*>("Help")->toolTip(), QStringLiteral("Help on FTP Client"));
    QCOMPARE(form.DragAndDropCaption->text(),
             QStringLiteral("Drag and drop software zip files from Windows Explorer onto here"));
    QVERIFY(form.Label2->text().startsWith(QStringLiteral("Drag and drop files here to copy")));
    // The screen dump folder shows this fixed text until a folder is chosen.
    QCOMPARE(form.ScreenDumpDir->text(), QStringLiteral("C:\\"));
    QVERIFY(form.SoftwareDownloadDir->isReadOnly() && form.ScreenDumpDir->isReadOnly());

    // Only the three lists of files sort. The pattern list and the error log keep lines in the
    // order they are added.
    QVERIFY(form.SoftwareReleases->isSorted());
    QVERIFY(form.ReportList->isSorted());
    QVERIFY(form.ScreenDumpList->isSorted());
    QVERIFY(!form.UserPatternList->isSorted());
    QVERIFY(!form.ErrorLog->isSorted());
    // QVERIFY2 reports the name itself, so a failure says which child is missing.
    for (const char* name :
         {"SoftwareReleases", "ReportList", "ScreenDumpList", "UserPatternList", "ErrorLog",
          "ScreenDumpImage", "MainPager", "TopPanel", "StatusBar", "WebCopy", "ZipBuilder",
          "JvFormStorage", "JvAppRegistryStorage", "ExeInfo", "VideoStandard"})
        QVERIFY2(form.findChild<QObject*>(QLatin1String(name)), name);

    // each control is of the class its member declares: the picture box, the top panel
    for (const auto& [name, type] : {std::pair{"ScreenDumpImage", "zo::PictureBox"},
                                     {"TopPanel", "zo::ResizeNotifier"},
                                     {"ScreenDumpImageHolder", "zo::ResizeNotifier"},
                                     {"StatusBar", "zo::OfficeStatusBar"},
                                     {"SoftwareReleases", "zo::ListBox"},
                                     {"VideoStandard", "zo::PanelBar"}}) {
        // metaObject()->className() names the most derived class that declares Q_OBJECT. The
        // comparison therefore fails if a plain widget was created in place of the declared class,
        // or if that class lacks Q_OBJECT.
        const QObject* found = form.findChild<QObject*>(QLatin1String(name));
        QVERIFY2(found, name);
        QCOMPARE(found->metaObject()->className(), type);
    }
    // The member pointer and the child found by name must be the same object, not a second widget
    // that merely has the same name.
    QCOMPARE(static_cast<QObject*>(form.ScreenDumpImage),
             form.findChild<QObject*>("ScreenDumpImage"));
    QCOMPARE(static_cast<QObject*>(form.TopPanel), form.findChild<QObject*>("TopPanel"));

    // the sorted list boxes sort without regard to letter case
    form.ReportList->addLines({"b", "C", "a"});
    // A case-sensitive sort would put "C" first, because capital letters order before lower case.
    // Sorting without regard to case gives a, b, C.
    QCOMPARE(form.ReportList->lines(), (QStringList{"a", "b", "C"}));
    form.ErrorLog->addLines({"b", "a"});
    // The unsorted log keeps insertion order: "b" stays before "a".
    QCOMPARE(form.ErrorLog->lines(), (QStringList{"b", "a"}));
}

void TestMainWindow::menusAndStatusBar()
{
    TZoFtpForm form({});
    // The window must be shown and exposed before its popup menus can become visible.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<QAction*> actions = form.ScreenDumpPopup->actions();
    // The separator counts as one of the four actions, at index 1.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QStringLiteral("Copy Image"));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->text(), QStringLiteral("Delete File"));
    QCOMPARE(actions[3]->text(), QStringLiteral("Delete All Files"));
    QCOMPARE(form.SoftwarePopup->actions().size(), 1);
    QCOMPARE(form.DeleteSoftware->text(), QStringLiteral("Delete"));
    QCOMPARE(form.ClearLog->text(), QStringLiteral("Clear"));

    // right-clicking the list and the image opens the same menu
    form.MainPager->setCurrentWidget(form.ScreenDumps);
    for (QWidget* target : {static_cast<QWidget*>(form.ScreenDumpList),
                            static_cast<QWidget*>(form.ScreenDumpImage)}) {
        // The signal is emitted directly instead of simulating a right click. This tests that both
        // widgets are connected to the same popup.
        Q_EMIT target->customContextMenuRequested(QPoint(5, 5));
        // The popup may appear only after events are processed, so QTRY_VERIFY polls until it is
        // visible or times out.
        QTRY_VERIFY(form.ScreenDumpPopup->isVisible());
        // The menu is hidden before the next target, so an already open popup cannot satisfy that
        // target's check.
        form.ScreenDumpPopup->hide();
    }
    Q_EMIT form.ErrorLog->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(form.LogPopup->isVisible());
    form.LogPopup->hide();

    // no command has run: no progress bar, no text
    QCOMPARE(form.StatusBar->progressStyle(), PanelStyle::Text);
    // The defaults: text style, a range of 100 and position 0. No command has set them yet.
    QCOMPARE(form.StatusBar->progressMax(), quint64(100));
    QCOMPARE(form.StatusBar->progressPosition(), quint64(0));
    QCOMPARE(form.StatusBar->panelText(0), QString());
}

void TestMainWindow::videoStandardBar()
{
    TZoFtpForm form({});
    PanelBar* bar = form.VideoStandard;
    // Four panels of two, two, one and two items. Their tags run 0 to 6 without a gap across the
    // panels.
    QCOMPARE(bar->panelCount(), 4);
    const QStringList captions = {"SD", "HD-720p", "HD-1035", "HD-1080"};
    const QList<QList<PanelBar::Item>> items = {{{"PAL", 0}, {"NTSC", 1}},
                                                {{"YCbCr", 2}, {"RGB", 3}},
                                                {{"YCbCr", 4}},
                                                {{"YCbCr", 5}, {"RGB", 6}}};
    for (int panel = 0; panel < 4; ++panel) {
        QCOMPARE(bar->panelCaption(panel), captions[panel]);
        QCOMPARE(bar->itemCount(panel), items[panel].size());
        for (int index = 0; index < items[panel].size(); ++index) {
            QCOMPARE(bar->item(panel, index).caption, items[panel][index].caption);
            QCOMPARE(bar->item(panel, index).tag, items[panel][index].tag);
            // Every item, in every panel, has its own button captioned "Update".
            QCOMPARE(bar->updateButton(panel, index)->text(), QStringLiteral("Update"));
        }
    }
    // The first panel is the one on top at start.
    QCOMPARE(bar->topPanel(), 0);
}

void TestMainWindow::dataFolderAndReleaseList()
{
    // The four entries test the list's filter. "notes.zip" does not start with "release". The
    // folder named "release3.zip" is not a file. "Release1.ZIP" differs only in case.
    QVERIFY(test::writeFile(softwareFolder() + QStringLiteral("release2.zip"), "2"));
    QVERIFY(test::writeFile(softwareFolder() + QStringLiteral("Release1.ZIP"), "1"));
    QVERIFY(test::writeFile(softwareFolder() + QStringLiteral("notes.zip"), "n"));
    QVERIFY(QDir().mkpath(softwareFolder() + QStringLiteral("release3.zip")));

    TZoFtpForm form({});
    // The data folder comes from the test environment. The download folder's text and tooltip both
    // end with the native separator.
    QCOMPARE(form.DataDir, test::dataDir());
    QCOMPARE(form.SoftwareDownloadDir->text(), softwareFolder());
    QCOMPARE(form.SoftwareDownloadDir->toolTip(), softwareFolder());
    // The directory and the non-release archive are left out, the upper-case extension is
    // accepted, and the sort ignores case, so "Release1.ZIP" comes before "release2.zip".
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"Release1.ZIP", "release2.zip"}));
    // -1 means no row is selected. The list is filled but nothing is picked for the user.
    QCOMPARE(form.SoftwareReleases->itemIndex(), -1);
    QVERIFY(!form.Busy);
    QVERIFY(form.LastDeviceAddress.isEmpty());
}

void TestMainWindow::missingDocumentsFolder()
{
    // The documents folder is moved away for the life of `away`. The test verifies it really is
    // gone before building the window.
    ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS();
    const QString documents = test::documentsPath();
    const test::DocumentsFolderAway away;
    QVERIFY(away.isAway());

    TZoFtpForm form({});
    // Without a documents folder the window keeps no data folder: the download folder falls back
    // to the fixed text, its tooltip is empty, and the list is empty.
    QVERIFY(form.DataDir.isEmpty());
    QCOMPARE(form.SoftwareDownloadDir->text(), QStringLiteral("C:\\"));
    QVERIFY(form.SoftwareDownloadDir->toolTip().isEmpty());
    QCOMPARE(form.SoftwareReleases->count(), 0);
    // Building the window must not create the missing folder again.
    QVERIFY(!QFileInfo::exists(documents));
}

void TestMainWindow::dropsOnTheSoftwarePage()
{
    // The desktop folder holds two files named "Release9.ZIP" with different contents, "first" and
    // "second", so the test can tell which copy was kept.
    const QString desktop = test::testHome() + QStringLiteral("/Desktop/");
    QVERIFY(test::writeFile(desktop + QStringLiteral("A.ZIP"), "a"));
    QVERIFY(test::writeFile(desktop + QStringLiteral("Release9.ZIP"), "first"));
    QVERIFY(test::writeFile(desktop + QStringLiteral("notes.txt"), "t"));
    QVERIFY(test::writeFile(desktop + QStringLiteral("README"), "r"));
    QVERIFY(test::writeFile(desktop + QStringLiteral("other/Release9.ZIP"), "second"));

    TZoFtpForm form({});
    form.show();
    QVERIFY(test::dropFiles(form, {desktop + "A.ZIP", desktop + "notes.txt", desktop + "README",
                                   desktop + "Release9.ZIP"}));
    // Files are listed by name ignoring case, so the result does not depend on the file system's
    // order.
    QStringList kept = QDir(softwareFolder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Only the ".zip" files are copied; the text file and the file without an extension are
    // skipped. "A.ZIP" is kept on disk but is not listed, because its name is not a release name.
    QCOMPARE(kept, (QStringList{"A.ZIP", "Release9.ZIP"}));
    // only release archives are listed, each drop refreshed the list
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"Release9.ZIP"}));

    // a second archive of that name never replaces the one kept
    QVERIFY(test::dropFiles(form, {desktop + QStringLiteral("other/Release9.ZIP")}));
    // The contents are still "first", so the copy from "other/" was refused rather than written
    // over the kept one.
    QCOMPARE(test::readFile(softwareFolder() + QStringLiteral("Release9.ZIP")),
             QByteArray("first"));
    QCOMPARE(form.SoftwareReleases->lines(), (QStringList{"Release9.ZIP"}));
}

void TestMainWindow::dropsOnOtherPagesAreSkipped()
{
    const QString desktop = test::testHome() + QStringLiteral("/Desktop/");
    QVERIFY(test::writeFile(desktop + QStringLiteral("release7.zip"), "7"));
    // "-M" adds the manufacturing page, so every page other than the software page is tried.
    TZoFtpForm form({QStringLiteral("-M")});
    form.show();
    test::DialogRecorder dialogs;
    for (QWidget* page :
         {form.ReportFiles, form.ScreenDumps, form.Manufacturing, form.ErrorLogPage}) {
        form.MainPager->setCurrentWidget(page);
        // dropFiles only reports that the drop was delivered. The checks that follow show it had
        // no effect.
        QVERIFY(test::dropFiles(form, {desktop + QStringLiteral("release7.zip")}));
        // The drop does not switch the window to the software page.
        QCOMPARE(form.MainPager->currentWidget(), page);
    }
    // After four drops there is still no copied file, no listed release, no message box and no
    // error log line.
    QVERIFY(!QFileInfo::exists(softwareFolder() + QStringLiteral("release7.zip")));
    QCOMPARE(form.SoftwareReleases->count(), 0);
    QVERIFY(dialogs.requests.isEmpty());
    QCOMPARE(form.ErrorLog->count(), 0);
}

void TestMainWindow::escapedExceptionIsShown()
{
    // The recorder is created before the event is posted, so the box the application raises for
    // the escaped exception is recorded instead of shown.
    test::DialogRecorder dialogs;
    Thrower thrower;
    // The posted event is delivered inside processEvents. There the handler throws, and the
    // exception leaves event dispatch.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The box's text is exactly the exception's message, with an error icon and only an Ok button.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("the handler failed")});
    QCOMPARE(dialogs.requests.first().icon, MessageIcon::Error);
    QCOMPARE(dialogs.requests.first().buttons, QList<MessageButton>{MessageButton::Ok});
}

ZO_GUI_TEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
