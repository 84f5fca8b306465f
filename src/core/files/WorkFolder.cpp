#include "core/files/WorkFolder.h"

#include "core/files/LocalPaths.h"
#include "core/window/ProductNames.h"

#include <QDir>

namespace zo {
namespace {

// The platform's temporary folder; empty when the environment names one that does not exist
// (Qt then gives an empty path, and a folder made from it would land wherever the program
// happens to run).
QString usableTemporaryFolder()
{
    const QString folder = QDir::tempPath();
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) ? folder : QString();
}

} // namespace

WorkFolder::WorkFolder()
{
    const QString temporary = usableTemporaryFolder();
    if (!temporary.isEmpty())
        m_folder = std::make_unique<QTemporaryDir>(
            QDir(temporary).filePath(kWorkFolderPrefix + QStringLiteral("-XXXXXX")));
}

WorkFolder::~WorkFolder() = default;

bool WorkFolder::isValid() const
{
    return m_folder && m_folder->isValid();
}

QString WorkFolder::path() const
{
    return isValid() ? withTrailingSeparator(QDir::toNativeSeparators(m_folder->path()))
                     : QString();
}

QString WorkFolder::problem() const
{
    if (isValid())
        return {};
    if (!m_folder)
        return QStringLiteral("No private work folder could be made in %1: that folder does not "
                              "exist")
            .arg(QDir::toNativeSeparators(qEnvironmentVariable("TMPDIR")));
    return QStringLiteral("No private work folder could be made in %1: %2")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), m_folder->errorString());
}

} // namespace zo
