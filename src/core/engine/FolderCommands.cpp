/*
 * Sends a list of FTP commands as one libcurl request: the URL is the folder, NOBODY moves no
 * data, and the commands run as POSTQUOTE. Each send starts from a fresh CurlRequest so nothing of
 * the previous send carries over, and the talk mode decides whether a cancel can stop it.
 */
#include "core/engine/FolderCommands.h"

#include "core/engine/CurlTransfer.h"

namespace zo {
FolderCommands::FolderCommands(CurlTransfer& session, const ItemJob& job, const QString& folder)
    : m_session(session), m_job(job), m_folderUrl(ftpUrl(job, folder))
{}

bool FolderCommands::send(const QList<QByteArray>& commands)
{
    m_request = CurlRequest();
    m_session.prepare(m_request, m_job);
    // The list stays alive until perform returns, since libcurl keeps only its pointer.
    const Slist list = makeSlist(commands);
    setOption(m_request.curl, CURLOPT_URL, m_folderUrl.constData());
    setOption(m_request.curl, CURLOPT_NOBODY, 1L);
    setOption(m_request.curl, CURLOPT_POSTQUOTE, list.get());
    if (m_talk != Talk::Normal)
        m_request.cancel = nullptr;
    if (m_talk == Talk::CleanUp) {
        setOption(m_request.curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kCleanUpTalkMs));
        setOption(m_request.curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kCleanUpTalkMs));
    }
    m_session.perform(m_request);
    return m_request.result == CURLE_OK;
}

QByteArray deleteCommand(const QString& name)
{
    return "DELE " + name.toUtf8();
}

QList<QByteArray> renameCommands(const QString& from, const QString& to)
{
    return {"RNFR " + from.toUtf8(), "RNTO " + to.toUtf8()};
}

} // namespace zo
