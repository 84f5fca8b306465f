#pragma once

#include "core/engine/CurlTransfer.h"

#include <QStringList>
#include <optional>

namespace zo {

// Deletes a file in the target folder; a refusal sets deleteRefused.
ItemOutcome ftpDelete(CurlTransfer& session, const ItemJob& job);
// Renames the file job.url in the target folder to job.targetFilename. The two commands are
// never parted by a cancel, so the outcome says truly whether the file has its new name.
ItemOutcome ftpRename(CurlTransfer& session, const ItemJob& job);
// Lists the entries of a folder that match a mask ("folder/*.bmp"); a plain name that is a
// folder lists that folder's entries. A folder the instrument does not have holds nothing.
// Entries whose names are longer than a file of an instrument can have are skipped, with one
// line that says how many.
ItemOutcome ftpList(CurlTransfer& session, const ItemJob& job);
// Makes (wpFtpMakeDir) or removes (wpFtpRemoveDir) the folder job.url in the target folder. A
// folder that exists already cannot be made: the outcome fails with the server's reply.
ItemOutcome ftpFolderCommand(CurlTransfer& session, const ItemJob& job);
// The names of the files in a folder, asked briefly (short limits, no cancel stops it) on the
// session's connection or a new one when that is gone; nothing when the instrument would not
// say.
std::optional<QStringList> briefFileNames(CurlTransfer& session, const ItemJob& job,
                                          const QString& folder);

} // namespace zo
