// Construction, start-up, drop routing and the window's own small handlers.

#include "gui/window/ZoFtpForm.h"

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/files/LocalPaths.h"
#include "core/files/TZipBuilder.h"
#include "core/window/DropRouting.h"
#include "core/window/LogFile.h"
#include "core/window/StartUp.h"
#include "core/window/TExeInfo.h"
#include "gui/device/CommandRun.h"
#include "gui/device/WindowBatchHost.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PanelBar.h"
#include "gui/widgets/PictureBox.h"
#include "gui/widgets/ResizeNotifier.h"
#include "gui/window/FormStorage.h"
#include "gui/window/SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace zo {
namespace {

// The question before a close while a command runs: what is stopped and what stopping leaves.
QString closeQuestion(const RunningCommand& running)
{
    // The running command's caption fills the question; the sentence added depends on what
    // stopping that kind of command leaves behind.
    const QString question = texts::kConfirmCloseWhileRunning.arg(running.caption);
    switch (commandInfo(running.command).tidying) {
    case Tidying::Nothing:
        break;
    case Tidying::Downloads:
        return question + texts::kCloseKeepsLocalFiles;
    case Tidying::Instrument:
        return question + texts::kCloseTidiesInstrument;
    case Tidying::Deletes:
        return question + texts::kCloseKeepsDeletes;
    }
    // Tidying::Nothing breaks out to here and gets the bare question.
    return question;
}

} // namespace

TZoFtpForm::TZoFtpForm(const QStringList& commandLine, QWidget* owner) : QMainWindow(owner)
{
    // WebCopy, ZipBuilder, ExeInfo, JvFormStorage and the controls start out null in the header.
    // Every step after this dereferences some of them, so they must all exist once buildLayout
    // returns.
    buildLayout();
    // the batches follow the transfer component's events before the window shows them
    m_batchHost = std::make_unique<WindowBatchHost>(*this);
    // DeviceBatches takes references to the transfer component and the host, so the host is made
    // first and both outlive it as members.
    m_batches = std::make_unique<DeviceBatches>(*WebCopy, *m_batchHost);
    // The signals are bound here, before the window first shows, so afterRestorePlacement from the
    // first Show event reaches the form.
    bindEvents();
    registerStoredValues();
    ZipBuilder->setErrorReporter([this](const QString& text) { showErrorOk(this, text); });

    DataDir.clear();
    LastDeviceAddress.clear();
    Busy = false;
    setWindowTitle(titleWithVersion(windowTitle(), ExeInfo->FileVersion()));
    // Which pages stay depends only on whether the command line asks for manufacturing mode.
    removeUnofferedPages(isManufacturingMode(commandLine));
    // An empty data folder leaves the download folder text unset and no log file.
    setUpDataFolders();
    RefreshReleaseList();
    setAcceptDrops(true);
}

// save's returned error text is not used here.
TZoFtpForm::~TZoFtpForm()
{
    // a window destroyed without a close (the session ending) still keeps its settings
    if (!JvFormStorage->hasSaved())
        JvFormStorage->save();
}

void TZoFtpForm::setUpDataFolders()
{
    // When programDataDir is empty, nothing is created and m_logFile stays null.
    DataDir = programDataDir();
    if (DataDir.isEmpty())
        return;
    const QString software = softwareFolderFor(DataDir);
    createFolderPath(software);
    SoftwareDownloadDir->setText(software);
    SoftwareDownloadDir->setToolTip(software);
    m_logFile = std::make_unique<LogFile>(DataDir + kLogFileName);
}

QString TZoFtpForm::softwareFolder() const
{
    return SoftwareDownloadDir->text();
}

QString TZoFtpForm::addressText() const
{
    return ZoIPAddress->currentText();
}

