#pragma once

#include <QString>

namespace zo::cli {

// The folders below Documents that the window keeps too. Each returns the exit status to go on
// with (0) or to end the command with, having said why on stderr.

// The software folder, where release archives are kept.
int needSoftwareFolder(QString& softwareFolder);

// The data folder and the folder kept for the instrument's address below it; an address that
// names no folder there is a usage error.
int needDeviceFolders(const QString& host, QString& dataFolder, QString& deviceDir);

} // namespace zo::cli
