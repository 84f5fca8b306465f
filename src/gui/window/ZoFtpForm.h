#pragma once

#include "gui/device/CommandTable.h"
#include "ui_ZoFtpForm.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QDateTime;
class QMenu;
class QTimer;

namespace zo {

struct BatchResult;
class DeviceBatches;
class TExeInfo;
class FormStorage;
class HelpWindow;
class LogFile;
struct RunningCommand;
class SettingsStore;
class TWebCopy;
class TZipBuilder;
class WindowBatchHost;

// The program's one window. Every control and component carries its layout name as its
// objectName and as its member name; the handlers carry the names of their events and live in
// the folder of the feature that owns them.
class TZoFtpForm : public QMainWindow, public Ui::ZoFtpForm
{
    Q_OBJECT

public:
    // commandLine: the program's arguments without the program name.
    explicit TZoFtpForm(const QStringList& commandLine, QWidget* owner = nullptr);
    ~TZoFtpForm() override;

    // The controls of the form (ZoFtpForm.ui) are members of Ui::ZoFtpForm, each under its
    // layout name.

    // Popup menus, with the form's actions
    QMenu* ScreenDumpPopup = nullptr;
    QAction* N1 = nullptr;
    QMenu* SoftwarePopup = nullptr;
    QMenu* LogPopup = nullptr;

    // Keys of the whole window: F1 help, F5 refresh, Ctrl+Q quit
    QAction* HelpKey = nullptr;
    QAction* RefreshKey = nullptr;
    QAction* QuitKey = nullptr;

    // Components
    zo::TWebCopy* WebCopy = nullptr;
    zo::TZipBuilder* ZipBuilder = nullptr;
    SettingsStore* JvAppRegistryStorage = nullptr;
    FormStorage* JvFormStorage = nullptr;
    zo::TExeInfo* ExeInfo = nullptr;

    // Fields
    // True while a long user command (Get Latest, Copy to Zo, Get All, a pattern drop) runs and
    // has not been cancelled: its transfers report their failures.
    bool Busy = false;
    QString DataDir;
    QString LastDeviceAddress;
    QString SavedGetAllCaption;

    // Start-up and the window
    void TopPanelResize();
    void HelpClick();
    // The About box: the program's version and those of the libraries it runs on.
    void AboutClick();
    // The help page, once it has been opened.
    HelpWindow* helpWindow() const;
    // F5: the list of the page showing, from where it comes (a local folder, the instrument).
    void RefreshCurrentPage();
    void PassiveModeClick();
    void WMDropFiles(const QStringList& paths);

    // Settings and the device address
    void ZoIPAddressChange();
    void ZoIPAddressClick();
    void JvFormStorageAfterRestorePlacement();
    void RememberDeviceAddress(const QString& host);

    // Transfer batches
    void DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names);
    void TransferFiles(const QString& localDir, const QString& remotePrefix,
                       const QStringList& names, bool upload);
    void ListRemoteFiles(const QString& remotePattern, QStringList& names, bool wantDirectories);
    void ReportFailedTransfers();

    // Busy state, progress and error log
    // A command's press: starts it (true) when none runs. Otherwise (false) a press of the
    // running command's own button, the one that reads "Cancel" meanwhile, cancels it, and any
    // other press is refused, saying why in the error log and the status bar, and changes
    // nothing.
    bool ToggleBusy(WindowCommand command);
    // The ToggleBusy of a press that first asks a question: a press while a command runs is
    // handled (cancel or refusal) and returns true; false when none runs.
    bool pressedWhileCommandRuns(WindowCommand command);
    // Cancels the running command: its running batch and all its later ones ("ABORTED!").
    void cancelCommand();
    // Ends the running command; a close asked for meanwhile happens now.
    void endCommand();
    // The command that runs, from the press that starts it to the end of its clean-up.
    WindowCommand runningCommand() const;
    void WebCopyErrorInfo(int ErrorCode, const QString& ErrorInfo);
    void WebCopyRemovedFileFailed(int idx);
    void WebCopyFileStart(int idx);
    void WebCopyFileDone(int idx);
    void WebCopyCopyProgress(int fileidx, quint64 size, quint64 totsize);
    void ClearLogClick();
    void CopyLogClick();
    void SelectAllLogClick();
    void SaveLogAsClick();
    // When a command has ended: the first status panel says what it achieved, the others clear.
    void showCommandOutcome(const QString& outcome);
    // The same with the end of the command's batches: the success text, "ABORTED!", or the
    // failure (pointing at the error log where it holds the reason).
    void showCommandEnd(const BatchResult& result, const QString& success);
    // The fourth status panel: the whole command's bytes done of its total, speed, time left.
    void showCommandProgress();

    // Software releases
    void RefreshReleaseList();
    void SoftwareReleasesClick();
    void DeleteSoftwareClick();
    void RefreshListClick();
    void CopySwToZoClick();
    void ZipBuilderTotalProgress(qint64 TotalSize, int PerCent);

    // Screen dumps
    void RefreshScreenDumpList();
    void GetAllScreenDumpsClick();
    void ScreenDumpListClick();
    void CopyScreenDumpClick();
    void DeleteScreenDumpClick();
    void DeleteAllScreenDumpsClick();

    // Test patterns
    void VideoStandardButtonClick(int panel, int item);
    void VideoStandardUpdateButtonClick(int panel, int item);
    void VideoStandardEditBtnClick(int panel, int item);
    void VideoStandardPanelOpen(int panel);
    void VideoStandardPanelCaptionClick(int panel);
    void TestPatternsDrop(const QStringList& paths);

    // Reports
    void ListReportsClick();

    // Manufacturing
    void GetConfigFileClick();
    void PutConfigFileClick();
    void DeleteRecoveryFilesClick();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WindowBatchHost;

    void buildLayout();
    void buildPopupMenus();
    void buildComponents();
    void bindEvents();

    void removeUnofferedPages(bool manufacturing);
    void registerStoredValues();
    void setUpDataFolders();
    void copyDroppedRelease(const QString& path);
    // Whether a command is running (a batch, or one of the long commands between batches).
    bool commandRuns() const;
    // After a change of page or address while no command runs: progress left by an earlier
    // command goes; the word on how the last command ended stays on a change of page.
    void clearStaleProgress(bool keepOutcome);
    void keepInLogFile(const QString& shown, const QDateTime& at);
    void buildKeys();
    void startCommand(WindowCommand command);
    void refusePress();
    // The batches' result as the command's: a cancel between two batches ends the command as
    // surely as one during a batch.
    BatchResult commandEnd(const BatchResult& result) const;
    // Whether the error log gained lines during the running command.
    bool commandLogged() const;
    void listPatternFolder(int panel, int index);
    // The folder kept for the address in the box; empty, after telling the user why, when the
    // address cannot name one.
    QString deviceFolderOrRefusal();
    QString softwareFolder() const;
    QString addressText() const;

    std::unique_ptr<WindowBatchHost> m_batchHost;
    std::unique_ptr<DeviceBatches> m_batches;
    std::unique_ptr<LogFile> m_logFile;
    bool m_logFileFailed = false;
    // how the last command ended, as the first status panel shows it until something else
    // writes there
    QString m_outcome;
    HelpWindow* m_help = nullptr;
    // the command that runs, from its press to its end
    std::unique_ptr<RunningCommand> m_running;
    // the whole command's figures follow the clock too: a transfer that stalls slows them
    QTimer* m_progressTicker = nullptr;
};

} // namespace zo
