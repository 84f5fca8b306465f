#pragma once

#include <QString>
#include <QStringList>

namespace zo::cli {

enum class Stream
{
    Out, // results
    Err, // messages and progress
};

// Writes to standard output and standard error from any thread, a whole line at a time: lines of
// instruments served at once never mix within a line. A label, when given, starts every line
// (a text holding line breaks is several lines, each labelled).
void writeLines(Stream stream, const QStringList& lines, const QString& label = {});
// Text as it is, with no line break added (the usage text).
void writeText(Stream stream, const QString& text);
// The progress line on stderr, redrawn in place; an empty line wipes it. A message written while
// it shows wipes it first, so the message starts its line.
void drawProgress(const QString& line);

} // namespace zo::cli
