#pragma once

#include "core/engine/CurlRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zo {

class CurlTransfer;
struct ItemJob;

// FTP commands sent in a remote folder: one request on the session's connection that enters
// the folder and sends the commands, moving no file.
class FolderCommands
{
public:
    enum class Talk
    {
        // stopped by a cancel, as every request of an item is
        Normal,
        // not stopped by a cancel: a step of a sequence that must not end between two steps
        Steady,
        // brief, and not stopped by the cancel it may follow: tidying up after an item
        CleanUp,
    };

    FolderCommands(CurlTransfer& session, const ItemJob& job, const QString& folder);

    void setTalk(Talk talk) { m_talk = talk; }
    // Sends the commands in one request; true when all of them succeeded.
    bool send(const QList<QByteArray>& commands);
    // The last request sent, for its outcome.
    const CurlRequest& request() const { return m_request; }

private:
    CurlTransfer& m_session;
    const ItemJob& m_job;
    QByteArray m_folderUrl;
    Talk m_talk = Talk::Normal;
    CurlRequest m_request;
};

QByteArray deleteCommand(const QString& name);
QList<QByteArray> renameCommands(const QString& from, const QString& to);

} // namespace zo
