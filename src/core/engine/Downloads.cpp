#include "core/engine/Downloads.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/FailureCauses.h"
#include "core/engine/SafeDownload.h"
#include "core/files/LocalPaths.h"
#include "core/files/ZipCheck.h"

#include <QUrl>

namespace zo {
namespace {

// The most an FTP download may bring when neither a listing nor the server gave its size.
constexpr qint64 kUnsizedDownloadCap = qint64(2) * 1024 * 1024 * 1024;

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

// The bound a download went past, as the message names it.
QString boundText(const CurlRequest& request)
{
    switch (request.sizeBound) {
    case SizeBound::Listing:
        return texts::kBoundListing.arg(request.sizeLimit);
    case SizeBound::ServerSize:
        return texts::kBoundServerSize.arg(request.sizeLimit);
    default:
        return texts::kBoundCap.arg(request.sizeLimit);
    }
}

// libcurl stops taking an FTP download's data at the size the server gave (SIZE), then hears
// the server say it was cut off: the server had more to send than it said the file holds.
void noteDataPastTheSize(CurlRequest& request)
{
    curl_off_t announced = -1;
    curl_easy_getinfo(request.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (request.result == CURLE_PARTIAL_FILE && announced >= 0 && request.received == announced &&
        request.lastReply.startsWith('4')) {
        request.tooLarge = true;
        request.limitTo(announced, SizeBound::ServerSize);
    }
}

// Why an HTTP request that got an answer ran out of time.
QString httpTimeoutCause(const CurlRequest& request, const ItemJob& job)
{
    const int tookMs = static_cast<int>(request.totalSeconds * 1000);
    if (job.timeLimitMs > 0 && tookMs >= job.timeLimitMs - 100)
        return texts::kCauseDeadline.arg(secondsText(job.timeLimitMs));
    if (request.received == 0)
        return texts::kCauseNoAnswer.arg(secondsText(tookMs / 1000 * 1000));
    return texts::kCauseNothingFor.arg(secondsText(tookMs / 1000 * 1000));
}

// Reports why an HTTP request brought no file, where the reason is worth a line, and returns
// the reason for the item.
QString reportHttpFailure(CurlTransfer& session, const CurlRequest& request, const ItemJob& job)
{
    // a web server that cannot be reached has always been the item's failure alone
    const QString unreached = httpConnectCause(request, session.connectWaitMs());
    if (!unreached.isEmpty())
        return unreached;
    if (request.result == CURLE_OPERATION_TIMEDOUT) {
        const QString cause = httpTimeoutCause(request, job);
        session.report(kErrorTimeout, texts::kHttpGaveUp.arg(job.url, cause));
        return cause;
    }
    if (request.result == CURLE_PARTIAL_FILE || request.result == CURLE_RECV_ERROR) {
        curl_off_t announced = -1;
        curl_easy_getinfo(request.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const QString cause = announced > request.received
                                  ? texts::kCauseCutShort.arg(request.received).arg(announced)
                                  : texts::kCauseBrokeOff;
        session.report(kErrorBrokenOff,
                       texts::kHttpBrokeOff.arg(job.url) + QStringLiteral(": ") + cause);
        return cause;
    }
    return libraryCause(request);
}

// A download that must be a release archive: one that is no sound zip archive is not kept.
QString checkArchive(CurlTransfer& session, SafeDownload& target)
{
    const QString arrived = target.arrivedSoFar();
    if (arrived.isEmpty())
        return target.cannotCreateCause();
    const QString problem = checkZipArchive(arrived, kZipCheckReadLimit, session.cancelFlag());
    if (problem.isEmpty())
        return {};
    return texts::kCauseNoArchive.arg(problem, target.leftInPlace());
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
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    if (!isSafeLocalName(localName)) {
        session.report(kErrorUnsafeName, texts::kRefusedToStore.arg(job.url, localPath));
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    SafeDownload target(session, localPath, texts::kCannotCreateTargetFile);
    if (!target.open(job.targetDir))
        return ItemOutcome::failed(target.cannotCreateCause());
    CurlRequest request;
    session.prepare(request, job);
    target.receiveInto(request);
    request.reportsProgress = true;
    const QByteArray url = ftpUrl(job, job.url);
    setOption(request.curl, CURLOPT_URL, url.constData());
    const bool listed = job.listedSize >= 0;
    if (listed) {
        // the listing gave the size: RETR without SIZE before it, and no byte more than that
        setOption(request.curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        request.knownTotal = static_cast<quint64>(job.listedSize);
        request.limitTo(job.listedSize, SizeBound::Listing);
    } else {
        request.capWithoutSize = kUnsizedDownloadCap;
    }
    session.perform(request);
    if (target.writeFailed(request))
        return ItemOutcome::failed(target.cannotCreateCause());
    if (!listed)
        noteDataPastTheSize(request);
    if (request.tooLarge) {
        target.discard();
        session.report(kErrorTooLarge, texts::kFtpTooLarge.arg(what, job.host, boundText(request),
                                                               target.leftInPlace()));
        return ItemOutcome::failed(texts::kCauseTooLarge.arg(boundText(request)));
    }
    if (request.result != CURLE_OK) {
        target.discard();
        return ItemOutcome::failed(session.reportFtpFailure(request, job, what));
    }
    // Fewer bytes than listed: either the file shrank since, or the transfer was cut short
    // although the server said it was complete. The size the server gives now tells which
    // (the check libcurl makes when it has asked for the size itself).
    if (listed && request.received != job.listedSize) {
        CurlRequest sizeRequest;
        const qint64 size = session.askRemoteSize(sizeRequest, job, url);
        if (size != request.received) {
            target.discard();
            session.report(kErrorIncompleteDownload, texts::kFtpBrokeOff.arg(job.host, what));
            return ItemOutcome::failed(texts::kCauseCutShort.arg(request.received).arg(size));
        }
    }
    if (!target.commit())
        return ItemOutcome::failed(target.cannotCreateCause());
    return ItemOutcome::succeeded();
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
        target.reportCannotCreate(texts::kCauseUnsafeName);
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    if (!target.open(job.targetDir))
        return ItemOutcome::failed(target.cannotCreateCause());
    CurlRequest request;
    session.prepare(request, job);
    target.receiveInto(request);
    request.reportsProgress = true;
    if (job.sizeLimit > 0) {
        request.limitTo(job.sizeLimit, SizeBound::Given);
        // a body announced as larger is refused before it comes
        setOption(request.curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.sizeLimit));
    }
    const Slist headers = makeSlist({"Cache-Control: no-cache", "Pragma: no-cache"});
    setHttpGet(request, job, headers);
    session.perform(request);

    long status = 0;
    curl_easy_getinfo(request.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300) {
        target.discard();
        session.report(static_cast<int>(status), texts::kHttpErrorCode + QString::number(status));
        return ItemOutcome::failed(texts::kCauseHttpStatus.arg(status));
    }
    if (request.tooLarge || request.result == CURLE_FILESIZE_EXCEEDED) {
        target.discard();
        session.report(kErrorTooLarge,
                       texts::kHttpTooLarge.arg(job.url, QString::number(job.sizeLimit),
                                                target.leftInPlace()));
        return ItemOutcome::failed(texts::kCauseLargerThan.arg(job.sizeLimit));
    }
    if (target.writeFailed(request))
        return ItemOutcome::failed(target.cannotCreateCause());
    if (request.result != CURLE_OK) {
        target.discard();
        return ItemOutcome::failed(reportHttpFailure(session, request, job));
    }
    if (request.received == 0) {
        target.discard();
        return ItemOutcome::failed(texts::kCauseEmpty);
    }
    if (job.mustBeZip) {
        const QString problem = checkArchive(session, target);
        if (!problem.isEmpty()) {
            target.discard();
            return ItemOutcome::failed(problem);
        }
    }
    if (!target.commit())
        return ItemOutcome::failed(target.cannotCreateCause());
    return ItemOutcome::succeeded();
}

} // namespace zo
