#include "core/releases/ReleaseFolder.h"

#include "core/files/LocalFiles.h"
#include "core/files/LocalPaths.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/ProductNames.h"

#include <QDir>
#include <QFile>

namespace zo {

QString MakeTempDir()
{
    return withTrailingSeparator(temporaryFolder()) + kWorkFolderPrefix +
           QString::number(currentThreadNumber()) + localSeparator();
}

void ClearLocalDir(const QString& dir)
{
    QStringList names;
    ListLocalFiles(dir + QStringLiteral("*.*"), names);
    for (const QString& name : names)
        QFile::remove(dir + name);
    QDir().rmdir(dir);
}

QStringList releaseNames(const QString& softwareFolder)
{
    return localFilesMatching(softwareFolder + texts::kReleasePattern);
}

} // namespace zo
