#pragma once

#include "core/engine/CurlTransfer.h"

namespace zo {

// Deletes a file in the target folder; a refusal sets deleteRefused.
ItemOutcome ftpDelete(CurlTransfer& session, const ItemJob& job);
// Renames the file job.url in the target folder to job.targetFilename. The two commands are
// never parted by a cancel, so the outcome says truly whether the file has its new name.
ItemOutcome ftpRename(CurlTransfer& session, const ItemJob& job);
// Lists the entries of a folder that match a mask ("folder/*.bmp"); a plain name that is a
// folder lists that folder's entries. A folder the instrument does not have holds nothing.
ItemOutcome ftpList(CurlTransfer& session, const ItemJob& job);

} // namespace zo
