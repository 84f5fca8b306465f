#pragma once

#include <QString>

// Why a request failed, in the words the error log appends after a line's own text
// ("Cannot connect to FTP server 127.0.0.1: connection refused").
namespace zo {

struct CurlRequest;

// A wait in milliseconds as the user reads it: "15", "1.5".
QString secondsText(int milliseconds);

// Why no FTP session came about: no connection (refused, no such host, no answer), or no
// login (refused with the server's reply, or the connection closed before it). `waitedMs` is
// how long a silent server was given.
QString sessionFailureCause(const CurlRequest& request, int waitedMs);

// Why the web server could not be reached; empty when the request got that far.
QString httpConnectCause(const CurlRequest& request, int waitedMs);

// libcurl's own words for a failure nothing more specific explains.
QString libraryCause(const CurlRequest& request);

} // namespace zo
