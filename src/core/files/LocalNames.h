#pragma once

#include <QString>

namespace zo {

// What keeps a name that came from elsewhere (an instrument's listing, an archive, a typed
// address) from being a bare local file or folder name. The rules are Windows' as well as
// POSIX's on every platform: the data folder may be shared with a Windows PC, and a name one
// system writes the other must be able to open.
enum class LocalNameProblem
{
    None,
    Empty,
    Dots,               // "." or ".."
    Separator,          // "/" or "\"
    ControlCharacter,   // U+0000..U+001F, U+007F..U+009F
    ForbiddenCharacter, // < > : " | ? *
    DeviceName,         // CON, PRN, AUX, NUL, COM0..9, LPT0..9, CONIN$, CONOUT$, any extension
    TrailingDotOrSpace, // Windows drops them, so the name would not be the one asked for
};

LocalNameProblem localNameProblem(const QString& name);

// True for the names Windows keeps for devices, with or without an extension and in any
// letter case ("aux.bmp", "Com1.txt", "nul.tar.gz").
bool isWindowsDeviceName(const QString& name);

// True for an IPv6 address as typed: "fe80::1", "::ffff:192.0.2.5", with an optional zone
// ("fe80::1%eth0") and optional brackets ("[::1]").
bool isIpv6Literal(const QString& address);

// The name of the folder kept for an address below the data folder. IPv4 addresses and host
// names are used as typed; an IPv6 address, whose colons no Windows folder name may hold, is
// written the way Windows itself writes such an address as a host name: ":" becomes "-", "%"
// becomes "s", and ".ipv6-literal.net" follows ("fe80::1%4" is "fe80--1s4.ipv6-literal.net").
QString addressFolderName(const QString& address);

} // namespace zo
