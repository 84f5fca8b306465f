#include "core/engine/CurlTransfer.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/Downloads.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/FailureCauses.h"
#include "core/engine/FolderOperations.h"
#include "core/engine/SafeUpload.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

namespace zo {
namespace {

// libcurl's receive buffer: where data arrives fast (loopback, a LAN) one read from the socket
// takes up to this much, so a large file costs a quarter of the reads, polls and progress calls
// that 128 KiB would
constexpr long kBufferSize = 512 * 1024;
constexpr long kAcceptTimeoutMs = 10000;
// The longest one wait for the network lasts before the transfer loop looks again.
constexpr int kPollMs = 1000;
const char* const kLoopbackNoProxy = "localhost,127.0.0.0/8,::1";

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// The session's easy handle and the multi handle that runs it. The multi handle owns the
// connections; closing them says goodbye to the servers.
struct CurlTransfer::Handle
{
    CURLM* multi = nullptr;
    CURL* curl = nullptr;
    ~Handle()
    {
        if (multi && curl) {
            // libcurl closes cached connections with the timeouts of the handle added last:
            // a handle with a short reply timeout, added and removed without a transfer,
            // bounds the wait for the reply to QUIT
            curl_easy_reset(curl);
            // without them the goodbye keeps the limits of the session's last request
            if (curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                                 static_cast<long>(kCleanUpTalkMs / 1000)) == CURLE_OK) {
                curl_multi_add_handle(multi, curl);
                curl_multi_remove_handle(multi, curl);
            }
        }
        if (multi)
            curl_multi_cleanup(multi);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

CurlTransfer::CurlTransfer(Settings settings)
    : m_settings(std::move(settings)), m_handle(std::make_unique<Handle>())
{
    initialiseCurlOnce();
    m_handle->curl = curl_easy_init();
    m_handle->multi = curl_multi_init();
}

CurlTransfer::~CurlTransfer() = default;

void CurlTransfer::close()
{
    m_handle.reset();
}

void CurlTransfer::report(int code, const QString& text)
{
    if (m_settings.reportError)
        m_settings.reportError(code, text);
}

bool CurlTransfer::cancelled() const
{
    return m_settings.cancel && m_settings.cancel->load();
}

ItemOutcome CurlTransfer::run(const ItemJob& job)
{
    if (!m_handle || !m_handle->curl || !m_handle->multi)
        return {};
    switch (job.protocol) {
    case wpFtp:
        return ftpDownload(*this, job);
    case wpFtpUpload:
        return ftpUpload(*this, job);
    case wpFtpDelete:
        return ftpDelete(*this, job);
    case wpFtpList:
        return ftpList(*this, job);
    case wpFtpRename:
        return ftpRename(*this, job);
    case wpFtpMakeDir:
    case wpFtpRemoveDir:
        return ftpFolderCommand(*this, job);
    case wpHttp:
        return httpDownload(*this, job);
    default:
        return {};
    }
}

void CurlTransfer::prepare(CurlRequest& request, const ItemJob& job)
{
    CURL* curl = m_handle->curl;
    // a reset keeps the handle's live connection, so the next request reuses it
    curl_easy_reset(curl);
    request.curl = curl;
    request.job = &job;
    request.cancel = m_settings.cancel;
    request.isHttp = job.protocol == wpHttp;
    request.lastReport = std::chrono::steady_clock::now();

    // the request each refused option is noted on
    if (const CURLcode code = curl_easy_setopt(curl, CURLOPT_PRIVATE, &request); code != CURLE_OK) {
        request.optionRefused = code;
        request.refusedOption = QStringLiteral("CURLOPT_PRIVATE");
    }
    setOption(curl, CURLOPT_NOSIGNAL, 1L);
    setOption(curl, CURLOPT_ERRORBUFFER, request.errorText);
    setOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeoutMs));
    setOption(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    setOption(curl, CURLOPT_LOW_SPEED_TIME,
              static_cast<long>(std::max(1, m_settings.stallTimeoutMs / 1000)));
    setOption(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
              static_cast<long>(std::max(1, m_settings.stallTimeoutMs / 1000)));
    if (m_settings.requestTimeoutMs > 0)
        setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.requestTimeoutMs));
    setOption(curl, CURLOPT_NOPROGRESS, 0L);
    setOption(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    setOption(curl, CURLOPT_XFERINFODATA, &request);
    setOption(curl, CURLOPT_WRITEFUNCTION, onWrite);
    setOption(curl, CURLOPT_WRITEDATA, &request);
    setOption(curl, CURLOPT_USERAGENT, m_settings.agent.toUtf8().constData());
    setOption(curl, CURLOPT_NOPROXY, kLoopbackNoProxy);
    setOption(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    setOption(curl, CURLOPT_BUFFERSIZE, kBufferSize);
    setOption(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    if (job.timeLimitMs > 0)
        setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.timeLimitMs));
    if (request.isHttp)
        return;
    setOption(curl, CURLOPT_HEADERFUNCTION, onHeader);
    setOption(curl, CURLOPT_HEADERDATA, &request);
    setOption(curl, CURLOPT_USERNAME, job.user.toUtf8().constData());
    setOption(curl, CURLOPT_PASSWORD, job.password.toUtf8().constData());
    if (m_settings.passive) {
        // a PASV reply may name an address behind the instrument's NAT, or any other host:
        // the data connection goes where the control connection went
        setOption(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        return;
    }
    setOption(curl, CURLOPT_FTPPORT, "-");
    setOption(curl, CURLOPT_ACCEPTTIMEOUT_MS,
              std::min(kAcceptTimeoutMs, static_cast<long>(m_settings.stallTimeoutMs)));
    setOption(curl, CURLOPT_SOCKOPTFUNCTION, onSocketOption);
    setOption(curl, CURLOPT_SOCKOPTDATA, &request);
}

int CurlTransfer::perform(CurlRequest& request)
{
    // a request without an option it was given (a redirect guard, a time limit) is not made
    if (request.optionRefused != CURLE_OK) {
        request.result = request.optionRefused;
        QString reason = QString::fromUtf8(curl_easy_strerror(request.optionRefused));
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        qstrncpy(request.errorText,
                 texts::kOptionRefused.arg(request.refusedOption, reason).toUtf8().constData(),
                 sizeof(request.errorText));
        return request.result;
    }
    request.result = runOnMulti(request.curl);
    if (request.result == CURLE_WRITE_ERROR && request.cancelledWhileWriting)
        request.result = CURLE_ABORTED_BY_CALLBACK;
    // the last figures of a finished transfer are shown even when they came too soon; an
    // upload's last byte counts now that the instrument has confirmed it
    if (request.result == CURLE_OK) {
        if (request.upload)
            request.seenNow = request.seenTotal;
        reportProgress(request);
    }
    curl_easy_getinfo(request.curl, CURLINFO_RESPONSE_CODE, &request.ftpReply);
    curl_easy_getinfo(request.curl, CURLINFO_OS_ERRNO, &request.osError);
    curl_easy_getinfo(request.curl, CURLINFO_TOTAL_TIME, &request.totalSeconds);
    long connections = 0;
    curl_easy_getinfo(request.curl, CURLINFO_NUM_CONNECTS, &connections);
    // a connection used again had logged in before
    if (m_loggedIn && connections == 0)
        request.loggedIn = true;
    if (!request.isHttp && (request.loggedIn || request.result == CURLE_OK))
        m_loggedIn = true;
    return request.result;
}

// What curl_easy_perform() does, on the session's own multi handle, which keeps the
// connections between requests and says goodbye when the session closes.
CURLcode CurlTransfer::runOnMulti(CURL* curl)
{
    CURLM* multi = m_handle->multi;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    CURLMcode state = CURLM_OK;
    while (state == CURLM_OK && running) {
        state = curl_multi_perform(multi, &running);
        if (state == CURLM_OK && running)
            state = curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    CURLcode result = state == CURLM_OK ? CURLE_OK : CURLE_RECV_ERROR;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
}

qint64 CurlTransfer::askRemoteSize(CurlRequest& request, const ItemJob& job, const QByteArray& url)
{
    prepare(request, job);
    setOption(request.curl, CURLOPT_URL, url.constData());
    setOption(request.curl, CURLOPT_NOBODY, 1L);
    perform(request);
    curl_off_t size = -1;
    if (request.result == CURLE_OK)
        curl_easy_getinfo(request.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size;
}

QString CurlTransfer::reportFtpFailure(const CurlRequest& request, const ItemJob& job,
                                       const QString& what, bool* reported)
{
    if (reported)
        *reported = true;
    if (request.result == CURLE_ABORTED_BY_CALLBACK) {
        if (!request.foreignPeer) {
            if (reported)
                *reported = false;
            return {};
        }
        report(kErrorForeignPeer,
               texts::kForeignDataConnection.arg(request.foreignAddress, what, job.host));
        return texts::kCauseForeignPeer.arg(request.foreignAddress);
    }
    if (request.failedBeforeSession()) {
        const QString cause = sessionFailureCause(request, connectWaitMs());
        report(kErrorConnect, texts::kCannotConnectFtp + job.host + QStringLiteral(": ") + cause);
        return cause;
    }
    switch (request.result) {
    case CURLE_OPERATION_TIMEDOUT:
        report(kErrorTimeout,
               texts::kFtpGaveUp.arg(what, job.host, secondsText(m_settings.stallTimeoutMs)));
        return texts::kCauseStoppedAnswering.arg(secondsText(m_settings.stallTimeoutMs));
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PORT_FAILED:
        report(kErrorTimeout, texts::kNoActiveDataConnection.arg(job.host, what));
        return texts::kCauseNoDataConnection;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        report(kErrorBrokenOff, texts::kFtpBrokeOff.arg(job.host, what));
        return texts::kCauseBrokeOff;
    default: {
        // a file or folder the instrument does not have, or a command it refused: the
        // item's failure line gives its reply
        if (reported)
            *reported = false;
        const QString refusal = request.refusal();
        return refusal.isEmpty() ? libraryCause(request) : refusal;
    }
    }
}

int CurlTransfer::connectWaitMs() const
{
    return std::min(m_settings.connectTimeoutMs, m_settings.stallTimeoutMs);
}

int CurlTransfer::stallTimeoutMs() const
{
    return m_settings.stallTimeoutMs;
}

} // namespace zo
