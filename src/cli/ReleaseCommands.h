#pragma once

#include "cli/Command.h"

namespace zo::cli {

// The software release commands: the archives kept locally, fetching the latest, installing one.
CommandGroup releaseCommands();

} // namespace zo::cli
