#pragma once

#include "core/engine/TWebCopy.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <curl/curl.h>
#include <functional>
#include <memory>

namespace zo {

struct CurlRequest;

// What the worker needs of one transfer item.
struct ItemJob
{
    TWebCopyProtocol protocol = wpHttp;
    QString url;
    QString targetDir;
    QString targetFilename;
    QString host;
    QString user;
    QString password;
    int port = 21;
    bool replaceSafely = false;
    qint64 sizeLimit = 0;
    // an FTP download's size as a listing showed it, -1 when unknown
    qint64 listedSize = -1;
    // the longest the whole item may take, 0 for no limit
    int timeLimitMs = 0;
    // an HTTP download is kept only when it is a zip archive whose entries read whole
    bool mustBeZip = false;
    // short limits, and no cancel stops it (a listing while tidying up)
    bool brief = false;
    // an upload whose size the caller checks afterwards
    bool sizeCheckedLater = false;
    // Bytes moved so far and the total (0 when unknown); called on the worker thread.
    std::function<void(quint64, quint64)> progress;
};

struct ItemOutcome
{
    bool ok = false;
    bool deleteRefused = false;
    QList<TFileDetailItem> details;
    // why the item failed, where that is known
    QString cause;
    bool folderMissing = false; // a listing of a folder the server does not have

    static ItemOutcome succeeded()
    {
        ItemOutcome outcome;
        outcome.ok = true;
        return outcome;
    }
    static ItemOutcome failed(QString why, bool refusedDelete = false)
    {
        ItemOutcome outcome;
        outcome.deleteRefused = refusedDelete;
        outcome.cause = std::move(why);
        return outcome;
    }
};

// One transfer session over libcurl: one easy handle, so consecutive items to the same server
// share one connection. Runs on the batch's worker thread. The session sets the options every
// request shares, hands each item to its operation and tells what a failed FTP request means;
// the operations (Downloads, SafeUpload, FolderOperations) make their requests through it.
class CurlTransfer
{
public:
    struct Settings
    {
        QString agent;
        bool passive = false;
        int connectTimeoutMs = 15000;
        int stallTimeoutMs = 60000;
        int requestTimeoutMs = 0; // 0: none

        const std::atomic_bool* cancel = nullptr;
        // Error texts as they arrive; called on the worker thread.
        std::function<void(int, const QString&)> reportError;
    };

    explicit CurlTransfer(Settings settings);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    ItemOutcome run(const ItemJob& job);
    // Ends the session and its connection.
    void close();

    // Readies the session's handle for one request of the job: a reset that keeps the
    // connection, then the options every request shares.
    void prepare(CurlRequest& request, const ItemJob& job);
    // Runs a prepared request; its outcome stays in the request.
    int perform(CurlRequest& request);
    // The size the server gives for a file now, -1 when it gives none.
    qint64 askRemoteSize(CurlRequest& request, const ItemJob& job, const QByteArray& url);
    // Reports a failed FTP request where the failure says more than the item's own failure
    // would: no connection, a stranger's data connection, a timeout, a transfer cut short.
    // `what` names what the request was doing. Returns why it failed, for the item; reported,
    // when given, tells whether a line went to the error log.
    QString reportFtpFailure(const CurlRequest& request, const ItemJob& job, const QString& what,
                             bool* reported = nullptr);
    void report(int code, const QString& text);
    bool cancelled() const;
    // How long a silent server is given to answer before a session exists, and after.
    int connectWaitMs() const;
    int stallTimeoutMs() const;
    const std::atomic_bool* cancelFlag() const { return m_settings.cancel; }

    // An instrument that knows only LIST says so once per session.
    bool mlsdUnsupported() const { return m_mlsdUnsupported; }
    void setMlsdUnsupported() { m_mlsdUnsupported = true; }

private:
    CURLcode runOnMulti(CURL* curl);

    Settings m_settings;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    bool m_mlsdUnsupported = false;
    // some request of the session has logged in
    bool m_loggedIn = false;
};

} // namespace zo
