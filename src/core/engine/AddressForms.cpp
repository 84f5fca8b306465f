/*
 * Reduces an address to one comparable form. libcurl's URL parser first normalises a numeric host.
 * getaddrinfo then resolves the result, and its first entry is printed numerically. A failure at
 * either step falls back to the case-folded text.
 */
#include "core/engine/AddressForms.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace zo {
namespace {

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The host as libcurl connects to it: IPv4 numbers in any form become dotted decimal.
QString hostAsConnected(const QString& address)
{
    static std::once_flag once;
    // Initialises libcurl once per process, even when several threads get here.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    QString host = address;
    // An IPv6 literal parses as a URL host only in brackets, so "::1" becomes "[::1]".
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const QByteArray text = "ftp://" + host.toUtf8() + '/';
    // Any parse failure returns empty, which canonicalAddress takes to mean the text is no host.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.constData(), 0) != CURLUE_OK)
        return {};
    char* part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK)
        return {};
    QString result = QString::fromUtf8(part);
    curl_free(part);
    // Strips the brackets so an IPv6 host matches the unbracketed form that numericText prints.
    if (result.startsWith(QLatin1Char('[')) && result.endsWith(QLatin1Char(']')))
        result = result.mid(1, result.size() - 2);
    return result;
}

QString numericText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        return QString::fromLatin1(text);
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
    QString result = QString::fromLatin1(text);
    // an IPv4 address written as IPv6 reaches the same instrument
    if (result.startsWith(QStringLiteral("::ffff:")) && result.count(QLatin1Char('.')) == 3)
        result = result.mid(7);
    return result;
}

struct AddressListDeleter
{
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

} // namespace

QString canonicalAddress(const QString& address)
{
    const QString host = hostAsConnected(address);
    if (host.isEmpty())
        return address.toCaseFolded();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Asking only for stream sockets avoids one entry per socket type for the same address.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return host.toCaseFolded();
    const std::unique_ptr<addrinfo, AddressListDeleter> list(found);
    // Only the first entry counts. The list is freed after numericText has copied it into text.
    return numericText(list->ai_addr);
}

} // namespace zo
