#pragma once

#include "core/engine/CurlTransfer.h"

namespace zo {

// An FTP download into the target folder. With a listed size it asks for no size first; a
// file that arrives with another length is checked against the size the server gives then.
ItemOutcome ftpDownload(CurlTransfer& session, const ItemJob& job);
// An HTTP GET into the target folder, past any cache; a status of 300 or more, an empty body
// or one over the size limit leaves no file.
ItemOutcome httpDownload(CurlTransfer& session, const ItemJob& job);

} // namespace zo
