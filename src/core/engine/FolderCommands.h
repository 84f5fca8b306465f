#pragma once

#include "core/engine/CurlRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zo {

class CurlTransfer;
struct ItemJob;

// FTP commands sent in a remote folder: one request on the session's connection that enters
// the folder and sends the commands, moving no file. A command that begins with "*" may fail
// without failing the rest.
class FolderCommands
{
public:
    FolderCommands(CurlTransfer& session, const ItemJob& job, const QString& folder);

    // Talk that tidies up after a failed or cancelled item: brief, and not stopped by the
    // cancel it may follow.
    void makeCleanUp() { m_cleanUp = true; }
    // Sends the commands in one request; true when all of them succeeded.
    bool send(const QList<QByteArray>& commands);
    // The last request sent, for its outcome.
    const CurlRequest& request() const { return m_request; }

private:
    CurlTransfer& m_session;
    const ItemJob& m_job;
    QByteArray m_folderUrl;
    bool m_cleanUp = false;
    CurlRequest m_request;
};

QByteArray deleteCommand(const QString& name);
QList<QByteArray> renameCommands(const QString& from, const QString& to);

} // namespace zo
