#pragma once

#include <QString>
#include <QStringList>

namespace zo {

// The folders of a path that do not exist yet when a command begins, so that those it made and
// left empty can be removed when it ends: the folder kept for an instrument's address is there
// only once a file is stored in it, not for every address ever tried.
class NewFolders
{
public:
    explicit NewFolders(const QString& folder);

    // Removes the recorded folders that are empty now, deepest first, stopping at the first
    // one that holds something. A folder that was there before is never touched.
    void removeEmpty() const;

    // The recorded folders, deepest first.
    QStringList missing() const { return m_missing; }

private:
    QStringList m_missing;
};

} // namespace zo
