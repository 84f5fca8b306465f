#include "core/releases/StagedInstall.h"

#include "core/releases/ReleaseTexts.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>

namespace zo {
namespace {

using At = StagedFile::At;

// how often the folder is looked at while an install is settled: a few rounds of steps, each
// looked at again
constexpr int kSettleRounds = 4;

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

StagedInstall::StagedInstall(DeviceBatches& batches, QString localDir, QList<StagedFile> files,
                             SwapPhase phase, std::function<bool(SwapPhase)> recordPhase)
    : m_batches(batches), m_localDir(std::move(localDir)), m_files(std::move(files)),
      m_phase(phase), m_recordPhase(std::move(recordPhase))
{}

bool StagedInstall::enter(SwapPhase phase)
{
    if (m_phase == phase)
        return true;
    if (m_recordPhase && !m_recordPhase(phase))
        return false;
    m_phase = phase;
    return true;
}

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
            firstFailed = texts::kUploadFailed.arg(setupPath(m_files[index].name));
    }
    if (firstFailed.isEmpty() && result.stop == BatchEnd::Done)
        firstFailed = checkSizes();
    if (firstFailed.isEmpty() && !m_batches.command().cancelled() &&
        !m_batches.command().unreachable())
        return true;
    takeProblemOf(result, firstFailed);
    return false;
}

QString StagedInstall::checkSizes()
{
    // a server may answer "complete" for a file it cut short: one listing shows every size
    QStringList names;
    QList<qint64> sizes;
    const BatchResult listed =
        m_batches.ListRemoteFiles(kSetupFolder + QLatin1Char('*'), names, false, &sizes);
    if (!listed.succeeded())
        return texts::kSetupNotListed;
    QString firstShort;
    for (StagedFile& file : m_files) {
        const qsizetype at = names.indexOf(file.newName);
        const qint64 sent = QFileInfo(m_localDir + file.name).size();
        const qint64 held = at < 0 ? 0 : sizes.value(at, -1);
        if (held < 0 || held == sent)
            continue;
        file.newCopy = at < 0 ? At::Nowhere : At::NewName;
        if (firstShort.isEmpty())
            firstShort = texts::kUploadShort.arg(setupPath(file.name)).arg(held).arg(sent);
    }
    return firstShort;
}

bool StagedInstall::swap()
{
    if (!enter(SwapPhase::Swap)) {
        m_problem = texts::kJournalNotWritten;
        return false;
    }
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
            if (firstFailed.isEmpty()) {
                firstFailed = texts::kRenameFailed.arg(setupPath(done.name), done.newName);
                m_failedRename = done;
            }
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

StepPlan StagedInstall::finishPlan() const
{
    StepPlan plan;
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        if (m_files[index].oldCopy == At::BackupName)
            plan.add(index, Role::DropOld,
                     {FolderStep::Delete, m_files[index].backupName, QString(), false});
    }
    return plan;
}

StepPlan StagedInstall::rollBackPlan() const
{
    StepPlan plan;
    QSet<qsizetype> takenBack;
    // the swapped files go back in the reverse order, each new copy out of the old one's way;
    // a file whose old copy is gone keeps its new one
    for (qsizetype index = m_files.size() - 1; index >= 0; --index) {
        const StagedFile& file = m_files[index];
        const bool oldLost = !file.oldName.isEmpty() && file.oldCopy == At::Nowhere;
        if (file.newCopy == At::FinalName && !oldLost) {
            plan.add(index, Role::TakeBack, {FolderStep::Rename, file.name, file.newName, false});
            takenBack.insert(index);
        }
        if (file.oldCopy == At::BackupName)
            plan.add(index, Role::PutBack,
                     {FolderStep::Rename, file.backupName, file.oldName, false});
    }
    for (qsizetype index = 0; index < m_files.size(); ++index) {
        const StagedFile& file = m_files[index];
        const bool oldLost = !file.oldName.isEmpty() && file.oldCopy == At::Nowhere;
        if (oldLost && file.newCopy == At::NewName)
            plan.add(index, Role::NameIn, {FolderStep::Rename, file.newName, file.name, false});
        else if (file.newCopy == At::NewName || file.newCopy == At::Unknown ||
                 takenBack.contains(index))
            plan.add(index, Role::DropNew, {FolderStep::Delete, file.newName, QString(), false});
    }
    return plan;
}

