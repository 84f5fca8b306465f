#pragma once

#include <QString>
#include <QStringList>

namespace zo {

// The private temporary folder: the platform's temporary folder, "CorvaneFtp" and the calling
// thread's number, ending with a separator. Only builds the path.
QString MakeTempDir();

// Deletes every file directly in the folder, then the folder; failures are ignored.
void ClearLocalDir(const QString& dir);

// The release archives of the software folder, by name.
QStringList releaseNames(const QString& softwareFolder);

} // namespace zo
