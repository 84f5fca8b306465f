#pragma once

#include "core/device/DeviceBatches.h"

#include <QString>

namespace zo {

// The longest the manifest's download may take, however slowly its bytes arrive.
inline constexpr int kManifestDeadlineMs = 30000;
// The largest release archive that is fetched.
inline constexpr qint64 kReleaseArchiveLimit = qint64(2) * 1024 * 1024 * 1024;

// The bounds of "Get Latest"; tests shorten them.
struct LatestReleaseLimits
{
    int manifestDeadlineMs = kManifestDeadlineMs;
    qint64 archiveSizeLimit = kReleaseArchiveLimit;
};

// "Get Latest": the manifest into a private work folder that goes afterwards (a failure always
// reported), then the archive it names into the software folder (a failure reported only while
// the host is busy). The archive takes its name, replacing a file of that name, only when it is
// a zip archive whose entries read whole.
struct LatestRelease
{
    enum class Step
    {
        ManifestUnreadable, // problem says why no manifest could be read: its URL and the cause
        NoNewVersion,       // the manifest names no archive; problem says so
        ArchiveDownloaded,  // download says how the archive's download went
    };
    Step step = Step::ManifestUnreadable;
    QString problem;
    QString archiveName;
    BatchResult download;
};
LatestRelease fetchLatestRelease(DeviceBatches& batches, const QString& softwareFolder,
                                 const LatestReleaseLimits& limits = {});

namespace texts {

// %1 the manifest's URL, %2 why.
inline const QString kManifestNotFetched =
    QStringLiteral("The release manifest could not be fetched from %1: %2");
inline const QString kDownloadCancelled = QStringLiteral("the download was cancelled");
inline const QString kDownloadUnexplained = QStringLiteral("it did not arrive");

} // namespace texts

} // namespace zo
