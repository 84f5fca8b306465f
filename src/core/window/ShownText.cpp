/*
 * Escapes control and text-layout characters one UTF-16 unit at a time and leaves every other unit
 * as it is. A text with none of them comes back unchanged.
 */
#include "core/window/ShownText.h"

namespace zo {
namespace {

bool isControlCharacter(char16_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// Characters that reorder or break the text around them without being seen themselves.
bool isLayoutCharacter(char16_t code)
{
    return code == 0x061c || code == 0x200e || code == 0x200f ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x2028 || code == 0x2029;
}

QString hex(char16_t code, int digits)
{
    // Pads with zeros to a fixed width, in lowercase hex: 0x1b with 2 digits gives 1b, and 0x202e
    // with 4 gives 202e.
    return QStringLiteral("%1").arg(static_cast<uint>(code), digits, 16, QLatin1Char('0'));
}

} // namespace

QString shownSafely(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (isControlCharacter(code))
            shown += QStringLiteral("\\x") + hex(code, 2);
        else if (isLayoutCharacter(code))
            shown += QStringLiteral("\\u") + hex(code, 4);
        else
            shown += character;
    }
    return shown;
}

} // namespace zo
