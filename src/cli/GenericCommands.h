#pragma once

#include "cli/Command.h"

namespace zo::cli {

// The generic commands: list, download, upload and delete named files on the instrument.
CommandGroup genericCommands();

} // namespace zo::cli
