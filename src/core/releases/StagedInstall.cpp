#include "core/releases/StagedInstall.h"

#include "core/releases/ReleaseTexts.h"

#include <QSet>
#include <optional>

namespace zo {
namespace {

using At = StagedFile::At;

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// The first of base + suffix, base + suffix + "2", ... that nothing uses yet; it is then used.
QString freeName(const QString& base, const QString& suffix, QSet<QString>& taken)
{
    for (int number = 1;; ++number) {
        const QString candidate =
            base + suffix + (number == 1 ? QString() : QString::number(number));
        if (!taken.contains(folded(candidate))) {
            taken.insert(folded(candidate));
            return candidate;
        }
    }
}

// The instrument's file a release file replaces: the same name, or else the same in another
// letter case; each of the instrument's files is replaced once at most.
QString replacedFile(const QString& name, const QStringList& unitNames, QSet<QString>& replaced)
{
    QString found;
    for (const QString& unitName : unitNames) {
        if (replaced.contains(unitName) || folded(unitName) != folded(name))
            continue;
        if (unitName == name || found.isEmpty())
            found = unitName;
    }
    if (!found.isEmpty())
        replaced.insert(found);
    return found;
}

QStringList setupPaths(const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << setupPath(name);
    return paths;
}

} // namespace

QString setupPath(const QString& name)
{
    return kSetupFolder.mid(1) + name;
}

QList<StagedFile> planStagedFiles(const QStringList& releaseNames, const QStringList& unitNames)
{
    QSet<QString> taken;
    for (const QString& name : unitNames + releaseNames)
        taken.insert(folded(name));
    QSet<QString> replaced;
    QList<StagedFile> files;
    for (const QString& name : releaseNames) {
        StagedFile file;
        file.name = name;
        file.newName = freeName(name, kNewCopySuffix, taken);
        file.oldName = replacedFile(name, unitNames, replaced);
        if (!file.oldName.isEmpty()) {
            file.backupName = freeName(file.oldName, kOldCopySuffix, taken);
            file.oldCopy = At::FinalName;
        }
        files << file;
    }
    return files;
}

// Steps on the instrument, each with the file it is for and what it does for that file.
struct StepPlan
{
    enum class Role
    {
        MoveAside, // old name to backup name
        NameIn,    // temporary name to the file's name
        TakeBack,  // the file's name back to the temporary name
        PutBack,   // backup name to old name
        DropNew,   // delete the temporary name
        DropOld,   // delete the backup name
    };

    QList<FolderStep> steps;
    QList<QPair<qsizetype, Role>> roles;

    void add(qsizetype file, Role role, FolderStep step)
    {
        steps << step;
        roles << qMakePair(file, role);
    }
};

using Role = StepPlan::Role;

StagedInstall::StagedInstall(DeviceBatches& batches, QString localDir, QList<StagedFile> files)
    : m_batches(batches), m_localDir(std::move(localDir)), m_files(std::move(files))
{}

void StagedInstall::takeProblemOf(const BatchResult& result, const QString& failedStep)
{
    if (result.end() == BatchEnd::Cancelled || m_batches.command().cancelled())
        m_problem = texts::kInstallCancelled;
    else if (result.end() == BatchEnd::Unreachable || m_batches.command().unreachable())
        m_problem = texts::kUnitUnreachable;
    else
        m_problem = failedStep;
}

void StagedInstall::noteCancelled()
{
    m_problem = texts::kInstallCancelled;
}

bool StagedInstall::upload()
{
    QStringList names;
    QStringList newNames;
    for (const StagedFile& file : std::as_const(m_files)) {
        names << file.name;
        newNames << file.newName;
    }
    QList<bool> arrived;
    const BatchResult result =
        m_batches.UploadFilesAs(m_localDir, kSetupUploadPrefix, names, newNames, arrived);
    QString firstFailed;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        // one that did not arrive whole may have arrived in part
        m_files[index].newCopy = arrived.value(index) ? At::NewName : At::Unknown;
        if (!arrived.value(index) && firstFailed.isEmpty())
            firstFailed = m_files[index].name;
    }
    if (firstFailed.isEmpty() && result.stop == BatchEnd::Done)
        return true;
    takeProblemOf(result, texts::kUploadFailed.arg(setupPath(firstFailed)));
    return false;
}

bool StagedInstall::swap()
{
    // the old file goes aside before the new copy takes its name, so no rename is ever onto an
    // existing file, and a failure leaves every old file where it can be put back
    StepPlan plan;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        const StagedFile& file = m_files[index];
        if (file.oldCopy == At::FinalName)
            plan.add(index, Role::MoveAside,
                     {FolderStep::Rename, file.oldName, file.backupName, false});
        plan.add(index, Role::NameIn, {FolderStep::Rename, file.newName, file.name, false});
    }
    const BatchResult result = m_batches.RenameRemoteFiles(kSetupFolder, plan.steps);
    QString firstFailed;
    for (qsizetype step = 0; step < plan.steps.size(); ++step) {
        const FolderStep& done = plan.steps[step];
        StagedFile& file = m_files[plan.roles[step].first];
        if (!done.done) {
            if (firstFailed.isEmpty())
                firstFailed = texts::kRenameFailed.arg(setupPath(done.name), done.newName);
            continue;
        }
        if (plan.roles[step].second == Role::MoveAside)
            file.oldCopy = At::BackupName;
        else
            file.newCopy = At::FinalName;
    }
    if (state() == InstallState::Installed)
        return true;
    takeProblemOf(result, firstFailed);
    return false;
}

