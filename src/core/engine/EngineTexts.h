#pragma once

#include <QString>

// The texts the transfer engine reports with OnErrorInfo, in one place.
namespace zo::texts {

// %1 the option, %2 libcurl's reason.
inline const QString kOptionRefused = QStringLiteral("libcurl refused its option %1: %2");

// Followed by the local path, then ": " and why. The two downloads say it differently, and both
// texts are kept.
inline const QString kCannotCreateTargetFile = QStringLiteral("Cannot create target file ");
inline const QString kCannotCreateFile = QStringLiteral("Cannot create file ");
// Followed by the host, then ": " and why ("connection refused", "login refused: 530 ...").
inline const QString kCannotConnectFtp = QStringLiteral("Cannot connect to FTP server ");
// Followed by the local path, then ": " and why.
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
inline const QString kDuringMakeFolder = QStringLiteral("the making of the folder ");
inline const QString kDuringRemoveFolder = QStringLiteral("the removal of the folder ");

// %1 the folder, %2 the instrument, %3 why (its reply, or the bound that was hit).
inline const QString kListingFailed = QStringLiteral("Cannot list %1 on %2: %3");
// %1 how many, %2 the longest name used, %3 what was listed.
inline const QString kLongNamesSkipped =
    QStringLiteral("Skipped %1 names longer than %2 bytes in the listing of %3");
// %1 the bytes.
inline const QString kBoundListingSize = QStringLiteral("%1 bytes, the most a listing may bring");

// %1 the address that connected, %2 what the request was doing, %3 the instrument.
inline const QString kForeignDataConnection =
    QStringLiteral("Refused a data connection from %1 during %2: only the instrument %3 may "
                   "connect");
// %1 what the request was doing, %2 the instrument, %3 the seconds waited. Said of an
// instrument that logged in and then fell silent: it is not unreachable.
inline const QString kFtpGaveUp =
    QStringLiteral("Gave up on %1: the instrument %2 stopped answering (nothing arrived for %3 s)");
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
inline const QString kRefusedFolderName =
    QStringLiteral("Refused to make or remove the folder \"%1\": that is no folder name");
inline const QString kRefusedToList =
    QStringLiteral("Refused to list \"%1\": the name holds control characters");

// %1 the instrument, %2 the bytes it holds, %3 the bytes sent, %4 the remote path.
inline const QString kUploadIncomplete =
    QStringLiteral("The instrument %1 holds %2 of the %3 bytes sent as %4");
// %1 the instrument, %2 the remote path, %3 the temporary remote path.
inline const QString kUploadNotPlaced =
    QStringLiteral("The instrument %1 kept its old %2: the new copy arrived as %3 but could not "
                   "replace it");
inline const QString kCopyRemoved = QStringLiteral("; the new copy was removed");
// %1 the instrument, %2 the remote path, %3 where the old copy is, %4 where the new copy is.
inline const QString kUploadNameless =
    QStringLiteral("The instrument %1 holds no %2 now: the old copy is %3 and the new one %4, and "
                   "neither could be renamed to it");
// %1 the instrument, %2 the remote path, %3 where the old copy is.
inline const QString kUploadNamelessOldOnly =
    QStringLiteral("The instrument %1 holds no %2 now: the old copy is %3 and could not be "
                   "renamed to it; the new copy is gone");
// %1 the instrument, %2 the remote path, %3 where the new copy is.
inline const QString kUploadNamelessNewOnly =
    QStringLiteral("The instrument %1 holds no %2 now: the new copy is %3 and could not be "
                   "renamed to it");
// %1 the instrument, %2 the remote path.
inline const QString kUploadLost =
    QStringLiteral("The instrument %1 holds no %2 now, and neither the old nor the new copy");
// %1 the instrument, %2 the remote path, %3 the temporary remote path.
inline const QString kUploadUnknown =
    QStringLiteral("The instrument %1 stopped answering while %2 was replaced: whether it holds "
                   "the old or the new copy under that name, or as %3, is not known");

// %1 the address, %2 why (one of the causes below).
inline const QString kHttpGaveUp = QStringLiteral("Gave up on %1: %2");
// Followed by ": " and why.
inline const QString kHttpBrokeOff = QStringLiteral("The download of %1 broke off");
// %1 the address, %2 the limit in bytes, %3 what the folder holds now.
inline const QString kHttpTooLarge = QStringLiteral("Refused %1: it is larger than %2 bytes; %3");
// %1 what the request was doing, %2 the instrument, %3 the bound in bytes and where it came
// from (one of the bounds below), %4 what the folder holds now.
inline const QString kFtpTooLarge =
    QStringLiteral("Stopped %1: the instrument %2 sent more than %3; %4");

// Size bounds: %1 the bytes.
inline const QString kBoundListing = QStringLiteral("the %1 bytes its listing showed");
inline const QString kBoundServerSize = QStringLiteral("the %1 bytes it gave as the file's size");
inline const QString kBoundCap = QStringLiteral("%1 bytes, the most a download may bring");

// What a failed download left in the local folder. %1 the local file.
inline const QString kLocalKept = QStringLiteral("the %1 already there was left as it was");
inline const QString kLocalNone = QStringLiteral("no file was kept");

// Causes, appended to a line after ": ".
inline const QString kCauseRefused = QStringLiteral("connection refused");
// %1 the seconds waited.
inline const QString kCauseNoAnswer = QStringLiteral("no answer within %1 s");
inline const QString kCauseHostNotFound = QStringLiteral("host name not found");
inline const QString kCauseNoAddress = QStringLiteral("that is no usable address");
// %1 the server's reply line, e.g. "530 Login incorrect."
inline const QString kCauseLoginRefused = QStringLiteral("login refused: %1");
inline const QString kCauseLoginRefusedSilently = QStringLiteral("login refused");
inline const QString kCauseClosedBeforeLogin =
    QStringLiteral("the connection closed before the login");
// %1 the reply line or libcurl's words.
inline const QString kCauseUnexpectedReply = QStringLiteral("unexpected reply: %1");
// %1 the seconds waited.
inline const QString kCauseStoppedAnswering =
    QStringLiteral("the instrument stopped answering (nothing arrived for %1 s)");
inline const QString kCauseBrokeOff = QStringLiteral("the connection broke off");
inline const QString kCauseNoDataConnection =
    QStringLiteral("the instrument opened no data connection (active mode)");
// %1 the address that connected.
inline const QString kCauseForeignPeer = QStringLiteral("refused a data connection from %1");
// %1 the HTTP status.
inline const QString kCauseHttpStatus = QStringLiteral("the server answered %1");
// %1 the seconds.
inline const QString kCauseNothingFor = QStringLiteral("nothing arrived for %1 s");
inline const QString kCauseDeadline = QStringLiteral("it had not arrived after %1 s");
// %1 the bytes that arrived, %2 the bytes announced.
inline const QString kCauseCutShort = QStringLiteral("only %1 of the %2 bytes arrived");
inline const QString kCauseEmpty = QStringLiteral("the server sent nothing");
// %1 the bound (one of the bounds above).
inline const QString kCauseTooLarge = QStringLiteral("more than %1");
// %1 the bytes.
inline const QString kCauseLargerThan = QStringLiteral("larger than %1 bytes");
// %1 the bytes held, %2 the bytes sent.
inline const QString kCauseHeldOnly =
    QStringLiteral("the instrument holds %1 of the %2 bytes sent");
// %1 why the file could not be written.
inline const QString kCauseLocalFile = QStringLiteral("the local file could not be written (%1)");
inline const QString kCauseUnsafeName = QStringLiteral("that name cannot be used");
// %1 the system's reason.
inline const QString kCauseSourceUnread = QStringLiteral("the local file cannot be read (%1)");
inline const QString kCauseNotPlaced =
    QStringLiteral("the new copy could not take the file's name; the old file is unchanged");
inline const QString kCauseNameless =
    QStringLiteral("neither the old nor the new copy could take the file's name");
inline const QString kCauseUnknown =
    QStringLiteral("the instrument could not be asked which copy has the file's name");
// %1 what is wrong with the archive, %2 what the folder holds now.
inline const QString kCauseNoArchive = QStringLiteral("%1; %2");

} // namespace zo::texts
