#pragma once

#include "cli/Command.h"

#include <QString>

namespace zo::cli {

// The folders below Documents that the window keeps too. Each returns the exit status to go on
// with (0) or to end the command with, having said why in the command's report.

// The software folder, where release archives are kept.
int needSoftwareFolder(UnitReport& report, QString& softwareFolder);

// The data folder and the folder kept for the instrument's address below it; an address that
// names no folder there is a usage error.
int needDeviceFolders(const Invocation& call, QString& dataFolder, QString& deviceDir);

} // namespace zo::cli
