#include "core/releases/InstallRelease.h"

#include "core/files/LocalFiles.h"
#include "core/files/TZipBuilder.h"
#include "core/files/WorkFolder.h"
#include "core/listing/NameOrder.h"
#include "core/releases/ReleaseTexts.h"
#include "core/releases/StagedInstall.h"

namespace zo {
namespace {

const QString kSetupPattern = kSetupFolder + QLatin1Char('*');

class Install
{
public:
    Install(DeviceBatches& batches, TZipBuilder& zip, const InstallRequest& request,
            const InstallSteps& steps)
        : m_batches(batches), m_zip(zip), m_request(request), m_steps(steps)
    {}

    InstallOutcome run();

private:
    bool cancelled() const
    {
        return m_batches.commandCancelled() || (m_steps.stillBusy && !m_steps.stillBusy());
    }
    // Extracts the archive into the work folder; the names of its files, or a problem.
    bool extract(const WorkFolder& work, QStringList& names, QString& problem);
    InstallOutcome unchanged(const QString& problem, const StagedInstall* staged = nullptr) const;
    InstallOutcome ended(const StagedInstall& staged) const;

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

    // what setup holds already: the files to move aside, the names not to take
    QStringList unitNames;
    const BatchResult listed = m_batches.ListRemoteFiles(kSetupPattern, unitNames, false);
    if (!listed.succeeded() || listed.cancelled || listed.unreachable || cancelled()) {
        InstallOutcome outcome = unchanged(listed.unreachable ? texts::kUnitUnreachable
                                           : cancelled()      ? texts::kInstallCancelled
                                                              : texts::kSetupNotListed);
        outcome.unreachable = listed.unreachable;
        return outcome;
    }

    StagedInstall staged(m_batches, work.path(), planStagedFiles(names, unitNames));
    const bool uploaded = staged.upload();
    if (uploaded && cancelled())
        staged.noteCancelled();
    if (!uploaded || cancelled()) {
        staged.settle();
        return ended(staged);
    }
    if (!staged.swap()) {
        staged.settle();
        return ended(staged);
    }
    if (m_steps.afterUpload)
        m_steps.afterUpload();
    staged.removeBackups();
    return ended(staged);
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
    outcome.cancelled = cancelled();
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
        outcome.installed = true;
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
    outcome.unreachable = m_batches.commandUnreachable();
    outcome.cancelled = cancelled();
    return outcome;
}

} // namespace

InstallOutcome installRelease(DeviceBatches& batches, TZipBuilder& zip,
                              const InstallRequest& request, const InstallSteps& steps)
{
    const CommandScope command(batches);
    batches.pinCommandAddress();
    return Install(batches, zip, request, steps).run();
}

} // namespace zo
