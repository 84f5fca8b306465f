#pragma once

#include <QString>

namespace zo {

// A text as it may safely be shown: in a list box, the error log, its file, or on a terminal.
// Names and reply lines come from the instrument, and a control character in them could move
// the cursor, recolour or clear a terminal, break a line in two, or turn the text around.
// These are written as escapes instead: U+0000..U+001F, U+007F and U+0080..U+009F as "\x1b"
// (two lowercase hex digits; a line feed is "\x0a"), the characters that change the direction
// of text and the line and paragraph separators as "\u202e". Everything else, a backslash
// included, stays as it is, so a text without such characters is shown unchanged.
QString shownSafely(const QString& text);

} // namespace zo