void StagedInstall::removeBackups()
{
    StepPlan plan = finishPlan();
    if (plan.steps.isEmpty() || !enter(SwapPhase::Finish))
        return;
    if (const std::optional<QStringList> listed = runAndList(plan)) {
        const QSet<QString> names(listed->begin(), listed->end());
        for (StagedFile& file : m_files)
            placeFromListing(file, names, m_phase);
    }
}

void StagedInstall::settle()
{
    // the first look comes before any step: after a doubt, what was done is not known
    StepPlan plan;
    for (int round = 0; round < kSettleRounds; ++round) {
        const std::optional<QStringList> listed = runAndList(plan);
        if (!listed)
            return;
        const QSet<QString> names(listed->begin(), listed->end());
        for (StagedFile& file : m_files)
            placeFromListing(file, names, m_phase);
        if (round == 0)
            noteRenameCarriedOut(names);
        const bool forward = std::all_of(m_files.begin(), m_files.end(), [](const StagedFile& f) {
            return f.newCopy == At::FinalName;
        });
        plan = forward ? finishPlan() : rollBackPlan();
        const bool deletes =
            std::any_of(plan.steps.begin(), plan.steps.end(),
                        [](const FolderStep& step) { return step.kind == FolderStep::Delete; });
        // a later run must know which copies were meant to go, before any does; before the
        // swap began, only temporaries can go, and the journal says so already
        const bool recorded = !deletes ||
                              enter(forward ? SwapPhase::Finish : SwapPhase::RollBack) ||
                              (!forward && m_phase == SwapPhase::Upload);
        if (!recorded) {
            StepPlan renames;
            for (qsizetype step = 0; step < plan.steps.size(); ++step) {
                if (plan.steps[step].kind == FolderStep::Rename)
                    renames.add(plan.roles[step].first, plan.roles[step].second, plan.steps[step]);
            }
            plan = renames;
        }
        if (plan.steps.isEmpty())
            return;
    }
}

void StagedInstall::noteRenameCarriedOut(const QSet<QString>& listed)
{
    if (!m_failedRename || listed.contains(m_failedRename->name) ||
        !listed.contains(m_failedRename->newName))
        return;
    m_problem =
        texts::kRenameUnconfirmed.arg(setupPath(m_failedRename->name), m_failedRename->newName);
}

std::optional<QStringList> StagedInstall::runAndList(StepPlan& plan)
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
        case Role::NameIn:
            file.newCopy = At::FinalName;
            break;
        case Role::DropNew:
            file.newCopy = At::Nowhere;
            break;
        case Role::DropOld:
            file.oldCopy = At::Nowhere;
            break;
        case Role::MoveAside:
            break;
        }
    }
    m_listedAfterwards = listed.has_value();
    return listed;
}

void placeFromListing(StagedFile& file, const QSet<QString>& listed, SwapPhase phase)
{
    const bool named = listed.contains(file.name);
    const bool fresh = listed.contains(file.newName);
    const bool aside = !file.backupName.isEmpty() && listed.contains(file.backupName);
    const auto newAt = [&] {
        return named ? At::FinalName : fresh ? At::NewName : At::Nowhere;
    };
    if (file.oldName.isEmpty()) {
        file.oldCopy = At::Nowhere;
        file.newCopy = newAt();
    } else if (file.oldName != file.name) {
        // the old copy under its own spelling: the names tell the copies apart
        file.oldCopy = listed.contains(file.oldName) ? At::FinalName
                       : aside                       ? At::BackupName
                                                     : At::Nowhere;
        file.newCopy = newAt();
    } else if (aside) {
        file.oldCopy = At::BackupName;
        file.newCopy = newAt();
    } else if (fresh) {
        file.oldCopy = named ? At::FinalName : At::Nowhere;
        file.newCopy = At::NewName;
    } else if (named && phase == SwapPhase::Finish) {
        // only while finishing may the old copy have gone: the name holds the new one
        file.oldCopy = At::Nowhere;
        file.newCopy = At::FinalName;
    } else {
        file.oldCopy = named ? At::FinalName : At::Nowhere;
        file.newCopy = At::Nowhere;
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

QStringList StagedInstall::missing() const
{
    QStringList names;
    for (const StagedFile& file : m_files) {
        if (!file.oldName.isEmpty() && file.oldCopy == At::Nowhere && file.newCopy == At::Nowhere)
            names << file.oldName;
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
    if (const QStringList gone = missing(); !gone.isEmpty())
        parts << texts::kFilesMissing.arg(gone.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral("; "));
}

} // namespace zo
