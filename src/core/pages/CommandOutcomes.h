#pragma once

#include "core/device/DeviceBatches.h"

#include <QString>

// What the status bar says once a command has ended: what it achieved, that it failed and why,
// or that it was cancelled.
namespace zo {

namespace texts {
inline const QString kOutcomeFailed = QStringLiteral("Failed: see FTP Error Log");
// %1 why, where the error log holds nothing of it.
inline const QString kOutcomeFailedBecause = QStringLiteral("Failed: %1");
inline const QString kNoCauseGiven = QStringLiteral("the instrument gave no reason");
inline const QString kOutcomeAddressRefused =
    QStringLiteral("Not done: the address cannot name a folder");
// Each %1 the number.
inline const QString kScreenDumpsFetched = QStringLiteral("%1 screen dumps fetched");
inline const QString kOneScreenDumpFetched = QStringLiteral("1 screen dump fetched");
inline const QString kNoScreenDumps = QStringLiteral("No screen dumps on the instrument");
inline const QString kScreenDumpsDeleted = QStringLiteral("%1 screen dumps deleted");
inline const QString kOneScreenDumpDeleted = QStringLiteral("1 screen dump deleted");
inline const QString kReportFoldersListed = QStringLiteral("%1 report folders listed");
inline const QString kOneReportFolderListed = QStringLiteral("1 report folder listed");
inline const QString kNoReportFolders = QStringLiteral("No report folders on the instrument");
inline const QString kTestPatternsListed = QStringLiteral("%1 test patterns listed");
inline const QString kOneTestPatternListed = QStringLiteral("1 test pattern listed");
inline const QString kNoTestPatterns = QStringLiteral("No test patterns in this folder");
inline const QString kTestPatternsSent = QStringLiteral("%1 test patterns sent");
inline const QString kOneTestPatternSent = QStringLiteral("1 test pattern sent");
inline const QString kRecoveryFilesDeleted = QStringLiteral("%1 recovery files deleted");
// %1 the files deleted, %2 the files asked for.
inline const QString kSomeDeleted =
    QStringLiteral("%1 of %2 deleted: the instrument refused the others or did not have them");
// %1 the file.
inline const QString kFileFetched = QStringLiteral("%1 fetched");
inline const QString kFileSent = QStringLiteral("%1 sent");
} // namespace texts

// The status text of a command's end, one for each way it can end: the success text, "ABORTED!"
// after a cancel, the refusal, or the failure. A failure points at the error log when logged (the
// command's lines there tell why), and otherwise says why itself.
QString endText(const BatchResult& result, const QString& success, bool logged);

// A number of things with its words: none (an empty text none falls back on many), one, or
// many with the number for %1.
QString counted(int count, const QString& one, const QString& many, const QString& none = {});

// How a delete command ended: unlike a transfer, a delete the instrument refuses adds no line
// to the error log, so a partial success says how many of the asked files went.
QString deleteEndText(const BatchResult& result, int asked, const QString& allDeleted, bool logged);

// Operations that list first and then act on each name found ("Get All", "Delete All Files")
// run one listing item before the others: the number of names the second batch handled.
int itemsAfterListing(const BatchResult& result);

} // namespace zo
