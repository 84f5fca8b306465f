#pragma once

#include <QString>
#include <QStringList>

namespace zo {

// The release archives of the software folder, by name.
QStringList releaseNames(const QString& softwareFolder);

} // namespace zo
