#pragma once

#include "cli/Command.h"

#include <QString>
#include <QStringList>

namespace zo::cli {

// Runs the command on the calling thread with the report's instrument (or none), timing it. A
// Ctrl+C that came before it began keeps it from starting: it counts as cancelled.
void runUnit(const Command& command, const Options& options, const QStringList& args,
             UnitReport& report);

// The report's record as one line of JSON on stdout.
void printRecord(const UnitReport& report);

// The command on one instrument (host), or on none (host empty), on this thread: messages start
// with the program's name, results are shown bare, or as one record with --json. Returns the exit
// status.
int runOnOne(const Command& command, const Options& options, const QStringList& args,
             const QString& host);

} // namespace zo::cli
