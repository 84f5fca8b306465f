#include "core/files/WorkFolder.h"

#include "core/files/LocalPaths.h"
#include "core/window/ProductNames.h"

#include <QDir>
#include <QFileInfo>

namespace zo {
namespace {

// The platform's temporary folder, empty when it names no folder that exists: Qt then gives an
// empty path, and a folder made from it would land wherever the program was started.
QString existingTemporaryFolder()
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute() || !QFileInfo(folder).isDir())
        return {};
    return folder;
}

// The temporary folder as the user configured it, for a message (Windows names it with TMP or
// TEMP, and Qt gives that path as it stands).
QString configuredTemporaryFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    const QString configured = qEnvironmentVariable("TMPDIR");
    return configured.isEmpty() ? QDir::tempPath() : configured;
#endif
}

} // namespace

WorkFolder::WorkFolder()
{
    const QString base = existingTemporaryFolder();
    if (base.isEmpty())
        return;
    m_folder.emplace(QDir(base).filePath(kWorkFolderPrefix + QStringLiteral("-XXXXXX")));
}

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
    const QString reason =
        m_folder ? m_folder->errorString() : QStringLiteral("that folder does not exist");
    return QStringLiteral("No private work folder could be made in %1: %2")
        .arg(QDir::toNativeSeparators(configuredTemporaryFolder()), reason);
}

} // namespace zo
