#pragma once

#include "cli/Command.h"

#include <QStringList>

namespace zo::cli {

// Runs the command on every instrument of hosts, up to options.parallel at once, each on a
// thread of its own with its own connection, folder and report: every line of its output starts
// with its address, a summary on stderr ends the run, and with --json each instrument's record
// goes to stdout as it ends. Ctrl+C cancels every running command (each cleans up) and starts
// no more. Returns 0 when all succeeded, 3 when none could be reached, 1 otherwise, or the
// interrupt's status.
// Entries that name an instrument named before (duplicates, each with the first entry) do not
// run: they are reported as such in the summary and, with --json, as records of their own.
int runOnFleet(const Command& command, const Options& options, const QStringList& args,
               const QStringList& hosts, const QList<QPair<QString, QString>>& duplicates = {});

} // namespace zo::cli
