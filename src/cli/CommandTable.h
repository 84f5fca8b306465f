#pragma once

#include "cli/Arguments.h"
#include "cli/Command.h"

#include <QList>

namespace zo::cli {

// Every command, by feature, in the order the usage text lists them.
const QList<CommandGroup>& commandGroups();

// Finds the command the words name (two-word names before one-word ones), checks its arguments
// and the host, and runs it; needs a QCoreApplication. Returns the exit status.
int runCommand(const Options& options);

} // namespace zo::cli
