#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace zo::cli {

// What the command line prints: results on stdout, one a line; messages (the error log, the
// status texts, usage errors) and progress on stderr.
QTextStream& standardOutput();
QTextStream& standardError();

// A message on stderr, in a line of its own.
void say(const QString& line);

void printLines(const QStringList& lines);
// In the order the window's sorted lists show.
void printSortedLines(QStringList lines);

// Reports a usage error on stderr and returns the usage exit status.
int usageError(const QString& problem);

} // namespace zo::cli
