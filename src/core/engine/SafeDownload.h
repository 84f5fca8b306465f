#pragma once

#include "core/files/SafeFile.h"

#include <QString>

namespace zo {

class CurlTransfer;
struct CurlRequest;

// The local side of a download, FTP or HTTP: the data goes to a temporary file in the target
// folder that takes the file's name only once it is complete, so a failed, broken or cancelled
// download never leaves a partial file and never replaces a good one. A file that cannot be
// created, written or named is reported with the download's own text followed by the path.
class SafeDownload
{
public:
    SafeDownload(CurlTransfer& session, const QString& path, QString cannotCreateText);

    // Creates the folder when it is missing and opens the temporary file.
    bool open(const QString& folder);
    // The request's data goes to the temporary file.
    void receiveInto(CurlRequest& request);
    // Whether the request stopped because its data could not be written; the temporary file
    // is then gone and the failure reported.
    bool writeFailed(const CurlRequest& request);
    // The request brought no complete file: the temporary file goes.
    void discard();
    // Gives the complete file its name, replacing a file of that name.
    bool commit();
    // Followed by the cause, the file's own error when none is given.
    void reportCannotCreate(const QString& cause = {});
    // Why the file could not be made, as an item's cause.
    QString cannotCreateCause() const;
    // The data that has arrived, written out for reading; empty when that failed.
    QString arrivedSoFar();
    // What the local folder holds of the file while the download has not replaced it.
    QString leftInPlace() const;

    QString path() const { return m_file.path(); }

private:
    CurlTransfer& m_session;
    SafeFile m_file;
    QString m_cannotCreateText;
};

} // namespace zo
