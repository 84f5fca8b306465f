#pragma once

#include "core/device/DeviceBatches.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zo {

// The instrument's folder a release is installed into, and how its files are named meanwhile.
inline const QString kSetupUploadPrefix = QStringLiteral("\\setup\\");
inline const QString kSetupFolder = QStringLiteral("/setup/");
inline const QString kNewCopySuffix = QStringLiteral(".zo-new");
inline const QString kOldCopySuffix = QStringLiteral(".zo-old");

// One file of a release on its way into the setup folder, and where its copies are, as the
// instrument has confirmed.
struct StagedFile
{
    enum class At
    {
        Nowhere,   // not (or no longer) on the instrument
        NewName,   // under its temporary name
        FinalName, // under the name it has in setup
        BackupName,
        Unknown, // an upload or a step that broke off: it may be under its temporary name
    };

    QString name;       // the release's file, as it is named in setup at the end
    QString newName;    // where the new copy arrives first
    QString oldName;    // the instrument's file it replaces, as listed; empty when there is none
    QString backupName; // where that old file waits during the swap

    At newCopy = At::Nowhere;
    At oldCopy = At::Nowhere; // FinalName from the start when the instrument has the file
};

// Where an install stands, as its journal on the instrument records it before each kind of step:
// files arriving under temporary names, swapped in, put back, or the backups removed.
enum class SwapPhase
{
    Upload,
    Swap,
    RollBack,
    Finish,
};

// Where a file's copies are, as a listing of its folder shows them: the names tell which copy is
// where, except for a file whose old and new copies share its name, which only the phase tells
// (the old copy is removed only while finishing).
void placeFromListing(StagedFile& file, const QSet<QString>& listed, SwapPhase phase);

// For each file of a release, a temporary name and a backup name that neither the instrument's
// folder (its files as listed) nor the release already uses, in any letter case, and the
// instrument's file it replaces (the same name in any letter case, an exact match first).
QList<StagedFile> planStagedFiles(const QStringList& releaseNames, const QStringList& unitNames);

// How an install left the instrument.
enum class InstallState
{
    Installed,
    Unchanged, // the previous software, as it was; leftovers of ours may remain
    Mixed,     // part of each: could not be put back
};

struct StepPlan;

// The staged install's steps on the instrument: every file under its temporary name, then
// swapped in with the old files kept aside, then the backups removed; or, after a failure or a
// cancel, the temporaries removed and every swapped file put back.
class StagedInstall
{
public:
    // recordPhase, when given, writes the phase the install enters where a later run must know
    // it; false when it could not, and then nothing is deleted.
    StagedInstall(DeviceBatches& batches, QString localDir, QList<StagedFile> files,
                  SwapPhase phase = SwapPhase::Upload,
                  std::function<bool(SwapPhase)> recordPhase = {});

    // Uploads every file under its temporary name. False when any did not arrive, or the
    // command was cancelled or found the instrument unreachable; problem() says why.
    bool upload();
    // Gives the files their names, each old one moved aside first. False when not every file
    // has its name; problem() says why.
    bool swap();
    // The command was cancelled between two steps.
    void noteCancelled();
    void setProblem(const QString& problem) { m_problem = problem; }
    // After a complete swap: the backups go.
    void removeBackups();
    // After a failure, a cancel or any doubt: the folder's listing decides. Where every new file
    // already has its name, the install is finished (the backups go); otherwise every file is
    // put back and the temporaries go. A file whose old copy is gone keeps, or gets, its new
    // one: no file is ever left without its name. Looks again after each round of steps.
    void settle();
    // Whether the end was seen in a listing of the folder.
    bool listedAfterwards() const { return m_listedAfterwards; }
    SwapPhase phase() const { return m_phase; }

    InstallState state() const;
    QString problem() const { return m_problem; }
    // The new copies that remain under their temporary names, as "setup/..." paths; with
    // "uncertain", those that may remain (the instrument could not be asked).
    QStringList temporaries(bool uncertain) const;
    // The old copies that remain under their backup names.
    QStringList backups() const;
    // The instrument's files that the install replaced and of which neither copy is left.
    QStringList missing() const;
    // What a mixed state holds: which files are new, which wait under backup names.
    QString mixedDescription() const;
    const QList<StagedFile>& files() const { return m_files; }

private:
    void takeProblemOf(const BatchResult& result, const QString& failedStep);
    // Whether every new copy holds what was sent; why not, or empty.
    QString checkSizes();
    // Runs the steps, then reads the folder: its files, or nothing when it could not be read.
    std::optional<QStringList> runAndList(StepPlan& plan);
    StepPlan rollBackPlan() const;
    StepPlan finishPlan() const;
    // Before steps that delete: the journal says which way the install goes.
    bool enter(SwapPhase phase);
    void noteRenameCarriedOut(const QSet<QString>& listed);

    DeviceBatches& m_batches;
    QString m_localDir;
    QList<StagedFile> m_files;
    SwapPhase m_phase;
    std::function<bool(SwapPhase)> m_recordPhase;
    QString m_problem;
    // the rename whose failure ended the swap: it may have been carried out
    std::optional<FolderStep> m_failedRename;
    bool m_listedAfterwards = false;
};

// A path of the setup folder as the user reads it: "setup/top.bin".
QString setupPath(const QString& name);

} // namespace zo
