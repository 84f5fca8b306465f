#pragma once

#include "core/device/Command.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zo {

class TWebCopy;
struct TWebCopyItem;

// What the batch operations need from whoever runs them: the window or the command line.
class BatchHost
{
public:
    virtual ~BatchHost() = default;
    // The instrument's address as it stands when a batch is built; a batch keeps it to its end.
    virtual QString addressText() const = 0;
    // The instrument's FTP port: ZOFTP_PORT's, or 21.
    virtual int ftpPort() const;
    // Whether a user operation is running; transfers report their failures only then.
    virtual bool isBusy() const = 0;
    virtual void appendErrorLog(const QString& line) = 0;
    virtual void showErrorLog() = 0;
};

// How a batch ended, for callers that need more than the error log: its items, how many failed
// and why the first did, and what stopped it early.
struct BatchResult
{
    int items = 0;
    int failed = 0;
    // What ended the batch before all its items were tried, or kept it from beginning: a
    // cancel, an unreachable or lost instrument, another batch running. Done when nothing did.
    BatchEnd stop = BatchEnd::Done;
    bool folderMissing = false; // a listing found no such folder (and gave no names)
    // why the first failed item failed, where that is known
    QString failureCause;

    // The one end: what stopped it, else whether any item failed.
    BatchEnd end() const
    {
        if (stop != BatchEnd::Done)
            return stop;
        return failed > 0 ? BatchEnd::Failed : BatchEnd::Done;
    }
    bool succeeded() const { return end() == BatchEnd::Done; }
    BatchResult& operator+=(const BatchResult& other);
};

enum class ReportWhen
{
    Always,
    WhileBusy
};

// What an HTTP download may bring.
struct HttpRules
{
    qint64 sizeLimit = 0;    // the largest body, 0 for no limit
    int timeLimitMs = 0;     // the longest the download may take, 0 for no limit
    bool zipArchive = false; // kept only when it is a zip archive whose entries read whole
};

// One step of a sequence in a remote folder: a rename (name to newName) or a delete (name), and
// whether it happened.
struct FolderStep
{
    enum Kind
    {
        Rename,
        Delete
    };
    Kind kind = Delete;
    QString name;
    QString newName;
    bool done = false;
};

// The batch operations on the instrument: delete, download or upload, and list named files,
// with the fixed device account, then the failure report.
class DeviceBatches
{
public:
    DeviceBatches(TWebCopy& webCopy, BatchHost& host);
    ~DeviceBatches();

    BatchResult DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names);
    // listedSizes: for downloads, the sizes a listing just gave, one for each name (-1 for
    // unknown), or empty; a download with a listed size does not ask the instrument for it.
    BatchResult TransferFiles(const QString& localDir, const QString& remotePrefix,
                              const QStringList& names, bool upload,
                              const QList<qint64>& listedSizes = {});
    // Downloads files under other local names (localNames, one for each name).
    BatchResult DownloadFilesAs(const QString& localDir, const QString& remotePrefix,
                                const QStringList& names, const QStringList& localNames,
                                const QList<qint64>& listedSizes = {});
    // Uploads that replace each remote file only after its new copy has fully arrived.
    BatchResult ReplaceRemoteFiles(const QString& localDir, const QString& remotePrefix,
                                   const QStringList& names);
    // sizes, when given, gets each name's size as listed (-1 where the listing shows none).
    BatchResult ListRemoteFiles(const QString& remotePattern, QStringList& names,
                                bool wantDirectories, QList<qint64>* sizes = nullptr);
    // One HTTP download into a folder, under the last segment of the URL; a body the rules do
    // not allow fails the download and leaves a file of that name as it was.
    BatchResult DownloadHttp(const QString& url, const QString& targetDir, ReportWhen report,
                             const HttpRules& rules = {});

    // Uploads files of a local folder under other names (remoteNames, one for each name); arrived
    // gets, for each, whether its upload succeeded. The caller checks their sizes afterwards,
    // with one listing for all of them.
    BatchResult UploadFilesAs(const QString& localDir, const QString& remotePrefix,
                              const QStringList& names, const QStringList& remoteNames,
                              QList<bool>& arrived);
    // Renames files in one remote folder, in order; the batch ends at the first rename that
    // fails. Each step's done says whether its file has the new name.
    BatchResult RenameRemoteFiles(const QString& remoteFolder, QList<FolderStep>& renames);
    // Tidies up after a failed or cancelled command: the steps in order, each tried, then, when
    // filesAfterwards is given, a listing of the folder's files. It runs on a transfer component
    // of its own, which no cancel reaches; each request has a short limit, and the batch ends
    // as soon as the instrument is found gone.
    // filesAfterwards gets nothing when the listing failed.
    BatchResult CleanUpRemoteFolder(const QString& remoteFolder, QList<FolderStep>& steps,
                                    std::optional<QStringList>* filesAfterwards = nullptr);

    // A transfer component of the caller's own for talk that no cancel reaches, with this
    // one's mode and limits (a silent instrument is given no more than a rename gets), its errors
    // in the error log (the install's lock talks on one); and its items pointed at the command's
    // instrument.
    void prepareOwnComponent(TWebCopy& talk);
    void addressItem(TWebCopyItem& item) const;

    // The user command the batches belong to, whose life a CommandGuard spans.
    Command& command() { return m_command; }
    const Command& command() const { return m_command; }
    // Cancels the command that runs: its running batch and all its later ones.
    void cancelCommand();
    // The clock of the command's progress, in milliseconds.
    qint64 clockMs() const { return m_clock.elapsed(); }

    // Logs the failed items of the batch that has just run and shows the error log when any
    // was noted.
    void ReportFailedTransfers();

    // The transfer component's error event: the line goes to the error log, and an error that
    // ends the batch cancels it.
    void handleErrorInfo(int errorCode, const QString& errorInfo);

    // Whether an error code of the transfer component ends the batch: the instrument could not
    // be reached, or stopped answering, or its connection broke off. Each is met once, not
    // once for every file that is left.
    static bool cancelsBatch(int errorCode);

private:
    enum class Direction
    {
        Download,
        Upload,
        SafeUpload
    };
    struct Transfer
    {
        Direction direction = Direction::Download;
        QList<qint64> listedSizes;
        // the names at the other end, where they are not the names given
        QStringList otherNames;
        QList<bool>* successes = nullptr;
    };
    BatchResult transfer(const QString& localDir, const QString& remotePrefix,
                         const QStringList& names, const Transfer& how);
    bool refuseWhileRunning(BatchResult& result);
    // A batch of a command already cancelled, or that found the instrument unreachable, ends
    // before it begins.
    bool skipBatch(BatchResult& result, qsizetype items);
    TWebCopyItem& addDeviceItem(TWebCopy& webCopy);
    TWebCopyItem& addDeviceItem() { return addDeviceItem(m_webCopy); }
    BatchResult execute();
    void handleCleanUpError(int errorCode, const QString& errorInfo);

    TWebCopy& m_webCopy;
    BatchHost& m_host;
    bool m_connectFailed = false;
    bool m_contactLost = false;
    Command m_command;
    QElapsedTimer m_clock;
    // clean-up and roll-back: a component of its own, which the command's cancel never reaches
    std::unique_ptr<TWebCopy> m_cleanUpCopy;
};

} // namespace zo
