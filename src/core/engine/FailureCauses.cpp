/*
 * Turns a failed libcurl request into the short cause text the error log appends.
 * sessionFailureCause first asks httpConnectCause whether the connection itself failed, then maps
 * login, reply, timeout and broken-transfer codes, and falls back to libraryCause. Connection
 * failures are split by the system error number the request carries, with refused and timed out
 * getting texts of their own. Text taken from the library or the system passes through
 * withSmallInitial so it reads on after a colon.
 */
#include "core/engine/FailureCauses.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"

#include <cerrno>

#ifdef Q_OS_WIN
#include <winsock2.h>
#endif

namespace zo {
namespace {

#ifdef Q_OS_WIN
// Windows sockets report their own error numbers rather than errno values, so the constants to
// compare against come from winsock.
constexpr long kConnectionRefused = WSAECONNREFUSED;
constexpr long kConnectionTimedOut = WSAETIMEDOUT;
#else
constexpr long kConnectionRefused = ECONNREFUSED;
constexpr long kConnectionTimedOut = ETIMEDOUT;
#endif

// Lowers a first capital only when a lower-case letter follows, so "Connection refused" becomes
// "connection refused" while "DNS error" or a one-letter text stays as it is.
QString withSmallInitial(QString text)
{
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower())
        text[0] = text[0].toLower();
    return text;
}

// Why a connection attempt failed, from the system's error number.
QString connectionCause(const CurlRequest& request, int waitedMs)
{
    if (request.osError == kConnectionRefused)
        return texts::kCauseRefused;
    if (request.osError == kConnectionTimedOut)
        return texts::kCauseNoAnswer.arg(secondsText(waitedMs));
    // Any other system error number gets the system's own message for it.
    if (request.osError != 0)
        return withSmallInitial(qt_error_string(static_cast<int>(request.osError)));
    // With no system error number recorded, libcurl's text is all there is.
    return libraryCause(request);
}

} // namespace

QString secondsText(int milliseconds)
{
    // Whole seconds print without a fraction, others with one decimal: 15000 gives "15", 2500
    // gives "2.5".
    if (milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000);
    return QString::number(milliseconds / 1000.0, 'f', 1);
}

QString libraryCause(const CurlRequest& request)
{
    // The request's own error buffer, when it holds text, is more specific than the generic
    // message for the result code, so it wins; trimming keeps stray whitespace out of the log
    // line.
    const QString text = QString::fromUtf8(request.errorText).trimmed();
    if (!text.isEmpty())
        return withSmallInitial(text);
    return withSmallInitial(QString::fromUtf8(curl_easy_strerror(request.result)));
}

QString httpConnectCause(const CurlRequest& request, int waitedMs)
{
    switch (request.result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return texts::kCauseHostNotFound;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return texts::kCauseNoAddress;
    case CURLE_COULDNT_CONNECT:
        return connectionCause(request, waitedMs);
    default:
        // Any other result means the server was reached, and the empty string tells the caller to
        // look further.
        return {};
    }
}

QString sessionFailureCause(const CurlRequest& request, int waitedMs)
{
    const QString reached = httpConnectCause(request, waitedMs);
    if (!reached.isEmpty())
        return reached;
    switch (request.result) {
    case CURLE_LOGIN_DENIED: {
        const QString reply = request.refusal();
        // A refusal without any server text still gets a cause, with no empty reply quoted in it.
        return reply.isEmpty() ? texts::kCauseLoginRefusedSilently
                               : texts::kCauseLoginRefused.arg(reply);
    }
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
        // When no reply was kept, libcurl's words stand in for the server's.
        return texts::kCauseUnexpectedReply.arg(request.lastReply.isEmpty() ? libraryCause(request)
                                                                            : request.reply());
    case CURLE_OPERATION_TIMEDOUT:
        return texts::kCauseNoAnswer.arg(secondsText(waitedMs));
    // These codes mean the connection broke during the dialogue that should have ended in a
    // session.
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return texts::kCauseClosedBeforeLogin;
    default:
        return libraryCause(request);
    }
}

} // namespace zo
