#pragma once

#include "core/engine/CurlTransfer.h"

namespace zo {

// An FTP upload into the target folder, creating missing folders, checked against the size the
// server gives afterwards. Sent safely (ReplaceSafely), the data goes under a temporary name
// first and replaces the remote file only once all of it has arrived; a send that fails
// removes what it left under the temporary name, and the remote file keeps its name and data.
// The old file is deleted only once the new copy has its name.
ItemOutcome ftpUpload(CurlTransfer& session, const ItemJob& job);

} // namespace zo
