/*
 * Carries out the FTP items that work on folders rather than on file data: deleting, renaming,
 * listing, and making or removing folders. Each checks its names first and refuses any with a
 * control character, so no name can end an FTP command early, then sends its commands through
 * FolderCommands in the target folder. A quote error or access denied is the server's refusal and
 * becomes the item's failure with its reply; other failures go through the session's FTP failure
 * report. Listings come from fetchListing, which asks with MLSD until the session learns that the
 * instrument refuses it, and then with LIST.
 */
#include "core/engine/FolderOperations.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/engine/FolderCommands.h"
#include "core/listing/FtpListing.h"
#include "core/listing/Wildcard.h"

#include <algorithm>

namespace zo {
namespace {

// Caps the bytes a listing reply may bring; a larger reply fails as too large.
constexpr qint64 kListingLimit = 64 * 1024 * 1024;
// a name longer than this is no file of an instrument: it is skipped, and said so
constexpr qsizetype kLongestName = 1024;

// What one directory request brought.
struct Listing
{
    CURLcode result = CURLE_OK;
    bool folderMissing = false;
    QList<ListingEntry> entries;
    QString cause;
};

// A refusal of the machine listing itself, once the folder was entered: some servers are
// configured to deny MLSD, and answer with any 5xx reply. LIST is asked instead.
bool refusedMachineListing(const CurlRequest& request)
{
    // Only a 5xx reply after the session was established counts; a failure before login, or a
    // reply outside 500 to 599, is something else.
    if (request.failedBeforeSession() || request.ftpReply < 500 || request.ftpReply > 599)
        return false;
    switch (request.result) {
    case CURLE_REMOTE_ACCESS_DENIED: // the folder could not be entered
    // Data-connection failures and a cancel are no refusal of MLSD, so they must not switch the
    // session to LIST.
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_ABORTED_BY_CALLBACK:
        return false;
    default:
        return true;
    }
}

// Lists a folder with MLSD, or with LIST once the instrument has refused MLSD; a listing that
// fails says why in the error log, whatever the cause. Brief: short limits, and no cancel
// stops it (a look at the folder while tidying up).
Listing fetchListing(CurlTransfer& session, const ItemJob& job, const QString& folder,
                     bool brief = false)
{
    Listing listing;
    // A second pass follows only a pass that used MLSD, once the session has been told to stop
    // using it.
    for (;;) {
        const bool useMlsd = !session.mlsdUnsupported();
        QByteArray reply;
        CurlRequest request;
        session.prepare(request, job);
        request.buffer = &reply;
        request.limitTo(kListingLimit, SizeBound::Given);
        setOption(request.curl, CURLOPT_URL, ftpUrl(job, folder).constData());
        if (useMlsd)
            setOption(request.curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        if (brief) {
            // No cancel hook and short limits, so a brief look ends quickly even after the user
            // has cancelled.
            request.cancel = nullptr;
            setOption(request.curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kCleanUpTalkMs));
            setOption(request.curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kCleanUpTalkMs));
        }
        session.perform(request);
        listing.result = request.result;
        if (request.result == CURLE_OK) {
            listing.entries =
                parseListing(reply, useMlsd ? ListingFormat::Mlsd : ListingFormat::List);
            return listing;
        }
        // Access denied here means the folder could not be entered, which goes to the caller
        // rather than to the log.
        if (request.result == CURLE_REMOTE_ACCESS_DENIED) {
            listing.folderMissing = true;
            return listing;
        }
        // an instrument that knows only LIST, or will not give machine listings, says so
        // once per session
        if (useMlsd && !request.tooLarge &&
            (isUnknownCommand(request.ftpReply) || refusedMachineListing(request))) {
            // A reply cut for size says nothing about MLSD support, which is why tooLarge keeps
            // the session on MLSD; after the switch the loop asks again with LIST.
            session.setMlsdUnsupported();
            continue;
        }
        const QString what = texts::kDuringListing + job.url;
        bool reported = false;
        // An oversized reply gets a cause naming the bound; any other failure goes through the
        // session's FTP report, which may log it itself and then sets reported.
        listing.cause = request.tooLarge
                            ? texts::kCauseTooLarge.arg(texts::kBoundListingSize.arg(kListingLimit))
                            : session.reportFtpFailure(request, job, what, &reported);
        // The listing failure is logged here only when the FTP report did not log it, so one
        // failure gives one line.
        if (!reported && !listing.cause.isEmpty())
            session.report(kErrorListing,
                           texts::kListingFailed.arg(folder, job.host, listing.cause));
        return listing;
    }
}

// An explicit target filename wins; otherwise the text after the last slash of either kind is
// used: "a/b\\c.txt" gives "c.txt", and a URL with no slash gives the whole URL, since cut is -1.
QString deletedName(const ItemJob& job)
{
    if (!job.targetFilename.isEmpty())
        return job.targetFilename;
    const qsizetype cut =
        std::max(job.url.lastIndexOf(QLatin1Char('/')), job.url.lastIndexOf(QLatin1Char('\\')));
    return job.url.mid(cut + 1);
}

} // namespace

