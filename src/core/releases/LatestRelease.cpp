#include "core/releases/LatestRelease.h"

#include "core/device/TransferTexts.h"
#include "core/files/WorkFolder.h"
#include "core/releases/Manifest.h"
#include "core/releases/ReleaseTexts.h"

#include <QFile>

namespace zo {
namespace {

// a manifest is a few lines: a body far larger is no manifest, and is not kept or read
constexpr qint64 kManifestSizeLimit = 64 * 1024;

struct ManifestRead
{
    bool read = false;
    QString problem; // why no manifest could be read
    QString value;   // the value of "DownloadFile", empty when missing
};

QString whyNotFetched(const BatchResult& fetched)
{
    if (fetched.end() == BatchEnd::Refused)
        return texts::kRefusedWhileRunning;
    if (!fetched.failureCause.isEmpty())
        return fetched.failureCause;
    return fetched.end() == BatchEnd::Cancelled ? texts::kDownloadCancelled
                                                : texts::kDownloadUnexplained;
}

// The manifest goes into a folder of this fetch's own, and is read only when its own download
// succeeded: nothing left by anyone else can be read in its place. The folder goes with it.
ManifestRead fetchManifest(DeviceBatches& batches, int deadlineMs)
{
    ManifestRead manifest;
    const WorkFolder work;
    if (!work.isValid()) {
        manifest.problem = work.problem();
        return manifest;
    }
    const QString url = manifestUrl();
    HttpRules rules;
    rules.sizeLimit = kManifestSizeLimit;
    rules.timeLimitMs = deadlineMs;
    const BatchResult fetched = batches.DownloadHttp(url, work.path(), ReportWhen::Always, rules);
    if (!fetched.succeeded()) {
        manifest.problem = texts::kManifestNotFetched.arg(url, whyNotFetched(fetched));
        return manifest;
    }
    const QString path = work.path() + kManifestFileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        manifest.problem = texts::kCannotOpenFile.arg(path, file.errorString());
        return manifest;
    }
    manifest.read = true;
    manifest.value = manifestValue(file.read(kManifestSizeLimit), kManifestKey);
    return manifest;
}

} // namespace

LatestRelease fetchLatestRelease(DeviceBatches& batches, const QString& softwareFolder,
                                 const LatestReleaseLimits& limits)
{
    LatestRelease latest;
    const ManifestRead manifest = fetchManifest(batches, limits.manifestDeadlineMs);
    if (!manifest.read) {
        latest.problem = manifest.problem;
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
    HttpRules rules;
    rules.sizeLimit = limits.archiveSizeLimit;
    rules.zipArchive = true;
    latest.download = batches.DownloadHttp(url, softwareFolder, ReportWhen::WhileBusy, rules);
    return latest;
}

} // namespace zo
