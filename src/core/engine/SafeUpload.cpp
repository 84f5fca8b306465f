#include "core/engine/SafeUpload.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/FolderCommands.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zo {
namespace {

const QString kUploadSuffix = QStringLiteral(".upload");
// where the old file waits while the new copy takes its name, on servers that will not
// rename onto an existing file
const QString kAsideSuffix = QStringLiteral(".previous");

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
    // A send that failed: what arrived under the temporary name goes.
    void abandon();
    // Whether the server holds as many bytes as were sent; a server may answer "complete" for
    // a file it cut short.
    bool confirmSize(qint64 expected);
    // Gives a copy sent safely the file's name.
    bool putInPlace();
    // Why the last step failed.
    QString cause() const { return m_cause; }

private:
    bool replaceAside(FolderCommands& folder);
    bool keptOldFile();

    CurlTransfer& m_session;
    const ItemJob& m_job;
    QString m_name;
    QString m_sentName;
    QString m_cause;
};

void UploadTarget::abandon()
{
    if (!m_job.replaceSafely)
        return;
    // brief and best effort, also after a cancel: a copy that will not take the file's name is
    // of no use to the instrument, whose file still has its name and data
    FolderCommands folder(m_session, m_job, m_job.targetDir);
    folder.setTalk(FolderCommands::Talk::CleanUp);
    folder.send({deleteCommand(m_sentName)});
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
    if (m_session.cancelled())
        return keptOldFile();
    return replaceAside(folder);
}

// Some servers will not rename onto an existing file. The old file moves aside, the new copy
// takes its name, and only then does the old one go; when the new copy cannot take the name,
// the old one comes back. No step is cut short by a cancel, so each failure knows, and says,
// what the instrument holds.
bool UploadTarget::replaceAside(FolderCommands& folder)
{
    const QString aside = m_name + kAsideSuffix;
    folder.setTalk(FolderCommands::Talk::Steady);
    if (!folder.send(renameCommands(m_name, aside)))
        return keptOldFile();
    if (folder.send(renameCommands(m_sentName, m_name))) {
        folder.setTalk(FolderCommands::Talk::CleanUp);
        folder.send({deleteCommand(aside)});
        return true;
    }
    if (folder.send(renameCommands(aside, m_name)))
        return keptOldFile();
    m_session.report(kErrorIncompleteUpload,
                     texts::kUploadNameless.arg(m_job.host, m_job.targetDir + m_name,
                                                m_job.targetDir + aside, sentPath()));
    m_cause = texts::kCauseNameless;
    return false;
}

// The old file has its name: after a cancel the new copy goes, otherwise it stays for the
// user to see.
bool UploadTarget::keptOldFile()
{
    m_cause = texts::kCauseNotPlaced;
    if (m_session.cancelled())
        abandon();
    else
        m_session.report(
            kErrorIncompleteUpload,
            texts::kUploadNotPlaced.arg(m_job.host, m_job.targetDir + m_name, sentPath()));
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
    if (!target.confirmSize(source.size())) {
        target.abandon();
        return ItemOutcome::failed(target.cause());
    }
    if (!target.putInPlace())
        return ItemOutcome::failed(target.cause());
    return ItemOutcome::succeeded();
}

} // namespace zo
