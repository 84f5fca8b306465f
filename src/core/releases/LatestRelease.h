#pragma once

#include "core/device/DeviceBatches.h"

#include <QString>

namespace zo {

// "Get Latest": the manifest into tempDir (an earlier one removed first, a failure always
// reported), then the archive it names into the software folder (a failure reported only while
// the host is busy).
struct LatestRelease
{
    enum class Step
    {
        ManifestUnreadable, // problem says which file could not be opened and why
        NoNewVersion,       // the manifest names no archive; problem says so
        ArchiveDownloaded,  // download says how the archive's download went
    };
    Step step = Step::ManifestUnreadable;
    QString problem;
    QString archiveName;
    BatchResult download;
};
LatestRelease fetchLatestRelease(DeviceBatches& batches, const QString& tempDir,
                                 const QString& softwareFolder);

} // namespace zo
