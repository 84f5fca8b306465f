#include "core/files/NewFolders.h"

#include <QDir>
#include <QFileInfo>

namespace zo {

NewFolders::NewFolders(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // each step goes one folder up, so this ends at the root at the latest
    while (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        m_missing << path;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
}

void NewFolders::removeEmpty() const
{
    for (const QString& path : m_missing) {
        const QFileInfo folder(path);
        // rmdir removes only an empty folder, and a link made in the meantime is left alone
        if (folder.isSymLink() || !folder.isDir() || !QDir().rmdir(path))
            return;
    }
}

} // namespace zo
