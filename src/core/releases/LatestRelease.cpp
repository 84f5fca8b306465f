#include "core/releases/LatestRelease.h"

#include "core/releases/Manifest.h"
#include "core/releases/ReleaseTexts.h"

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

} // namespace zo
