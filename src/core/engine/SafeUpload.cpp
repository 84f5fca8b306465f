#include "core/engine/SafeUpload.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/FolderCommands.h"
#include "core/engine/FolderOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace zo {
namespace {

const QString kUploadSuffix = QStringLiteral(".upload");
constexpr long kUploadBufferSize = 256 * 1024;
// where the old file waits while the new copy takes its name, on servers that will not
// rename onto an existing file
const QString kAsideSuffix = QStringLiteral(".previous");
const QString kStepArrow = QStringLiteral("\n");
// how often the folder is looked at while its file is put in place: each rename is tried once
constexpr int kSettleRounds = 6;

// Where an upload's data goes on the instrument: the file itself, or, sent safely, a copy
// beside it under a temporary name that takes the file's name once it is complete.
class UploadTarget
{
public:
    UploadTarget(CurlTransfer& session, const ItemJob& job, const QString& name)
        : m_session(session), m_job(job), m_name(name),
          m_sentName(job.replaceSafely ? name + kUploadSuffix : name)
    {}

    QString sentPath() const { return m_job.targetDir + m_sentName; }
    // the file on the instrument that the upload is for
    QString remotePath() const { return m_job.targetDir + m_name; }
    QByteArray sentUrl() const { return ftpUrl(m_job, sentPath()); }
    // A send that failed: what arrived under the temporary name goes. False when it may not
    // have.
    bool abandon();
    // Whether the server holds as many bytes as were sent; a server may answer "complete" for
    // a file it cut short.
    bool confirmSize(qint64 expected);
    // Gives a copy sent safely the file's name.
    bool putInPlace();
    // Why the last step failed.
    QString cause() const { return m_cause; }

private:
    bool settle(QSet<QString> tried);
    void removeQuietly(const QString& name);
    bool keptOldFile(bool copyRemoved);
    bool nameless(bool sent, bool old);
    bool unknownState();

