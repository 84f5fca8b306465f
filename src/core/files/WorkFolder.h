#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zo {

// A private folder for one operation's files (a manifest, an extracted release): a new folder
// below the platform's temporary folder with a name nobody can guess, readable by its owner
// only, removed with everything in it when the object goes.
class WorkFolder
{
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const;
    // The folder in native form, ending with a separator; empty when it could not be made.
    QString path() const;
    // Why no folder could be made, as the user reads it; empty when it was made.
    QString problem() const;

private:
    // none when the platform names no temporary folder that exists
    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace zo
