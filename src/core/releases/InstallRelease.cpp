#include "core/releases/InstallRelease.h"

#include "core/files/LocalFiles.h"
#include "core/files/TZipBuilder.h"
#include "core/files/WorkFolder.h"
#include "core/listing/NameOrder.h"
#include "core/releases/ReleaseTexts.h"
#include "core/releases/StagedInstall.h"
#include "core/releases/UnitLock.h"
#include "core/window/TExeInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

namespace zo {
namespace {

const QString kSetupPattern = kSetupFolder + QLatin1Char('*');

InstallJournal newJournal(const QString& release, QList<StagedFile> files)
{
    InstallJournal journal;
    journal.release = release;
    journal.computer = QSysInfo::machineHostName();
    journal.program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                      QLatin1Char(' ') + TExeInfo().FileVersion();
    journal.owner = QUuid::createUuid().toString(QUuid::WithoutBraces);
    journal.began = QDateTime::currentDateTimeUtc();
    journal.files = std::move(files);
    return journal;
}

// Who holds the instrument, as far as its journal tells.
QString holderText(const UnitLock::Holder& holder)
{
    return holder.journal ? texts::kHeldByAnother.arg(journalOrigin(*holder.journal))
                          : holder.problem;
}

// Whether the instrument is whole: every file under its name, the old copy or the new, as a
// listing showed or every reply confirmed; leftovers under our names may remain.
bool isWhole(const StagedInstall& staged)
{
    return staged.state() != InstallState::Mixed && staged.temporaries(true).isEmpty();
}

// Puts right what an install that was cut off left, from its journal and the folder's listing,
// and removes its lock. The line says what was done; false when the instrument is not whole.
bool repairFromJournal(DeviceBatches& batches, UnitLock& unitLock, const UnitLock::Holder& holder,
                       QString& line)
{
    if (!holder.journal || holder.journal->files.isEmpty()) {
        // nothing was done under a lock whose journal names no file
        if (unitLock.release())
            return true;
        line = texts::kLockNotTaken.arg(texts::kLockUnknown);
        return false;
    }
    InstallJournal journal = *holder.journal;
    StagedInstall staged(batches, QString(), journal.files, journal.phase, [&](SwapPhase phase) {
        journal.phase = phase;
        return unitLock.write(journal);
    });
    staged.settle();
    const QString origin = journalOrigin(journal);
    if (!staged.listedAfterwards() || !isWhole(staged)) {
        line = texts::kNotRepaired.arg(origin, staged.listedAfterwards() ? staged.mixedDescription()
                                                                         : texts::kUnitUnreachable);
        return false;
    }
    const QString holds = staged.state() == InstallState::Installed
                              ? texts::kRepairedToNew.arg(journal.release)
                              : texts::kRepairedToOld;
    line = texts::kRepaired.arg(origin, holds);
    if (!unitLock.release()) {
        line += texts::kLockKept;
        return false;
    }
    return true;
}

class Install
{
public:
    Install(DeviceBatches& batches, TZipBuilder& zip, const InstallRequest& request,
            const InstallSteps& steps)
        : m_batches(batches), m_zip(zip), m_request(request), m_steps(steps)
    {}

    InstallOutcome run();

private:
    bool cancelled() const { return m_batches.command().cancelled(); }
    // How an install that did not happen ended: what stopped the command, or a failure.
    BatchEnd notInstalledEnd() const
    {
        return strongerEnd(BatchEnd::Failed, m_batches.command().stop());
    }
    // Extracts the archive into the work folder; the names of its files, or a problem.
    bool extract(const WorkFolder& work, QStringList& names, QString& problem);
    InstallOutcome install(UnitLock& unitLock, const WorkFolder& work, const QStringList& names);
    InstallOutcome unchanged(const QString& problem, const StagedInstall* staged = nullptr) const;
    InstallOutcome ended(const StagedInstall& staged) const;
    // Takes the lock, repairing first what an install that was cut off left; an outcome when
    // the install cannot go on.
    std::optional<InstallOutcome> lock(UnitLock& lock, QString& repairLine);
    InstallOutcome heldByOther(const QString& why) const;
    // Lets go of the lock where the instrument is whole, and says so where it keeps it.
    InstallOutcome letGo(UnitLock& lock, const StagedInstall& staged, InstallOutcome outcome) const;

