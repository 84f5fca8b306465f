#pragma once

#include "core/device/DeviceBatches.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zo {

class TZipBuilder;

// The private temporary folder: the platform's temporary folder, "CorvaneFtp" and the calling
// thread's number, ending with a separator. Only builds the path.
QString MakeTempDir();

// Deletes every file directly in the folder, then the folder; failures are ignored.
void ClearLocalDir(const QString& dir);

// The release archives of the software folder, by name.
QStringList releaseNames(const QString& softwareFolder);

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

// Installing a release on the instrument: extract into the temporary folder, delete the
// instrument's copies in "setup", upload the extracted files there. The result is the upload's
// (deleting a file the instrument lacks is no failure); an extraction that failed leaves the
// instrument untouched and counts as one failure.
struct InstallSteps
{
    std::function<bool()> stillBusy;     // false once the user has cancelled
    std::function<void()> beforeExtract; // status "Extracting ZIP", progress bar on
    std::function<void()> afterExtract;  // progress bar off
    std::function<void()> afterUpload;   // status "Upload Completed": still busy, all arrived
};
BatchResult installRelease(DeviceBatches& batches, TZipBuilder& zip, const QString& archivePath,
                           const InstallSteps& steps);

inline const QString kSetupDeletePrefix = QStringLiteral("setup\\");
inline const QString kSetupUploadPrefix = QStringLiteral("\\setup\\");

} // namespace zo
