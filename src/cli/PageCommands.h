#pragma once

#include "cli/Command.h"

namespace zo::cli {

// The commands of the window's instrument pages: screen dumps, reports, test patterns, the
// configuration file and the recovery files.
CommandGroup pageCommands();

} // namespace zo::cli
