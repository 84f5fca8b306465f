#pragma once

#include <QString>

namespace zo {

// The form by which two addresses are told to be one instrument: a numeric IPv4 address in any
// form a URL allows ("127.000.000.001", "0x7f.1", "2130706433") as the dotted decimal it
// connects to, an IPv6 address in its shortest form (an IPv4-mapped one as the IPv4 address),
// a name as the first address it resolves to, asked once. A name that resolves to nothing, or
// text that is no host, stays itself, without regard to letter case.
QString canonicalAddress(const QString& address);

} // namespace zo
