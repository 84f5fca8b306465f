/*
 * Lists the release archives kept in a software folder by matching the release name pattern.
 */
#include "core/releases/ReleaseFolder.h"

#include "core/files/LocalFiles.h"
#include "core/releases/ReleaseTexts.h"

namespace zo {

QStringList releaseNames(const QString& softwareFolder)
{
    return localFilesMatching(softwareFolder + texts::kReleasePattern);
}

} // namespace zo
