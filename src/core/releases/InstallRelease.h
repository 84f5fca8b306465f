#pragma once

#include "core/device/DeviceBatches.h"

#include <QString>
#include <functional>

namespace zo {

class TZipBuilder;

// Installing a release on the instrument, staged so that it never half happens: the archive is
// extracted into a private work folder; every file goes to the instrument's setup folder under
// a temporary name, each checked by its size; only when all have arrived are they swapped in,
// each old file kept under a backup name until the last new file has its name; then the
// backups go. A failure or a cancel before the swap removes the temporaries, one during the
// swap puts every old file back: setup is then as it was. Files of setup that the release does
// not hold stay.
struct InstallSteps
{
    std::function<void()> beforeExtract; // status "Extracting ZIP", progress bar on
    std::function<void()> afterExtract;  // progress bar off
    std::function<void()> afterUpload;   // status "Upload Completed": every file has its name
};

struct InstallRequest
{
    QString archivePath;
    QString archiveName; // as the user knows it
    QString address;     // the instrument's, as the outcome names it
};

struct InstallOutcome
{
    // Done when the release is installed; otherwise why not: the command's stop (cancelled, the
    // instrument unreachable or lost), Refused when another installation holds the instrument
    // (nothing was done), or Failed.
    BatchEnd end = BatchEnd::Failed;
    // What the instrument now holds, in a line the user reads: "release_1.6.zip installed on
    // 127.0.0.1", "The instrument keeps its previous software: ...", or which files are new
    // and which wait under backup names when they could not be put back.
    QString line;
    // An installation cut off earlier that was repaired first: what was done, or empty.
    QString repair;

    bool installed() const { return end == BatchEnd::Done; }
};

// Runs the install as one command (see CommandGuard) on the instrument the request names,
// whatever the address box holds later.
InstallOutcome installRelease(DeviceBatches& batches, TZipBuilder& zip,
                              const InstallRequest& request, const InstallSteps& steps);

// Only the repair: an installation that was cut off, and whose lock has not moved for the
// bound, is finished (where every new file has its name) or put back, and its lock removed. A
// live installation is left alone. Its end as for an install (Done once the instrument is
// whole again); the line says what the instrument holds.
InstallOutcome repairInstall(DeviceBatches& batches, const QString& address);

} // namespace zo