void StagedInstall::removeBackups()
{
    StepPlan plan;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        if (m_files[index].oldCopy == At::BackupName)
            plan.add(index, Role::DropOld,
                     {FolderStep::Delete, m_files[index].backupName, QString(), false});
    }
    if (!plan.steps.isEmpty())
        cleanUp(plan);
}

void StagedInstall::rollBack()
{
    StepPlan plan;
    // the swapped files go back in the reverse order, each new copy out of the old one's way
    for (qsizetype index = m_files.size() - 1; index >= 0; --index) {
        const StagedFile& file = m_files[index];
        if (file.newCopy == At::FinalName)
            plan.add(index, Role::TakeBack, {FolderStep::Rename, file.name, file.newName, false});
        if (file.oldCopy == At::BackupName)
            plan.add(index, Role::PutBack,
                     {FolderStep::Rename, file.backupName, file.oldName, false});
    }
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        if (m_files[index].newCopy != At::Nowhere)
            plan.add(index, Role::DropNew,
                     {FolderStep::Delete, m_files[index].newName, QString(), false});
    }
    if (!plan.steps.isEmpty())
        cleanUp(plan);
}

void StagedInstall::cleanUp(StepPlan& plan)
{
    std::optional<QStringList> listed;
    m_batches.CleanUpRemoteFolder(kSetupFolder, plan.steps, &listed);
    for (qsizetype step = 0; step < plan.steps.size(); ++step) {
        if (!plan.steps[step].done)
            continue;
        StagedFile& file = m_files[plan.roles[step].first];
        switch (plan.roles[step].second) {
        case Role::TakeBack:
            file.newCopy = At::NewName;
            break;
        case Role::PutBack:
            // a server that renames onto an existing file has put the old copy over the new
            if (file.newCopy == At::FinalName && file.oldName == file.name)
                file.newCopy = At::Nowhere;
            file.oldCopy = At::FinalName;
            break;
        case Role::DropNew:
            file.newCopy = At::Nowhere;
            break;
        case Role::DropOld:
            file.oldCopy = At::Nowhere;
            break;
        case Role::MoveAside:
        case Role::NameIn:
            break;
        }
    }
    m_listedAfterwards = listed.has_value();
    if (listed)
        applyListing(*listed);
}

void StagedInstall::applyListing(const QStringList& listed)
{
    // the folder as it is now settles what a refused or broken-off step left
    for (StagedFile& file : m_files) {
        if (file.newCopy == At::NewName || file.newCopy == At::Unknown)
            file.newCopy = listed.contains(file.newName) ? At::NewName : At::Nowhere;
        if (file.oldCopy == At::BackupName && !listed.contains(file.backupName))
            file.oldCopy = listed.contains(file.oldName) ? At::FinalName : At::Nowhere;
        if (file.newCopy != At::FinalName && file.oldCopy != At::FinalName &&
            listed.contains(file.name))
            file.newCopy = At::FinalName;
    }
}

InstallState StagedInstall::state() const
{
    bool installed = true;
    bool unchanged = true;
    for (const StagedFile& file : m_files) {
        installed = installed && file.newCopy == At::FinalName;
        const bool oldAsItWas =
            file.oldName.isEmpty() ? file.oldCopy == At::Nowhere : file.oldCopy == At::FinalName;
        unchanged = unchanged && oldAsItWas && file.newCopy != At::FinalName;
    }
    if (installed)
        return InstallState::Installed;
    return unchanged ? InstallState::Unchanged : InstallState::Mixed;
}

QStringList StagedInstall::temporaries(bool uncertain) const
{
    QStringList names;
    for (const StagedFile& file : m_files) {
        if (file.newCopy == (uncertain ? At::Unknown : At::NewName))
            names << file.newName;
    }
    return setupPaths(names);
}

QStringList StagedInstall::backups() const
{
    QStringList names;
    for (const StagedFile& file : m_files) {
        if (file.oldCopy == At::BackupName)
            names << file.backupName;
    }
    return setupPaths(names);
}

QString StagedInstall::mixedDescription() const
{
    QStringList fresh;
    QStringList aside;
    for (const StagedFile& file : m_files) {
        if (file.newCopy == At::FinalName)
            fresh << setupPath(file.name);
        if (file.oldCopy == At::BackupName)
            aside << texts::kWaitsAs.arg(setupPath(file.oldName), setupPath(file.backupName));
    }
    QStringList parts;
    if (!fresh.isEmpty())
        parts << texts::kNewReleaseFiles.arg(fresh.join(QStringLiteral(", ")));
    if (!aside.isEmpty())
        parts << texts::kPreviousFilesAside.arg(aside.join(QStringLiteral(", ")));
    if (const QStringList temporary = temporaries(false) + temporaries(true); !temporary.isEmpty())
        parts << texts::kNewCopiesAside.arg(temporary.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral("; "));
}

} // namespace zo