ItemOutcome ftpDelete(CurlTransfer& session, const ItemJob& job)
{
    const QString name = deletedName(job);
    if (name.isEmpty() || hasControlCharacter(name) || hasControlCharacter(job.targetDir)) {
        session.report(kErrorUnsafeName, texts::kRefusedToDelete.arg(name));
        return ItemOutcome::failed(texts::kCauseUnsafeName, true);
    }
    FolderCommands folder(session, job, job.targetDir);
    if (folder.send({deleteCommand(name)}))
        return ItemOutcome::succeeded();
    const CurlRequest& request = folder.request();
    if (request.result == CURLE_QUOTE_ERROR || request.result == CURLE_REMOTE_ACCESS_DENIED)
        return ItemOutcome::failed(request.refusal(), true);
    ItemOutcome outcome;
    outcome.cause =
        session.reportFtpFailure(request, job, texts::kDuringDeletion + job.targetDir + name);
    return outcome;
}

ItemOutcome ftpRename(CurlTransfer& session, const ItemJob& job)
{
    const QString& from = job.url;
    const QString& to = job.targetFilename;
    for (const QString& name : {from, to}) {
        if (name.isEmpty() || hasControlCharacter(name) || name.contains(QLatin1Char('/')) ||
            hasControlCharacter(job.targetDir)) {
            session.report(kErrorUnsafeName, texts::kRefusedToRename.arg(from, to));
            return ItemOutcome::failed(texts::kCauseUnsafeName);
        }
    }
    FolderCommands folder(session, job, job.targetDir);
    // Steady keeps a cancel from falling between RNFR and RNTO.
    folder.setTalk(FolderCommands::Talk::Steady);
    if (folder.send(renameCommands(from, to)))
        return ItemOutcome::succeeded();
    // a refusal leaves the file as it was, and the item's failure says so with the reply
    const CurlRequest& request = folder.request();
    if (request.result == CURLE_QUOTE_ERROR || request.result == CURLE_REMOTE_ACCESS_DENIED)
        return ItemOutcome::failed(request.refusal());
    return ItemOutcome::failed(
        session.reportFtpFailure(request, job, texts::kDuringRename + job.targetDir + from));
}

