// The layout of the window: the form (ZoFtpForm.ui) and what a form cannot hold: the popup
// menus, the window's keys, the video standard bar's panels, the components.

#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"
#include "core/window/StartUp.h"
#include "core/window/TExeInfo.h"
#include "gui/window/FormStorage.h"
#include "gui/window/SettingsStore.h"
#include "gui/window/ZoFtpForm.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace zo {
namespace {

constexpr int kStatusBarHeight = 19;

// A yellow question mark on a transparent background.
QIcon helpGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.drawText(QRect(1, 1, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    painter.setPen(QColor(0xFF, 0xD7, 0x00));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(glyph);
}

template <typename Object>
Object* named(Object* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

void TZoFtpForm::buildLayout()
{
    setupUi(this);
    setWindowTitle(kProductName);
    move(0, 0);
    StatusBar->setFixedHeight(kStatusBarHeight + 4);
    ZoIPAddress->setEditText(QStringLiteral("192.168.0."));
    // files dropped on the box go to the window, not into the text
    ZoIPAddress->lineEdit()->setAcceptDrops(false);
    Help->setIcon(helpGlyph());
    // the buttons placed by hand take at least their designed size, and what their caption
    // needs in the font of the desktop
    for (QPushButton* placed : {DeleteRecoveryFiles, GetConfigFile, PutConfigFile})
        placed->adjustSize();
    SoftwareDownloadDir->setText(kSoftwareFolderUnknown);
    ScreenDumpDir->setText(kSoftwareFolderUnknown);

    for (ListBox* sorted : {SoftwareReleases, ReportList, ScreenDumpList})
        sorted->setSorted(true);
    ErrorLog->setTimeStamped(true);
    // lines are selected to be copied, several at a time
    ErrorLog->setSelectionMode(QAbstractItemView::ExtendedSelection);

    VideoStandard->addPanel(QStringLiteral("SD"),
                            {{QStringLiteral("PAL"), 0}, {QStringLiteral("NTSC"), 1}});
    VideoStandard->addPanel(QStringLiteral("HD-720p"),
                            {{QStringLiteral("YCbCr"), 2}, {QStringLiteral("RGB"), 3}});
    VideoStandard->addPanel(QStringLiteral("HD-1035"), {{QStringLiteral("YCbCr"), 4}});
    VideoStandard->addPanel(QStringLiteral("HD-1080"),
                            {{QStringLiteral("YCbCr"), 5}, {QStringLiteral("RGB"), 6}});
    VideoStandard->setTopPanel(0);

    buildPopupMenus();
    buildKeys();
    buildComponents();
}

void TZoFtpForm::removeUnofferedPages(bool manufacturing)
{
    // A page that is not offered leaves the pager altogether: a hidden tab can still be reached
    // with Ctrl+Tab, Ctrl+PgDn, the wheel over the tab bar or an accessibility call. The test
    // pattern listing and the archives are built but never offered; the Manufacturing page
    // only with "-M".
    QList<QWidget*> unoffered{TestPatternsPage, Archives};
    if (!manufacturing)
        unoffered << Manufacturing;
    for (QWidget* page : unoffered) {
        MainPager->removeTab(MainPager->indexOf(page));
        page->hide();
    }
}

void TZoFtpForm::buildPopupMenus()
{
    ScreenDumpPopup = named(new QMenu(this), "ScreenDumpPopup");
    ScreenDumpPopup->addAction(CopyScreenDump);
    N1 = named(ScreenDumpPopup->addSeparator(), "N1");
    ScreenDumpPopup->addAction(DeleteScreenDump);
    ScreenDumpPopup->addAction(DeleteAllScreenDumps);

    SoftwarePopup = named(new QMenu(this), "SoftwarePopup");
    SoftwarePopup->addAction(DeleteSoftware);

    LogPopup = named(new QMenu(this), "LogPopup");
    LogPopup->addActions({CopyLog, SelectAllLog, SaveLogAs});
    LogPopup->addSeparator();
    LogPopup->addAction(ClearLog);

    const auto attach = [](QWidget* widget, QMenu* menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
    };
    attach(ScreenDumpList, ScreenDumpPopup);
    attach(ScreenDumpImage, ScreenDumpPopup);
    attach(SoftwareReleases, SoftwarePopup);
    attach(ErrorLog, LogPopup);
}

void TZoFtpForm::buildKeys()
{
    // keys of one control work while it has the focus; the menus show them
    const auto widgetKey = [](QWidget* widget, QAction* action, const QKeySequence& key) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        widget->addAction(action);
    };
    widgetKey(ScreenDumpList, DeleteScreenDump, QKeySequence(Qt::Key_Delete));
    widgetKey(ErrorLog, CopyLog, QKeySequence::Copy);
    widgetKey(ErrorLog, SelectAllLog, QKeySequence::SelectAll);

    const auto windowKey = [this](const char* name, const QKeySequence& key) {
        auto* action = named(new QAction(this), name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    HelpKey = windowKey("HelpKey", QKeySequence(Qt::Key_F1));
    RefreshKey = windowKey("RefreshKey", QKeySequence(Qt::Key_F5));
    // the platforms disagree on a standard quit key; this one is the users' habit
    QuitKey = windowKey("QuitKey", QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TZoFtpForm::buildComponents()
{
    WebCopy = named(new zo::TWebCopy(this), "WebCopy");
    ZipBuilder = named(new zo::TZipBuilder(this), "ZipBuilder");
    ExeInfo = named(new zo::TExeInfo(this), "ExeInfo");
    JvAppRegistryStorage = named(new SettingsStore(this), "JvAppRegistryStorage");
    JvFormStorage = named(new FormStorage(this, JvAppRegistryStorage), "JvFormStorage");
}

} // namespace zo
