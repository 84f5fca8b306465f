#include "core/engine/Downloads.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/SafeDownload.h"
#include "core/files/LocalPaths.h"

#include <QUrl>

namespace zo {
namespace {

QString afterLastSlash(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString localFilePath(const QString& folder, const QString& name)
{
    return withTrailingSeparator(folder) + name;
}

void setHttpGet(CurlRequest& request, const ItemJob& job, const Slist& headers)
{
    setOption(request.curl, CURLOPT_URL, job.url.toUtf8().constData());
    setOption(request.curl, CURLOPT_HTTPGET, 1L);
    setOption(request.curl, CURLOPT_HTTPHEADER, headers.get());
    setOption(request.curl, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(request.curl, CURLOPT_MAXREDIRS, 10L);
    setOption(request.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

// Reports why an HTTP request brought no file, where the reason is worth a line.
void reportHttpFailure(CurlTransfer& session, const CurlRequest& request, const ItemJob& job)
{
    if (request.result == CURLE_OPERATION_TIMEDOUT)
        session.report(kErrorTimeout, texts::kHttpGaveUp.arg(job.url));
    else if (request.result == CURLE_PARTIAL_FILE || request.result == CURLE_RECV_ERROR)
        session.report(kErrorBrokenOff, texts::kHttpBrokeOff.arg(job.url));
}

} // namespace

ItemOutcome ftpDownload(CurlTransfer& session, const ItemJob& job)
{
    const QString remoteName = afterLastSlash(job.url);
    const QString localName = job.targetFilename.isEmpty() ? remoteName : job.targetFilename;
    const QString localPath = localFilePath(job.targetDir, localName);
    const QString what = texts::kDuringDownload + job.url;
    if (hasControlCharacter(job.url)) {
        session.report(kErrorUnsafeName, texts::kRefusedToFetch.arg(job.url));
        return {};
    }
    if (!isSafeLocalName(localName)) {
        session.report(kErrorUnsafeName, texts::kRefusedToStore.arg(job.url, localPath));
        return {};
    }
    SafeDownload target(session, localPath, texts::kCannotCreateTargetFile);
    if (!target.open(job.targetDir))
        return {};
    CurlRequest request;
    session.prepare(request, job);
    target.receiveInto(request);
    request.reportsProgress = true;
    const QByteArray url = ftpUrl(job, job.url);
    setOption(request.curl, CURLOPT_URL, url.constData());
    const bool listed = job.listedSize >= 0;
    if (listed) {
        // the listing gave the size: RETR without SIZE before it
        setOption(request.curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        request.knownTotal = static_cast<quint64>(job.listedSize);
    }
    session.perform(request);
    if (target.writeFailed(request))
        return {};
    if (request.result != CURLE_OK) {
        target.discard();
        session.reportFtpFailure(request, job, what);
        return {};
    }
    // Another length than listed: either the file changed since, or the transfer was cut
    // short although the server said it was complete. The size the server gives now tells
    // which (the check libcurl makes when it has asked for the size itself).
    if (listed && request.received != job.listedSize) {
        CurlRequest sizeRequest;
        if (session.askRemoteSize(sizeRequest, job, url) != request.received) {
            target.discard();
            session.report(kErrorBrokenOff, texts::kFtpBrokeOff.arg(job.host, what));
            return {};
        }
    }
    return {target.commit(), false, {}};
}

ItemOutcome httpDownload(CurlTransfer& session, const ItemJob& job)
{
    QString name = job.targetFilename;
    if (name.isEmpty()) {
        const QUrl url(job.url);
        name = afterLastSlash(url.isValid() ? url.path() : job.url);
    }
    SafeDownload target(session, localFilePath(job.targetDir, name), texts::kCannotCreateFile);
    if (!isSafeLocalName(name)) {
        target.reportCannotCreate();
        return {};
    }
    if (!target.open(job.targetDir))
        return {};
    CurlRequest request;
    session.prepare(request, job);
    target.receiveInto(request);
    request.reportsProgress = true;
    request.sizeLimit = job.sizeLimit;
    const Slist headers = makeSlist({"Cache-Control: no-cache", "Pragma: no-cache"});
    setHttpGet(request, job, headers);
    session.perform(request);

    long status = 0;
    curl_easy_getinfo(request.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300) {
        target.discard();
        session.report(static_cast<int>(status), texts::kHttpErrorCode + QString::number(status));
        return {};
    }
    if (request.tooLarge) {
        target.discard();
        session.report(kErrorTooLarge, texts::kHttpTooLarge.arg(job.url).arg(job.sizeLimit));
        return {};
    }
    if (target.writeFailed(request))
        return {};
    if (request.result != CURLE_OK || request.received == 0) {
        target.discard();
        reportHttpFailure(session, request, job);
        return {};
    }
    return {target.commit(), false, {}};
}

} // namespace zo
