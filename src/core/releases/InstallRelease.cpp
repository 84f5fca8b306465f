#include "core/releases/InstallRelease.h"

#include "core/files/LocalFiles.h"
#include "core/files/TZipBuilder.h"
#include "core/releases/ReleaseFolder.h"

#include <QDir>

namespace zo {

BatchResult installRelease(DeviceBatches& batches, TZipBuilder& zip, const QString& archivePath,
                           const InstallSteps& steps)
{
    const QString tempDir = MakeTempDir();
    ClearLocalDir(tempDir);
    QDir().mkdir(tempDir);
    zip.FileName = archivePath;
    zip.ExtrBaseDir = tempDir;
    steps.beforeExtract();
    zip.Extract();
    steps.afterExtract();

    BatchResult result;
    // part of a damaged archive is no release: the instrument keeps the files it has
    if (zip.extractFailed()) {
        result.failed = 1;
        ClearLocalDir(tempDir);
        return result;
    }
    QStringList names;
    ListLocalFiles(tempDir + QStringLiteral("*.*"), names);
    // after a cancel nothing on the instrument is deleted: its old files stay usable
    if (steps.stillBusy()) {
        // a file the instrument does not have yet cannot be deleted, and need not be
        const BatchResult deleted = batches.DeleteRemoteFiles(kSetupDeletePrefix, names);
        result.unreachable = deleted.unreachable;
        result.refused = deleted.refused;
    }
    // each file takes its name only once whole: a cancel never leaves a truncated one there
    if (steps.stillBusy() && !result.refused)
        result += batches.ReplaceRemoteFiles(tempDir, kSetupUploadPrefix, names);
    if (steps.stillBusy() && result.succeeded())
        steps.afterUpload();
    ClearLocalDir(tempDir);
    return result;
}

} // namespace zo
