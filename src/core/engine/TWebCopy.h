#pragma once

#include "core/listing/FtpListing.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

namespace zo {

// The kinds of transfer item, numbered as the item collection stores them.
enum TWebCopyProtocol : quint8
{
    wpHttp = 0,
    wpFtp = 1,
    wpFile = 2,
    wpFtpUpload = 3,
    wpHttpUpload = 4,
    wpMultiFtp = 5,
    wpMultiFtpUpload = 6,
    wpFtpDelete = 7,
    wpFtpList = 8,
    wpFtpTest = 9,
    // Renames a file in TargetDir from URL to TargetFilename.
    wpFtpRename = 10,
    // Makes, or removes, the folder URL in TargetDir.
    wpFtpMakeDir = 11,
    wpFtpRemoveDir = 12,
};

// One entry that a listing item found.
struct TFileDetailItem
{
    QString Name;
    quint32 Attributes = 0;
    qint64 Size = -1;
    QDateTime Modified;
};

// Error codes that travel with OnErrorInfo.
// How long talk that tidies up may take, connecting included: removing a half-sent copy, putting
// an old file back, saying goodbye. A server that does not answer in this time never holds the
// program for the minute a silent transfer gets.
inline constexpr int kCleanUpTalkMs = 3000;

inline constexpr int kErrorSourceFile = 1;
inline constexpr int kErrorTargetFile = 3;
inline constexpr int kErrorConnect = 6;

// Error codes of our own, beside those the component has always had.
inline constexpr int kErrorTimeout = 11;
inline constexpr int kErrorBrokenOff = 12;
inline constexpr int kErrorForeignPeer = 13;
inline constexpr int kErrorIncompleteUpload = 14;
inline constexpr int kErrorUnsafeName = 15;
inline constexpr int kErrorTooLarge = 16;
// A transfer the server called complete arrived with another length than it has.
inline constexpr int kErrorIncompleteDownload = 17;
// A listing failed for a reason of the instrument's own (its reply) or hit a bound, or skipped
// names it could not use.
inline constexpr int kErrorListing = 18;

struct TWebCopyItem
{
    QString URL;
    QString TargetDir;
    QString TargetFilename;
    TWebCopyProtocol Protocol = wpHttp;
    QString FTPHost;
    QString FTPUserID;
    QString FTPPassword;
    int FTPPort = 21;
    bool Active = true;
    bool Success = false;
    QList<TFileDetailItem> FileDetails;
    // For a listing: the folder it names is not on the server (the listing succeeds, empty).
    bool FolderMissing = false;
    // An upload that sends under a temporary name and replaces the target only once the whole
    // file has arrived, so the instrument never holds a half-sent file under the real name.
    bool ReplaceSafely = false;
    // The largest body an HTTP download may bring, 0 for no limit.
    qint64 SizeLimit = 0;
    // The longest the whole item may take in milliseconds, 0 for no limit.
    int TimeLimitMs = 0;
    // An HTTP download kept only when it is a zip archive whose entries read whole; anything
    // else (an HTML page, a body cut short) fails it and leaves a file of that name as it was.
    bool MustBeZip = false;
    // For an FTP download: the file's size as a listing made just before showed it, -1 when
    // none did. The download then does not ask the instrument for the size first (a round trip
    // per file); a file that arrives with another length is checked against the size the
    // instrument gives then. No more than this many bytes are taken: a download that brings
    // more fails.
    qint64 ListedSize = -1;
    // Why the item failed, where that is known ("connection refused", "552 Storage full");
    // set when the item ends, empty for an item that succeeded or never ran.
    QString FailureCause;
    // When this item fails, the items after it do not run: a sequence whose later steps are
    // safe only once the earlier ones have happened.
    bool EndsBatchOnFailure = false;
    // Short limits, and no cancel stops it: a look at the instrument while tidying up after a
    // command (for a listing).
    bool Brief = false;
    // An upload whose size the caller checks afterwards, for a whole batch with one listing, in
    // place of asking the server after each file.
    bool SizeCheckedLater = false;
    // The name the user knows an uploaded file by, where the item sends it under another (a
    // release file staged under a temporary name); empty when that is TargetFilename.
    QString ShownName;
};

// The batch: an ordered collection whose items keep their addresses while it grows.
class TWebCopyItems
{
public:
    TWebCopyItem& Add();
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    TWebCopyItem& operator[](int index) { return *m_items.at(static_cast<size_t>(index)); }
    const TWebCopyItem& operator[](int index) const
    {
        return *m_items.at(static_cast<size_t>(index));
    }

private:
    std::vector<std::unique_ptr<TWebCopyItem>> m_items;
};

class TransferWorker;
struct ItemOutcome;

// Runs a batch of HTTP and FTP transfer items, one after the other, on a worker thread. Execute()
// returns when the batch has ended; meanwhile it keeps the caller's event loop turning, and the
// events below reach their handlers on the caller's thread.
class TWebCopy : public QObject
{
    Q_OBJECT

public:
    explicit TWebCopy(QObject* parent = nullptr);
    // Destroyed during Execute() (by a handler), it cancels the batch and waits for its worker.
    ~TWebCopy() override;

    TWebCopyItems Items;
    // The client name announced to web servers (User-Agent).
    QString Agent = QStringLiteral("WebCopy");
    // Passive-mode FTP: the program opens the data connections, to the instrument's address
    // whatever address its PASV reply names. Off by default: the instruments expect active mode.
    bool FTPPassive = false;

    void Execute();
    void CancelCopy();
    // Cancels what runs and makes every later batch end at once: the program is closing.
    void Shutdown();
    bool isExecuting() const { return m_executing; }
    // Whether a cancel was requested since the last Execute() began.
    bool wasCancelled() const { return m_cancel; }

    // Bounded waits; tests shorten them.
    void setConnectTimeoutMs(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    void setStallTimeoutMs(int milliseconds) { m_stallTimeoutMs = milliseconds; }
    // The longest any one request may take, connecting included; 0 for no such limit. For
    // talk that must end soon whatever the server does, such as a clean-up.
    void setRequestTimeoutMs(int milliseconds) { m_requestTimeoutMs = milliseconds; }
    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    int stallTimeoutMs() const { return m_stallTimeoutMs; }

Q_SIGNALS:
    void OnFileStart(int idx);
    void OnFileDone(int idx);
    void OnCopyProgress(int fileidx, quint64 size, quint64 totsize);
    void OnErrorInfo(int ErrorCode, const QString& ErrorInfo);
    void OnRemovedFileFailed(int idx);

private:
    friend class TransferWorker;
    struct BatchRun;

    // Takes the end of an item on the caller's thread: its outcome, then OnFileDone.
    void finishItem(BatchRun& run, int index, const ItemOutcome& outcome);
    // Cancels a running batch and joins its worker.
    void stopWorker();

    // Stops the worker of a batch that ends while a handler's exception passes through.
    void abandonBatch();

    std::unique_ptr<TransferWorker> m_worker;
    std::atomic_bool m_cancel{false};
    bool m_executing = false;
    std::atomic_bool m_shutDown{false};
    int m_connectTimeoutMs = 15000;
    int m_stallTimeoutMs = 60000;
    int m_requestTimeoutMs = 0;
};

} // namespace zo