ItemOutcome ftpList(CurlTransfer& session, const ItemJob& job)
{
    QString pattern = job.url;
    // Backslashes count as folder separators, so "a\\b\\*.bmp" splits into folder "a/b/" and mask
    // "*.bmp".
    pattern.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasControlCharacter(pattern)) {
        session.report(kErrorUnsafeName, texts::kRefusedToList.arg(pattern));
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    // Without any slash cut is -1: the folder is empty and the whole pattern is the mask.
    const qsizetype cut = pattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = pattern.left(cut + 1);
    const QString mask = pattern.mid(cut + 1);

    ItemOutcome outcome;
    qsizetype longNames = 0;
    const auto take = [&](const QList<ListingEntry>& entries, const QString& wanted) {
        for (const ListingEntry& entry : entries) {
            // Length is counted in UTF-8 bytes, the form the name has on the wire.
            if (entry.name.toUtf8().size() > kLongestName) {
                ++longNames;
                continue;
            }
            // An empty mask, as for a folder listed from inside or a pattern ending in a slash,
            // takes every entry.
            if (wanted.isEmpty() || matchesMask(entry.name, wanted))
                outcome.details << TFileDetailItem{entry.name, entry.attributes, entry.size,
                                                   entry.modified};
        }
        // Set even when every entry was skipped or none matched: an empty result is still a
        // listing that succeeded.
        outcome.ok = true;
        if (longNames > 0)
            session.report(kErrorListing,
                           texts::kLongNamesSkipped.arg(longNames).arg(kLongestName).arg(pattern));
    };

    // a plain name that is a folder lists that folder's entries, as a server lists a folder
    if (!mask.isEmpty() && !hasWildcard(mask)) {
        const Listing inside =
            fetchListing(session, job, folder + mask + QLatin1Char('/'), job.brief);
        if (inside.result == CURLE_OK) {
            take(inside.entries, QString());
            return outcome;
        }
        // Any failure other than a missing folder is final; only a folder that is not there falls
        // back to listing the parent and matching the name as a mask.
        if (!inside.folderMissing) {
            outcome.cause = inside.cause;
            return outcome;
        }
    }
    const Listing listing = fetchListing(session, job, folder, job.brief);
    if (listing.result == CURLE_OK)
        take(listing.entries, mask);
    else if (listing.folderMissing)
        outcome.ok = outcome.folderMissing = true; // a folder the instrument lacks holds nothing
    else
        outcome.cause = listing.cause;
    return outcome;
}

std::optional<QStringList> briefFileNames(CurlTransfer& session, const ItemJob& job,
                                          const QString& folder)
{
    // The copy's url is the folder, so a failure text names the folder looked at rather than the
    // item's file.
    ItemJob look = job;
    look.url = folder;
    const Listing listing = fetchListing(session, look, folder, true);
    if (listing.result != CURLE_OK)
        return std::nullopt;
    QStringList names;
    for (const ListingEntry& entry : listing.entries) {
        // Folders are left out; only entries without the directory attribute count as file names.
        if ((entry.attributes & kDirectoryAttribute) == 0)
            names << entry.name;
    }
    return names;
}

ItemOutcome ftpFolderCommand(CurlTransfer& session, const ItemJob& job)
{
    // Any protocol other than wpFtpMakeDir is taken as removal.
    const bool make = job.protocol == wpFtpMakeDir;
    const QString& name = job.url;
    if (name.isEmpty() || hasControlCharacter(name) || name.contains(QLatin1Char('/')) ||
        hasControlCharacter(job.targetDir)) {
        session.report(kErrorUnsafeName, texts::kRefusedFolderName.arg(name));
        return ItemOutcome::failed(texts::kCauseUnsafeName);
    }
    FolderCommands folder(session, job, job.targetDir);
    if (folder.send({(make ? "MKD " : "RMD ") + name.toUtf8()}))
        return ItemOutcome::succeeded();
    const CurlRequest& request = folder.request();
    if (request.result == CURLE_QUOTE_ERROR || request.result == CURLE_REMOTE_ACCESS_DENIED)
        return ItemOutcome::failed(request.refusal());
    return ItemOutcome::failed(session.reportFtpFailure(
        request, job,
        (make ? texts::kDuringMakeFolder : texts::kDuringRemoveFolder) + job.targetDir + name));
}

} // namespace zo