    DeviceBatches& m_batches;
    TZipBuilder& m_zip;
    const InstallRequest& m_request;
    const InstallSteps& m_steps;
};

InstallOutcome Install::run()
{
    WorkFolder work;
    if (!work.isValid())
        return unchanged(work.problem());
    QStringList names;
    QString problem;
    if (!extract(work, names, problem))
        return unchanged(problem);

    UnitLock unitLock(m_batches);
    QString repairLine;
    if (std::optional<InstallOutcome> refused = lock(unitLock, repairLine)) {
        refused->repair = repairLine;
        return *refused;
    }
    InstallOutcome outcome = install(unitLock, work, names);
    outcome.repair = repairLine;
    return outcome;
}

InstallOutcome Install::install(UnitLock& unitLock, const WorkFolder& work,
                                const QStringList& names)
{
    // what setup holds already: the files to move aside, the names not to take
    QStringList unitNames;
    const BatchResult listed = m_batches.ListRemoteFiles(kSetupPattern, unitNames, false);
    if (!listed.succeeded() || cancelled()) {
        unitLock.release();
        return unchanged(listed.end() == BatchEnd::Unreachable ? texts::kUnitUnreachable
                         : cancelled()                         ? texts::kInstallCancelled
                                                               : texts::kSetupNotListed);
    }

    InstallJournal journal = unitLock.journal().value_or(newJournal(m_request.archiveName, {}));
    journal.files = planStagedFiles(names, unitNames);
    if (!unitLock.write(journal)) {
        unitLock.release();
        return unchanged(texts::kJournalNotWritten);
    }
    StagedInstall staged(m_batches, work.path(), journal.files, SwapPhase::Upload,
                         [&](SwapPhase phase) {
                             journal.phase = phase;
                             return unitLock.write(journal);
                         });
    const bool uploaded = staged.upload();
    if (uploaded && cancelled())
        staged.noteCancelled();
    if (!uploaded || cancelled()) {
        staged.settle();
        return letGo(unitLock, staged, ended(staged));
    }
    if (!staged.swap()) {
        staged.settle();
        return letGo(unitLock, staged, ended(staged));
    }
    if (m_steps.afterUpload)
        m_steps.afterUpload();
    staged.removeBackups();
    return letGo(unitLock, staged, ended(staged));
}

std::optional<InstallOutcome> Install::lock(UnitLock& unitLock, QString& repairLine)
{
    UnitLock::Holder holder = unitLock.take();
    if (holder.state == UnitLock::State::Abandoned) {
        if (!repairFromJournal(m_batches, unitLock, holder, repairLine))
            return unchanged(repairLine);
        holder = unitLock.take();
    }
    switch (holder.state) {
    case UnitLock::State::Taken:
        // at once, so that another installer meets a journal that names this one
        if (unitLock.write(newJournal(m_request.archiveName, {})))
            return std::nullopt;
        unitLock.release();
        return unchanged(texts::kJournalNotWritten);
    case UnitLock::State::HeldByOther:
        // what the instrument holds is the other install's business: only this one is told
        return heldByOther(holderText(holder));
    case UnitLock::State::Unreachable: {
        InstallOutcome outcome = unchanged(texts::kUnitUnreachable);
        outcome.end = BatchEnd::Unreachable;
        return outcome;
    }
    case UnitLock::State::Abandoned:
        if (!holder.journal)
            return heldByOther(texts::kHeldWithoutJournal);
        return unchanged(texts::kLockUnknown);
    case UnitLock::State::Free:
    case UnitLock::State::Unknown:
        break;
    }
    return unchanged(holder.problem);
}

InstallOutcome Install::heldByOther(const QString& why) const
{
    InstallOutcome outcome;
    outcome.end = BatchEnd::Refused;
    outcome.line = texts::kNothingInstalled.arg(why);
    return outcome;
}

InstallOutcome Install::letGo(UnitLock& unitLock, const StagedInstall& staged,
                              InstallOutcome outcome) const
{
    if (isWhole(staged) && unitLock.release())
        return outcome;
    // the next install, from any PC, finds the journal and finishes what this one could not
    unitLock.leaveBehind();
    outcome.line += texts::kLockKept;
    return outcome;
}

bool Install::extract(const WorkFolder& work, QStringList& names, QString& problem)
{
    m_zip.FileName = m_request.archivePath;
    m_zip.ExtrBaseDir = work.path();
    if (m_steps.beforeExtract)
        m_steps.beforeExtract();
    m_zip.Extract();
    if (m_steps.afterExtract)
        m_steps.afterExtract();
    // part of an archive is no release: the zip component has told what went wrong
    if (m_zip.extractFailed()) {
        problem = texts::kArchiveNotExtracted.arg(m_request.archiveName);
        return false;
    }
    if (cancelled()) {
        problem = texts::kInstallCancelled;
        return false;
    }
    // in the instrument's own order, so every run of a release goes the same way
    names = localFilesMatching(work.path() + QLatin1Char('*'));
    sortNames(names);
    if (names.isEmpty()) {
        problem = texts::kArchiveEmpty.arg(m_request.archiveName);
        return false;
    }
    return true;
}

InstallOutcome Install::unchanged(const QString& problem, const StagedInstall* staged) const
{
    InstallOutcome outcome;
    outcome.end = notInstalledEnd();
    outcome.line = texts::kKeepsPreviousSoftware.arg(problem);
    if (staged) {
        if (const QStringList left = staged->temporaries(false); !left.isEmpty())
            outcome.line += texts::kLeftBehind.arg(left.join(QStringLiteral(", ")));
        if (const QStringList maybe = staged->temporaries(true); !maybe.isEmpty())
            outcome.line += texts::kMayRemain.arg(maybe.join(QStringLiteral(", ")));
    }
    return outcome;
}

InstallOutcome Install::ended(const StagedInstall& staged) const
{
    InstallOutcome outcome;
    switch (staged.state()) {
    case InstallState::Installed:
        outcome.end = BatchEnd::Done;
        outcome.line = texts::kInstalledOn.arg(m_request.archiveName, m_request.address);
        if (const QStringList left = staged.backups(); !left.isEmpty())
            outcome.line += texts::kOldCopiesRemain.arg(left.join(QStringLiteral(", ")));
        return outcome;
    case InstallState::Unchanged:
        outcome = unchanged(staged.problem(), &staged);
        break;
    case InstallState::Mixed:
        outcome.line =
            texts::kNotPutBack.arg(m_request.address, staged.problem(), staged.mixedDescription());
        break;
    }
    outcome.end = notInstalledEnd();
    return outcome;
}

} // namespace

InstallOutcome installRelease(DeviceBatches& batches, TZipBuilder& zip,
                              const InstallRequest& request, const InstallSteps& steps)
{
    const CommandGuard command(batches.command());
    batches.command().pinAddress(request.address);
    return Install(batches, zip, request, steps).run();
}

InstallOutcome repairInstall(DeviceBatches& batches, const QString& address)
{
    const CommandGuard command(batches.command());
    batches.command().pinAddress(address);
    UnitLock unitLock(batches);
    const UnitLock::Holder holder = unitLock.inspect();
    InstallOutcome outcome;
    switch (holder.state) {
    case UnitLock::State::Free:
        outcome.end = BatchEnd::Done;
        outcome.line = texts::kNothingToRepair.arg(address);
        break;
    case UnitLock::State::Abandoned:
        outcome.end = repairFromJournal(batches, unitLock, holder, outcome.line)
                          ? BatchEnd::Done
                          : strongerEnd(BatchEnd::Failed, batches.command().stop());
        if (outcome.installed() && outcome.line.isEmpty())
            outcome.line = texts::kRemovedEmptyLock;
        break;
    case UnitLock::State::HeldByOther:
        outcome.end = BatchEnd::Refused;
        outcome.line = holderText(holder);
        break;
    case UnitLock::State::Unreachable:
        outcome.end = BatchEnd::Unreachable;
        outcome.line = texts::kUnitUnreachable;
        break;
    case UnitLock::State::Taken:
    case UnitLock::State::Unknown:
        outcome.line = holder.problem;
        break;
    }
    return outcome;
}

} // namespace zo
