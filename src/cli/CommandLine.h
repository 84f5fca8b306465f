#pragma once

#include "cli/Arguments.h"

namespace zo::cli {

// What the parsed arguments ask for: the usage text, a command's help, the version, or a command
// on one instrument, on none, or on several. Usage errors are told before any instrument is
// contacted. Needs a QCoreApplication. Returns the exit status.
int runCommandLine(const ParsedArguments& parsed);

} // namespace zo::cli
