#pragma once

#include <QString>
#include <QStringList>

namespace zo::cli {

// What the command line prints on its own account, apart from any instrument's command (whose
// lines go through its UnitReport): the usage and version texts on stdout, its own messages on
// stderr, each starting with the program's name.

void printText(const QString& text);
void printLines(const QStringList& lines);

// A message of the program's own on stderr: "zoftp-cli: <line>".
void say(const QString& line);

// Reports a usage error on stderr and returns the usage exit status.
int usageError(const QString& problem);

} // namespace zo::cli
