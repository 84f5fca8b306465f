#include "core/files/WorkFolder.h"

#include "core/files/LocalPaths.h"
#include "core/window/ProductNames.h"

#include <QDir>

namespace zo {
namespace {

QString folderTemplate()
{
    return QDir(QDir::tempPath()).filePath(kWorkFolderPrefix + QStringLiteral("-XXXXXX"));
}

} // namespace

WorkFolder::WorkFolder() : m_folder(folderTemplate()) {}

QString WorkFolder::path() const
{
    return isValid() ? withTrailingSeparator(QDir::toNativeSeparators(m_folder.path())) : QString();
}

QString WorkFolder::problem() const
{
    if (isValid())
        return {};
    return QStringLiteral("No private work folder could be made in %1: %2")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), m_folder.errorString());
}

} // namespace zo
