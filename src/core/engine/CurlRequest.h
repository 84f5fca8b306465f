#pragma once

#include "core/engine/CurlTransfer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <curl/curl.h>
#include <memory>

// The libcurl side of a transfer: one request's state, the callbacks libcurl calls, the
// addresses and the failure classes. Only the transfer session includes this.
namespace zo {

class SafeFile;

// Where the bound on a download's size came from, for the message that tells of it.
enum class SizeBound
{
    None,
    Given,      // the item's own limit
    Listing,    // the size a listing showed
    ServerSize, // the size the server gave when asked
    Cap,        // no size known: the most any download may bring
};

// One libcurl request and the places its data goes to or comes from.
struct CurlRequest
{
    CURL* curl = nullptr;
    const ItemJob* job = nullptr;
    const std::atomic_bool* cancel = nullptr;
    bool reportsProgress = false;
    bool upload = false;
    bool isHttp = false;

    SafeFile* file = nullptr;
    QByteArray* buffer = nullptr;
    QFile* source = nullptr;
    // The most bytes the request may bring, 0 for no bound; and where that bound came from.
    qint64 sizeLimit = 0;
    SizeBound sizeBound = SizeBound::None;
    // An FTP download whose size no listing gave: the bound is the size the server gives in
    // its reply to SIZE, looked at when the first data arrives; without one, this cap.
    qint64 capWithoutSize = 0;
    qint64 received = 0;
    // the total to show when libcurl knows none (a download whose size a listing gave)
    quint64 knownTotal = 0;

    long httpStatus = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    // a cancel seen by the write callback, which then stopped the transfer
    bool cancelledWhileWriting = false;
    bool readFailed = false;
    bool foreignPeer = false;
    QString foreignAddress;
    // the latest figures libcurl gave, those last reported, and when
    quint64 seenNow = 0;
    quint64 seenTotal = 0;
    quint64 lastNow = ~quint64(0);
    quint64 lastTotal = ~quint64(0);
    std::chrono::steady_clock::time_point lastReport;

    CURLcode result = CURLE_OK;
    long ftpReply = 0;
    // the last complete FTP reply line ("552 Storage full"), without its line end
    QByteArray lastReply;
    // the login succeeded in this request, or the request went over a connection that had
    // logged in before
    bool loggedIn = false;
    // the system's error number of a failed connection attempt, 0 for none
    long osError = 0;
    // seconds the request took, as libcurl counts them
    double totalSeconds = 0;
    // the first option libcurl refused while the request was set up: it does not run then
    CURLcode optionRefused = CURLE_OK;
    QString refusedOption;
    char errorText[CURL_ERROR_SIZE] = {};

    void limitTo(qint64 bytes, SizeBound bound);
    // Failed before the server session was set up: no connection, or no login.
    bool failedBeforeSession() const;
    // The last reply as the log may show it.
    QString reply() const;
    // The last reply, when it is a refusal (a 4xx or 5xx code); empty otherwise.
    QString refusal() const;
};

// The callbacks, with the request as their user data.
size_t onWrite(char* data, size_t size, size_t count, void* userdata);
size_t onRead(char* data, size_t size, size_t count, void* userdata);
// FTP: every reply line the server sends on the control connection.
size_t onHeader(char* data, size_t size, size_t count, void* userdata);
int onProgress(void* userdata, curl_off_t downloadTotal, curl_off_t downloadNow,
               curl_off_t uploadTotal, curl_off_t uploadNow);
int onSocketOption(void* userdata, curl_socket_t socket, curlsocktype purpose);
// Hands the latest figures to the item's progress handler, unless they were handed already.
void reportProgress(CurlRequest& request);

// Notes an option libcurl refused on the request the handle is set up for (its private
// pointer), which then fails with that cause instead of running without the option.
void noteRefusedOption(CURL* curl, CURLoption option, CURLcode code);

template <typename Value>
void setOption(CURL* curl, CURLoption option, Value value)
{
    const CURLcode code = curl_easy_setopt(curl, option, value);
    if (code != CURLE_OK)
        noteRefusedOption(curl, option, code);
}

struct SlistDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;
Slist makeSlist(const QList<QByteArray>& lines);

// An FTP address for a remote path in "/" form; a path that begins with "/" starts at the
// server's root, any other at the folder the login starts in.
QByteArray ftpUrl(const ItemJob& job, const QString& path);
// A name that goes into an FTP command must not be able to end that command early.
bool hasControlCharacter(const QString& text);

bool isConnectFailure(CURLcode code);
bool isNetworkFailure(CURLcode code);
bool isUnknownCommand(long ftpReply);

} // namespace zo
