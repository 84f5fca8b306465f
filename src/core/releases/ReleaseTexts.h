#pragma once

#include <QString>

// The texts of the Software Update page, in one place.
namespace zo::texts {

inline const QString kReleasePattern = QStringLiteral("release*.zip");
inline const QString kConfirmDeleteRelease =
    QStringLiteral("Are you sure you want to delete this software release");
inline const QString kNoNewVersion = QStringLiteral("New software version not found");
inline const QString kDownloadCompleted = QStringLiteral("Download Completed");
inline const QString kCannotOpenFile = QStringLiteral("Cannot open file \"%1\". %2");
inline const QString kExtractingZip = QStringLiteral("Extracting ZIP");
inline const QString kUploadCompleted = QStringLiteral("Upload Completed");
inline const QString kCaptionCancel = QStringLiteral("Cancel");
// The question before an install: %1 the release, %2 the instrument.
inline const QString kConfirmInstall =
    QStringLiteral("Install %1 on the instrument %2?\n\nThe instrument's software in its setup "
                   "folder is replaced by the files of %1.");

// How an install ended, as the status bar, the error log and the command line tell it.
// %1 the release, %2 the instrument.
inline const QString kInstalledOn = QStringLiteral("%1 installed on %2");
// %1 "setup/..." paths.
inline const QString kOldCopiesRemain =
    QStringLiteral(" (these old copies could not be removed: %1)");
// %1 why.
inline const QString kKeepsPreviousSoftware =
    QStringLiteral("The instrument keeps its previous software: %1");
// %1 "setup/..." paths.
inline const QString kLeftBehind = QStringLiteral("; left behind: %1");
inline const QString kMayRemain =
    QStringLiteral("; the instrument could not be asked whether these remain: %1");
// %1 the instrument, %2 why, %3 what it holds.
inline const QString kNotPutBack =
    QStringLiteral("The instrument %1 could not be put back as it was (%2): %3");
inline const QString kNewReleaseFiles = QStringLiteral("new release files: %1");
inline const QString kPreviousFilesAside = QStringLiteral("previous files under backup names: %1");
// %1 the file's own path, %2 where it waits.
inline const QString kWaitsAs = QStringLiteral("%1 as %2");
inline const QString kNewCopiesAside = QStringLiteral("new copies under temporary names: %1");
inline const QString kFilesMissing =
    QStringLiteral("missing, with neither copy on the instrument: %1");

// Why an install did not happen.
inline const QString kInstallCancelled = QStringLiteral("the installation was cancelled");
inline const QString kUnitUnreachable = QStringLiteral("the instrument could not be reached");
// %1 the archive.
inline const QString kArchiveNotExtracted = QStringLiteral("the archive %1 could not be extracted");
inline const QString kArchiveEmpty = QStringLiteral("the archive %1 holds no files");
inline const QString kSetupNotListed =
    QStringLiteral("the instrument's setup folder could not be listed");
inline const QString kJournalNotWritten =
    QStringLiteral("the installation's journal could not be written on the instrument");
// %1 "setup/..." path.
inline const QString kUploadFailed = QStringLiteral("%1 could not be uploaded");
// %1 "setup/..." path, %2 the bytes the instrument holds, %3 the bytes sent.
inline const QString kUploadShort =
    QStringLiteral("%1 could not be uploaded (the instrument holds %2 of its %3 bytes)");
// %1 "setup/..." path, %2 the new name.
inline const QString kRenameFailed = QStringLiteral("%1 could not be renamed to %2");
// %1 "setup/..." path, %2 the new name.
inline const QString kRenameUnconfirmed =
    QStringLiteral("the instrument renamed %1 to %2 but did not confirm it");

// %1 when (UTC), %2 the computer, %3 the program, %4 the release.
inline const QString kJournalOrigin = QStringLiteral("begun %1 UTC on %2 (%3), installing %4");
// %1 why.
inline const QString kNothingInstalled = QStringLiteral("Nothing was installed: %1");
// %1 the other install's origin.
inline const QString kHeldByAnother =
    QStringLiteral("another installation holds the instrument: %1");
inline const QString kHeldWithoutJournal = QStringLiteral(
    "another installation holds the instrument: it is just starting, or left no journal");
inline const QString kHeldJournalUnread =
    QStringLiteral("another installation holds the instrument: its journal could not be read");
// %1 the reply.
inline const QString kLockNotTaken =
    QStringLiteral("the installation lock could not be made on the instrument (%1)");
inline const QString kLockUnknown =
    QStringLiteral("the instrument's installation lock could not be read");
// %1 the other install's origin, %2 what the instrument holds now.
inline const QString kRepaired =
    QStringLiteral("Repaired the instrument after an installation that was cut off (%1): %2");
inline const QString kRepairedToOld = QStringLiteral("it holds its previous software");
// %1 the release.
inline const QString kRepairedToNew = QStringLiteral("it holds %1");
// %1 the other install's origin, %2 what the instrument holds.
inline const QString kNotRepaired =
    QStringLiteral("an installation that was cut off (%1) could not be repaired: %2");
inline const QString kRemovedEmptyLock = QStringLiteral(
    "Removed an installation lock that held no journal: nothing had been changed on the "
    "instrument");
inline const QString kNothingToRepair =
    QStringLiteral("No installation holds the instrument %1: nothing to repair");
inline const QString kLockKept = QStringLiteral(
    "; its installation lock stays, so that the next installation, from any PC, or zoftp-cli "
    "release repair, puts it right");

inline const QString kNoSoftwareFolder =
    QStringLiteral("No Documents folder was found to keep the software releases in.");

} // namespace zo::texts
