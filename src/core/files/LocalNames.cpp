/*
 * Judges names for local use. It reports why a bare name cannot be a file name on every platform:
 * empty, dots, separators, control or Windows-forbidden characters, device names, or a trailing
 * dot or space. It also decides whether a host address is an IPv6 literal, bracketed or not and
 * with an optional zone after '%'. Such a literal becomes a folder name by mapping ':' to '-' and
 * '%' to 's' and adding a fixed suffix.
 */
#include "core/files/LocalNames.h"

#include <QList>
#include <QStringView>
#include <array>

namespace zo {
namespace {

bool isForbiddenCharacter(QChar c)
{
    return QStringView(u"<>:\"|?*").contains(c);
}

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool isHexGroup(QStringView group)
{
    // A group holds one to four hex digits. An empty group, as from a stray leading or trailing
    // ':', is malformed.
    if (group.isEmpty() || group.size() > 4)
        return false;
    for (const QChar c : group) {
        if (!QStringView(u"0123456789abcdefABCDEF").contains(c))
            return false;
    }
    return true;
}

bool isDottedQuad(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QStringView part : parts) {
        bool number = false;
        // Each part holds one to three digits with a value of at most 255; "256" is refused and
        // "01" passes. The loop that follows admits only ASCII digits, since isDigit also accepts
        // digits of other scripts.
        if (part.isEmpty() || part.size() > 3 || part.toUInt(&number) > 255 || !number)
            return false;
        for (const QChar c : part) {
            if (!c.isDigit() || c.unicode() > 0x7F)
                return false;
        }
    }
    return true;
}

// The number of 16-bit groups in a run of ":"-separated groups, -1 when the run is malformed.
// Only the run that ends the address may end with an IPv4 address (two groups).
int groupCount(QStringView run, bool endsAddress)
{
    if (run.isEmpty())
        return 0;
    const QList<QStringView> groups = run.split(QLatin1Char(':'));
    int count = 0;
    for (qsizetype at = 0; at < groups.size(); ++at) {
        if (isHexGroup(groups[at]))
            count += 1;
        else if (endsAddress && at == groups.size() - 1 && isDottedQuad(groups[at]))
            count += 2;
        else
            return -1;
    }
    return count;
}

bool isIpv6Address(QStringView text)
{
    const qsizetype gap = text.indexOf(u"::");
    // Without "::", all eight groups must be present, as in "1:2:3:4:5:6:7:8".
    if (gap < 0)
        return groupCount(text, true) == 8;
    if (text.indexOf(u"::", gap + 1) >= 0)
        return false;
    // The head may not end in IPv4. For "::1" the head counts 0 and the tail 1.
    const int head = groupCount(text.left(gap), false);
    const int tail = groupCount(text.mid(gap + 2), true);
    // "::" stands for at least one group of zeros
    return head >= 0 && tail >= 0 && head + tail <= 7;
}

bool isZoneName(QStringView zone)
{
    if (zone.isEmpty())
        return false;
    for (const QChar c : zone) {
        const bool plain = (c.isLetterOrNumber() && c.unicode() <= 0x7F) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_') || c == QLatin1Char('.');
        if (!plain)
            return false;
    }
    return true;
}

// The address without the brackets that may enclose an IPv6 address.
QStringView withoutBrackets(const QString& address)
{
    QStringView text(address);
    if (text.size() >= 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

bool isWindowsDeviceName(const QString& name)
{
    static const std::array<QStringView, 8> kDevices = {u"CON", u"PRN", u"AUX",    u"NUL",
                                                        u"COM", u"LPT", u"CONIN$", u"CONOUT$"};
    // Windows reads the name only up to its first dot, and ignores spaces before it
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QStringView base = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    // "Con .txt" keeps "Con " before the dot, then drops the space and matches CON.
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    for (const QStringView device : kDevices) {
        const bool numbered = device == u"COM" || device == u"LPT";
        if (!numbered) {
            if (base.compare(device, Qt::CaseInsensitive) == 0)
                return true;
            continue;
        }
        // COM0..COM9 and LPT0..LPT9, and the superscript digits 1, 2 and 3 Windows also takes
        if (base.size() == 4 && base.left(3).compare(device, Qt::CaseInsensitive) == 0) {
            const QChar digit = base[3];
            if ((digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) ||
                QStringView(u"\u00B9\u00B2\u00B3").contains(digit))
                return true;
        }
    }
    return false;
}

LocalNameProblem localNameProblem(const QString& name)
{
    if (name.isEmpty())
        return LocalNameProblem::Empty;
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return LocalNameProblem::Dots;
    // The first offending character decides the reported kind, so "a/b:c" reports Separator.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return LocalNameProblem::Separator;
        if (isControlCharacter(c))
            return LocalNameProblem::ControlCharacter;
        if (isForbiddenCharacter(c))
            return LocalNameProblem::ForbiddenCharacter;
    }
    // Device names are checked after the characters, so "CON?" reports ForbiddenCharacter, and
    // "NUL." reports DeviceName rather than a trailing dot.
    if (isWindowsDeviceName(name))
        return LocalNameProblem::DeviceName;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return LocalNameProblem::TrailingDotOrSpace;
    return LocalNameProblem::None;
}

bool isIpv6Literal(const QString& address)
{
    QStringView text = withoutBrackets(address);
    // Everything after the first '%' is the zone and must be ASCII letters, digits, '-', '_' or
    // '.'. "fe80::1%eth0" leaves "fe80::1" to be checked.
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        if (!isZoneName(text.mid(percent + 1)))
            return false;
        text = text.left(percent);
    }
    return isIpv6Address(text);
}

QString addressFolderName(const QString& address)
{
    // Any other address, such as a host name or an IPv4 address, is returned as it stands.
    if (!isIpv6Literal(address))
        return address;
    QString name = withoutBrackets(address).toString();
    // For example, "[fe80::1%eth0]" becomes "fe80--1seth0.ipv6-literal.net".
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char('%'), QLatin1Char('s'));
    return name + QStringLiteral(".ipv6-literal.net");
}

} // namespace zo
