#pragma once

#include <QString>

// The texts the transfer engine reports with OnErrorInfo, in one place.
namespace zo::texts {

// Followed by the local path. The two downloads say it differently, and both texts are kept.
inline const QString kCannotCreateTargetFile = QStringLiteral("Cannot create target file ");
inline const QString kCannotCreateFile = QStringLiteral("Cannot create file ");
// Followed by the host.
inline const QString kCannotConnectFtp = QStringLiteral("Cannot connect to FTP server ");
// Followed by the local path.
inline const QString kCannotOpenSourceFile = QStringLiteral("Cannot open source file ");
// Followed by the status in decimal.
inline const QString kHttpErrorCode = QStringLiteral("Returned http error code ");

// What an FTP request was doing when it failed: followed by the path it concerned.
inline const QString kDuringDownload = QStringLiteral("the download of ");
inline const QString kDuringUpload = QStringLiteral("the upload of ");
inline const QString kDuringCheck = QStringLiteral("the check of ");
inline const QString kDuringDeletion = QStringLiteral("the deletion of ");
inline const QString kDuringListing = QStringLiteral("the listing of ");
inline const QString kDuringRename = QStringLiteral("the rename of ");

// %1 the address that connected, %2 what the request was doing, %3 the instrument.
inline const QString kForeignDataConnection =
    QStringLiteral("Refused a data connection from %1 during %2: only the instrument %3 may "
                   "connect");
// %1 what the request was doing, %2 the instrument, %3 the seconds waited.
inline const QString kFtpGaveUp = QStringLiteral("Gave up on %1: nothing arrived from %2 for %3 s");
// %1 the instrument, %2 what the request was doing.
inline const QString kNoActiveDataConnection =
    QStringLiteral("The instrument %1 did not open the data connection for %2 (active mode)");
// %1 the instrument, %2 what the request was doing.
inline const QString kFtpBrokeOff = QStringLiteral("The connection to %1 broke off during %2");

// Names that cannot be used as they are.
inline const QString kRefusedToFetch =
    QStringLiteral("Refused to fetch %1: the name holds control characters");
inline const QString kRefusedToStore =
    QStringLiteral("Refused to store %1 as %2: that is no file name inside the folder");
inline const QString kRefusedToSend = QStringLiteral("Refused to send %1: \"%2\" is no remote file "
                                                     "name");
inline const QString kRefusedToDelete =
    QStringLiteral("Refused to delete \"%1\": that is no remote file name");
inline const QString kRefusedToRename =
    QStringLiteral("Refused to rename \"%1\" to \"%2\": that is no remote file name");
inline const QString kRefusedToList =
    QStringLiteral("Refused to list \"%1\": the name holds control characters");

// %1 the instrument, %2 the bytes it holds, %3 the bytes sent, %4 the remote path.
inline const QString kUploadIncomplete =
    QStringLiteral("The instrument %1 holds %2 of the %3 bytes sent as %4");
// %1 the instrument, %2 the remote path, %3 the temporary remote path.
inline const QString kUploadNotPlaced =
    QStringLiteral("The instrument %1 kept its old %2: the new copy arrived as %3 but could not "
                   "replace it");
// %1 the instrument, %2 the remote path, %3 where the old copy is, %4 where the new copy is.
inline const QString kUploadNameless =
    QStringLiteral("The instrument %1 holds no %2 now: the old copy is %3 and the new one %4, and "
                   "neither could be renamed to it");

// %1 the address.
inline const QString kHttpGaveUp =
    QStringLiteral("Gave up on %1: no answer within the time allowed");
inline const QString kHttpBrokeOff = QStringLiteral("The download of %1 broke off");
// %1 the address, %2 the limit in bytes.
inline const QString kHttpTooLarge = QStringLiteral("Refused %1: it is larger than %2 bytes");

} // namespace zo::texts
