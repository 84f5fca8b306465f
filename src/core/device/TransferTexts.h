#pragma once

#include <QString>

// The texts that batches and their progress show, in one place.
namespace zo::texts {

inline const QString kFailedHttpDownload = QStringLiteral("Failed HTTP download: ");
inline const QString kFailedFtpDownload = QStringLiteral("Failed FTP download: ");
inline const QString kFailedFtpUpload = QStringLiteral("Failed FTP upload: ");

inline const QString kFileCounter = QStringLiteral("%1 File %2 of %3: ");
inline const QString kDirectory = QStringLiteral("Directory");
inline const QString kAborted = QStringLiteral("ABORTED!");
inline const QString kWordHttp = QStringLiteral("GetHTTP");
inline const QString kWordDownload = QStringLiteral("Download");
inline const QString kWordUpload = QStringLiteral("Upload");
inline const QString kWordDelete = QStringLiteral("Delete");
inline const QString kWordRename = QStringLiteral("Rename");

// The whole command's progress: %1 done, %2 the total; then the speed and the time left.
inline const QString kDoneOfTotal = QStringLiteral("%1 of %2");
inline const QString kSpeed = QStringLiteral(", %1/s");
inline const QString kTimeLeft = QStringLiteral(", %1 left");
inline const QString kSeconds = QStringLiteral("%1 s");
inline const QString kMinutesSeconds = QStringLiteral("%1 min %2 s");
inline const QString kHoursMinutes = QStringLiteral("%1 h %2 min");

inline const QString kRefusedWhileRunning =
    QStringLiteral("Another transfer is still running: wait for it to finish, or cancel it, "
                   "then try again");
// %1 the running command, by its button.
inline const QString kRefusedPress = QStringLiteral("Not started: \"%1\" is still running");
inline const QString kConfirmCloseWhileRunning =
    QStringLiteral("\"%1\" is still running. Stop it and close the window?");
// What closing leaves, after that question, by what the command does.
inline const QString kCloseTidiesInstrument =
    QStringLiteral("\n\nWhat it has begun on the instrument is tidied up first.");
inline const QString kCloseKeepsLocalFiles =
    QStringLiteral("\n\nA file it is fetching is not kept: the files on this PC stay as they "
                   "were.");
inline const QString kCloseKeepsDeletes =
    QStringLiteral("\n\nFiles it has deleted on the instrument already stay deleted.");
inline const QString kUnsafeRemoteName =
    QStringLiteral("Skipped a name the instrument listed that cannot be a local file name: %1");

} // namespace zo::texts