void TZoFtpForm::bindEvents()
{
    // Either widget's resize recomputes the screen-dump image from its holder's size.
    connect(TopPanel, &ResizeNotifier::resized, this, &TZoFtpForm::TopPanelResize);
    connect(ScreenDumpImageHolder, &ResizeNotifier::resized, this, &TZoFtpForm::TopPanelResize);
    connect(Help, &QToolButton::clicked, this, &TZoFtpForm::HelpClick);

    // every change of the text: typed, completed inline, picked from the list or set by the
    // program, so the pages always follow the address the box shows
    connect(ZoIPAddress, &QComboBox::editTextChanged, this, &TZoFtpForm::ZoIPAddressChange);
    connect(ZoIPAddress, &QComboBox::activated, this, &TZoFtpForm::ZoIPAddressClick);
    // the text stays as typed: a case-insensitive completer would have the box replace it with
    // an entry that differs in letter case when the box loses the focus
    ZoIPAddress->completer()->setCaseSensitivity(Qt::CaseSensitive);
    connect(PassiveMode, &QCheckBox::toggled, this, &TZoFtpForm::PassiveModeClick);
    // true keeps the last command's outcome on a page change, as clearStaleProgress describes.
    connect(MainPager, &QTabWidget::currentChanged, this, [this] { clearStaleProgress(true); });
    // restore emits this from the first Show event, so the connection must exist before the window
    // is shown.
    connect(JvFormStorage, &FormStorage::afterRestorePlacement, this,
            &TZoFtpForm::JvFormStorageAfterRestorePlacement);

    connect(WebCopy, &TWebCopy::OnErrorInfo, this, &TZoFtpForm::WebCopyErrorInfo);
    connect(WebCopy, &TWebCopy::OnRemovedFileFailed, this, &TZoFtpForm::WebCopyRemovedFileFailed);
    connect(WebCopy, &TWebCopy::OnFileStart, this, &TZoFtpForm::WebCopyFileStart);
    connect(WebCopy, &TWebCopy::OnFileDone, this, &TZoFtpForm::WebCopyFileDone);
    connect(WebCopy, &TWebCopy::OnCopyProgress, this, &TZoFtpForm::WebCopyCopyProgress);
    connect(ClearLog, &QAction::triggered, this, &TZoFtpForm::ClearLogClick);
    connect(CopyLog, &QAction::triggered, this, &TZoFtpForm::CopyLogClick);
    connect(SelectAllLog, &QAction::triggered, this, &TZoFtpForm::SelectAllLogClick);
    connect(SaveLogAs, &QAction::triggered, this, &TZoFtpForm::SaveLogAsClick);
    // Each line added to the error log is also passed to keepInLogFile with its time.
    connect(ErrorLog, &ListBox::lineAdded, this, &TZoFtpForm::keepInLogFile);
    connect(HelpKey, &QAction::triggered, this, &TZoFtpForm::HelpClick);
    connect(RefreshKey, &QAction::triggered, this, &TZoFtpForm::RefreshCurrentPage);
    // Ctrl+Q goes through close, so it meets the same running-command question as the title bar's
    // close.
    connect(QuitKey, &QAction::triggered, this, &QWidget::close);

    connect(SoftwareReleases, &ListBox::selectionClicked, this, &TZoFtpForm::SoftwareReleasesClick);
    connect(ReportList, &ListBox::selectionClicked, this, &TZoFtpForm::SoftwareReleasesClick);
    connect(DeleteSoftware, &QAction::triggered, this, &TZoFtpForm::DeleteSoftwareClick);
    connect(RefreshList, &QPushButton::clicked, this, &TZoFtpForm::RefreshListClick);
    connect(CopySwToZo, &QPushButton::clicked, this, &TZoFtpForm::CopySwToZoClick);
    connect(ZipBuilder, &TZipBuilder::OnTotalProgress, this, &TZoFtpForm::ZipBuilderTotalProgress);

    connect(GetAllScreenDumps, &QPushButton::clicked, this, &TZoFtpForm::GetAllScreenDumpsClick);
    connect(ScreenDumpList, &ListBox::selectionClicked, this, &TZoFtpForm::ScreenDumpListClick);
    connect(CopyScreenDump, &QAction::triggered, this, &TZoFtpForm::CopyScreenDumpClick);
    connect(DeleteScreenDump, &QAction::triggered, this, &TZoFtpForm::DeleteScreenDumpClick);
    connect(DeleteAllScreenDumps, &QAction::triggered, this,
            &TZoFtpForm::DeleteAllScreenDumpsClick);

    connect(VideoStandard, &PanelBar::itemClicked, this, &TZoFtpForm::VideoStandardButtonClick);
    connect(VideoStandard, &PanelBar::buttonClicked, this,
            &TZoFtpForm::VideoStandardUpdateButtonClick);
    connect(VideoStandard, &PanelBar::editBtnClicked, this, &TZoFtpForm::VideoStandardEditBtnClick);
    connect(VideoStandard, &PanelBar::panelOpened, this, &TZoFtpForm::VideoStandardPanelOpen);
    connect(VideoStandard, &PanelBar::panelCaptionClicked, this,
            &TZoFtpForm::VideoStandardPanelCaptionClick);

    connect(ListReports, &QPushButton::clicked, this, &TZoFtpForm::ListReportsClick);
    connect(GetConfigFile, &QPushButton::clicked, this, &TZoFtpForm::GetConfigFileClick);
    connect(PutConfigFile, &QPushButton::clicked, this, &TZoFtpForm::PutConfigFileClick);
    connect(DeleteRecoveryFiles, &QPushButton::clicked, this,
            &TZoFtpForm::DeleteRecoveryFilesClick);
}

void TZoFtpForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        // the window stays until the command has stopped and tidied up; then it closes itself
        event->ignore();
        // A second close while one is already asked for, or a declined question, leaves the window
        // open and the command running.
        if (m_running->closeRequested || !confirmDestructive(this, closeQuestion(*m_running)))
            return;
        // the command went on while the question was open, and may have ended meanwhile
        if (!m_running) {
            // Queued so the close comes after this event returns, entering closeEvent again with
            // m_running gone.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        // closeRequested is set before cancelling: it stops a second question, and endCommand
        // closes the window once clean-up ends.
        m_running->closeRequested = true;
        cancelCommand();
        return;
    }
    // The default handler accepts the event, and only then are the components stopped.
    QMainWindow::closeEvent(event);
    // a closed window stops its transfers rather than finishing them unseen
    WebCopy->Shutdown();
    ZipBuilder->Cancel();
}

void TZoFtpForm::TopPanelResize()
{
    // the image takes its holder's width and a 16:9 height, never more than the holder shows;
    // the picture then fits inside it undistorted
    const QWidget* holder = ScreenDumpImage->parentWidget();
    const int width = holder->width();
    // If screenDumpImageHeight gives 180 for a holder 320 wide and 150 high, the image is 320 by
    // 150.
    ScreenDumpImage->setGeometry(0, 0, width,
                                 std::min(holder->height(), screenDumpImageHeight(width)));
}

void TZoFtpForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without URLs are not accepted, so the window refuses them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TZoFtpForm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // URLs that are not local files are left out; the paths kept use the platform's separators.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    // The drop is accepted even when no local path remains; an empty list then does nothing
    // further.
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TZoFtpForm::WMDropFiles(const QStringList& paths)
{
    QStringList testPatternFolders;
    for (const QString& path : paths) {
        // routeDrop decides each path against the page showing; any page but software update and
        // test patterns counts as Other.
        const DropPage page =
            MainPager->currentWidget() == SoftwareUpdate     ? DropPage::SoftwareUpdate
            : MainPager->currentWidget() == TestPatternsPage ? DropPage::TestPatterns
                                                             : DropPage::Other;
        switch (routeDrop(page, path)) {
        case DropAction::CopyRelease:
            copyDroppedRelease(path);
            break;
        case DropAction::TakeTestPattern:
            // Releases are copied one by one as they come; test-pattern folders are collected and
            // handed over in a single TestPatternsDrop after the loop.
            testPatternFolders << path;
            break;
        case DropAction::Skip:
            break;
        }
    }
    if (!testPatternFolders.isEmpty())
        TestPatternsDrop(testPatternFolders);
}

} // namespace zo
