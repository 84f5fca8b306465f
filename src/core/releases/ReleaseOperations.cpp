#include "core/releases/ReleaseOperations.h"

#include "core/files/LocalFiles.h"
#include "core/files/LocalPaths.h"
#include "core/files/TZipBuilder.h"
#include "core/releases/Manifest.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/ProductNames.h"

#include <QDir>
#include <QFile>

namespace zo {
namespace {

// a manifest is a few lines: a body far larger is no manifest, and is not kept or read
constexpr qint64 kManifestSizeLimit = 64 * 1024;

struct ManifestRead
{
    bool opened = false;
    QString path;
    QString openError; // why the manifest could not be opened
    QString value;     // the value of "DownloadFile", empty when missing
};

ManifestRead fetchManifest(DeviceBatches& batches, const QString& tempDir)
{
    ManifestRead read;
    read.path = tempDir + kManifestFileName;
    // a failed fetch must never fall back on a manifest from an earlier one
    QFile::remove(read.path);
    batches.DownloadHttp(manifestUrl(), tempDir, ReportWhen::Always, kManifestSizeLimit);

    QFile manifest(read.path);
    if (!manifest.open(QIODevice::ReadOnly)) {
        read.openError = manifest.errorString();
        return read;
    }
    read.opened = true;
    read.value = manifestValue(manifest.readAll(), kManifestKey);
    return read;
}

} // namespace

QString MakeTempDir()
{
    return withTrailingSeparator(temporaryFolder()) + kWorkFolderPrefix +
           QString::number(currentThreadNumber()) + localSeparator();
}

void ClearLocalDir(const QString& dir)
{
    QStringList names;
    ListLocalFiles(dir + QStringLiteral("*.*"), names);
    for (const QString& name : names)
        QFile::remove(dir + name);
    QDir().rmdir(dir);
}

QStringList releaseNames(const QString& softwareFolder)
{
    return localFilesMatching(softwareFolder + texts::kReleasePattern);
}

LatestRelease fetchLatestRelease(DeviceBatches& batches, const QString& tempDir,
                                 const QString& softwareFolder)
{
    LatestRelease latest;
    const ManifestRead manifest = fetchManifest(batches, tempDir);
    if (!manifest.opened) {
        latest.problem = texts::kCannotOpenFile.arg(manifest.path, manifest.openError);
        return latest;
    }
    if (manifest.value.isEmpty()) {
        latest.step = LatestRelease::Step::NoNewVersion;
        latest.problem = texts::kNoNewVersion;
        return latest;
    }
    latest.step = LatestRelease::Step::ArchiveDownloaded;
    const QString url = archiveUrlFromValue(manifest.value);
    latest.archiveName = archiveNameOf(url);
    latest.download = batches.DownloadHttp(url, softwareFolder, ReportWhen::WhileBusy);
    return latest;
}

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