    CurlTransfer& m_session;
    const ItemJob& m_job;
    QString m_name;
    QString m_sentName;
    QString m_cause;
};

bool UploadTarget::abandon()
{
    if (!m_job.replaceSafely)
        return true;
    // brief and best effort, also after a cancel: a copy that will not take the file's name is
    // of no use to the instrument, whose file still has its name and data
    FolderCommands folder(m_session, m_job, m_job.targetDir);
    folder.setTalk(FolderCommands::Talk::CleanUp);
    return folder.send({deleteCommand(m_sentName)});
}

bool UploadTarget::confirmSize(qint64 expected)
{
    CurlRequest request;
    const qint64 held = m_session.askRemoteSize(request, m_job, sentUrl());
    if (request.result == CURLE_OK && (held < 0 || held == expected))
        return true;
    if (request.result == CURLE_OK || request.result == CURLE_REMOTE_FILE_NOT_FOUND) {
        const QString heldText = QString::number(std::max<qint64>(held, 0));
        m_session.report(kErrorIncompleteUpload,
                         texts::kUploadIncomplete.arg(m_job.host, heldText,
                                                      QString::number(expected), sentPath()));
        m_cause = texts::kCauseHeldOnly.arg(heldText, QString::number(expected));
        return false;
    }
    m_cause = m_session.reportFtpFailure(request, m_job, texts::kDuringCheck + sentPath());
    return false;
}

bool UploadTarget::putInPlace()
{
    if (!m_job.replaceSafely)
        return true;
    FolderCommands folder(m_session, m_job, m_job.targetDir);
    if (folder.send(renameCommands(m_sentName, m_name)))
        return true;
    // A refusal may come from a server that will not rename onto an existing file, and any
    // failure may hide a rename that was carried out, its reply lost: what the folder holds
    // decides.
    return settle({});
}

// Looks at the folder and acts on what it holds, until the file has its name: the new copy
// takes it (the old one moved aside first where the server will not rename onto a file), or,
// after a cancel or when it cannot, the old one keeps or gets it back. Each rename is tried
// once; no step is stopped by a cancel.
bool UploadTarget::settle(QSet<QString> tried)
{
    const QString aside = m_name + kAsideSuffix;
    const auto tryRename = [&](const QString& from, const QString& to) {
        const QString step = from + kStepArrow + to;
        if (tried.contains(step))
            return false;
        tried.insert(step);
        FolderCommands folder(m_session, m_job, m_job.targetDir);
        folder.setTalk(FolderCommands::Talk::CleanUp);
        folder.send(renameCommands(from, to));
        return true;
    };
    for (int round = 0; round < kSettleRounds; ++round) {
        const std::optional<QStringList> listed = briefFileNames(m_session, m_job, m_job.targetDir);
        if (!listed)
            return unknownState();
        const bool named = listed->contains(m_name);
        const bool sent = listed->contains(m_sentName);
        const bool old = listed->contains(aside);
        if (named && !sent) {
            // the new copy has the name: the old one, if aside, goes
            if (old)
                removeQuietly(aside);
            return true;
        }
        if (named) {
            // the old file still has its name
            if (!m_session.cancelled() && tryRename(m_name, aside))
                continue;
            return keptOldFile(abandon());
        }
        // the file has no name: never leave it so while a copy can take it
        const bool cancelled = m_session.cancelled();
        if (sent && !cancelled && tryRename(m_sentName, m_name))
            continue;
        if (old && tryRename(aside, m_name))
            continue;
        if (sent && tryRename(m_sentName, m_name))
            continue;
        return nameless(sent, old);
    }
    return unknownState();
}

void UploadTarget::removeQuietly(const QString& name)
{
    FolderCommands folder(m_session, m_job, m_job.targetDir);
    folder.setTalk(FolderCommands::Talk::CleanUp);
    folder.send({deleteCommand(name)});
}

// Neither copy could take the file's name: where each is, truly.
bool UploadTarget::nameless(bool sent, bool old)
{
    const QString path = m_job.targetDir + m_name;
    const QString asidePath = path + kAsideSuffix;
    QString line;
    if (sent && old)
        line = texts::kUploadNameless.arg(m_job.host, path, asidePath, sentPath());
    else if (old)
        line = texts::kUploadNamelessOldOnly.arg(m_job.host, path, asidePath);
    else if (sent)
        line = texts::kUploadNamelessNewOnly.arg(m_job.host, path, sentPath());
    else
        line = texts::kUploadLost.arg(m_job.host, path);
    m_session.report(kErrorIncompleteUpload, line);
    m_cause = texts::kCauseNameless;
    return false;
}

bool UploadTarget::unknownState()
{
    m_session.report(kErrorIncompleteUpload,
                     texts::kUploadUnknown.arg(m_job.host, m_job.targetDir + m_name, sentPath()));
    m_cause = texts::kCauseUnknown;
    return false;
}

// The old file has its name; the new copy, of no use to the instrument, was removed or not.
bool UploadTarget::keptOldFile(bool copyRemoved)
{
    m_cause = texts::kCauseNotPlaced;
    if (!m_session.cancelled())
        m_session.report(
            kErrorIncompleteUpload,
            texts::kUploadNotPlaced.arg(m_job.host, m_job.targetDir + m_name, sentPath()) +
                (copyRemoved ? texts::kCopyRemoved : QString()));
    return false;
}

QString uploadName(const ItemJob& job)
{
    return job.targetFilename.isEmpty() ? QFileInfo(job.url).fileName() : job.targetFilename;
}

// A name that would end an FTP command early, or leave the folder, is not sent.
bool isRemoteFileName(const QString& name, const QString& folder)
{
    return !name.isEmpty() && !hasControlCharacter(name) && !hasControlCharacter(folder) &&
           !name.contains(QLatin1Char('/'));
}

// Sends the file's data with STOR; a send that fails is reported and its leftover removed, and
// its cause goes to `cause`.
bool send(CurlTransfer& session, const ItemJob& job, QFile& source, UploadTarget& target,
          QString& cause)
{
    CurlRequest request;
    session.prepare(request, job);
    request.source = &source;
    request.upload = true;
    request.reportsProgress = true;
    const QByteArray url = target.sentUrl();
    setOption(request.curl, CURLOPT_URL, url.constData());
    setOption(request.curl, CURLOPT_UPLOAD, 1L);
    setOption(request.curl, CURLOPT_READFUNCTION, onRead);
    setOption(request.curl, CURLOPT_READDATA, &request);
    setOption(request.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
    // larger pieces than libcurl's 64 KiB: a quarter of the reads, sends and progress calls
    setOption(request.curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferSize);
    setOption(request.curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
              static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    session.perform(request);
    if (request.result == CURLE_OK)
        return true;
    if (request.readFailed) {
        session.report(kErrorSourceFile, texts::kCannotOpenSourceFile + job.url +
                                             QStringLiteral(": ") + source.errorString());
        cause = texts::kCauseSourceUnread.arg(source.errorString());
    } else {
        cause = session.reportFtpFailure(request, job, texts::kDuringUpload + target.remotePath());
    }
    curl_off_t sent = 0;
    curl_easy_getinfo(request.curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    // only a send that moved data can have left a copy behind
    if (sent > 0)
        target.abandon();
    return false;
}

} // namespace

ItemOutcome ftpUpload(CurlTransfer& session, const ItemJob& job)
{
    QFile source(job.url);
    if (!source.open(QIODevice::ReadOnly)) {
        session.report(kErrorSourceFile, texts::kCannotOpenSourceFile + job.url +
                                             QStringLiteral(": ") + source.errorString());
        return ItemOutcome::failed(texts::kCauseSourceUnread.arg(source.errorString()));
    }
    const QString name = uploadName(job);
    if (!isRemoteFileName(name, job.targetDir)) {
        session.report(kErrorUnsafeName, texts::kRefusedToSend.arg(job.url, name));
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    UploadTarget target(session, job, name);
    QString cause;
    if (!send(session, job, source, target, cause))
        return ItemOutcome::failed(cause);
    if (!job.sizeCheckedLater && !target.confirmSize(source.size())) {
        target.abandon();
        return ItemOutcome::failed(target.cause());
    }
    if (!target.putInPlace())
        return ItemOutcome::failed(target.cause());
    return ItemOutcome::succeeded();
}

} // namespace zo
