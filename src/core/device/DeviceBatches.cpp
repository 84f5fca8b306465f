/*
 * Builds and runs batches of FTP and HTTP items for the instrument's user commands on the shared
 * TWebCopy transfer component. Each public operation first asks skipBatch whether it may run, then
 * clears the component's items and adds one item per name, addressed through addressItem with the
 * fixed device account. execute then gives the planned sizes to the command's progress, runs the
 * component, and turns each item's Success, together with the flags the OnErrorInfo handler set,
 * into a BatchResult. Every operation clears the items again once it has read them. Clean-up runs
 * on a second component owned here, with short limits and its own error handler, so the command's
 * cancel never reaches it.
 */
#include "core/device/DeviceBatches.h"

#include "core/device/DeviceAccount.h"
#include "core/device/RemotePath.h"
#include "core/device/TransferTexts.h"
#include "core/engine/CurlTransfer.h"
#include "core/engine/TWebCopy.h"
#include "core/files/LocalPaths.h"
#include "core/files/NewFolders.h"
#include "core/listing/FtpListing.h"

#include <QObject>
#include <algorithm>

namespace zo {
namespace {

// A rename is one short exchange on the control connection: an instrument that has not
// answered one in this time is taken as gone, so a swap never holds the window (or its closing)
// for the minute a silent transfer gets.
constexpr int kRenameLimitMs = 10000;

} // namespace

// Counts add up, and strongerEnd picks the stop to keep. The failure cause stays the left side's
// when it has one, else it takes the other's, so a sum of batches keeps the earliest known cause.
BatchResult& BatchResult::operator+=(const BatchResult& other)
{
    items += other.items;
    failed += other.failed;
    stop = strongerEnd(stop, other.stop);
    if (failureCause.isEmpty())
        failureCause = other.failureCause;
    folderMissing = folderMissing || other.folderMissing;
    return *this;
}

int BatchHost::ftpPort() const
{
    return devicePort();
}

DeviceBatches::DeviceBatches(TWebCopy& webCopy, BatchHost& host)
    : m_webCopy(webCopy), m_host(host), m_cleanUpCopy(std::make_unique<TWebCopy>())
{
    // This handler only sets flags for execute to read once Execute returns. A connect error sets
    // m_connectFailed, the other codes cancelsBatch names set m_contactLost, and any other code
    // sets neither.
    QObject::connect(&m_webCopy, &TWebCopy::OnErrorInfo, &m_webCopy, [this](int code) {
        if (code == kErrorConnect)
            m_connectFailed = true;
        else if (cancelsBatch(code))
            m_contactLost = true;
    });
    // One short limit, kCleanUpTalkMs, applies to connecting, to silence and to a whole request,
    // so clean-up on a gone instrument does not wait long at any stage.
    m_cleanUpCopy->setConnectTimeoutMs(kCleanUpTalkMs);
    m_cleanUpCopy->setStallTimeoutMs(kCleanUpTalkMs);
    m_cleanUpCopy->setRequestTimeoutMs(kCleanUpTalkMs);
    QObject::connect(m_cleanUpCopy.get(), &TWebCopy::OnErrorInfo, m_cleanUpCopy.get(),
                     [this](int code, const QString& text) { handleCleanUpError(code, text); });
    // The clock must run before followTransfers connects, because its handlers read it for every
    // progress sample.
    m_clock.start();
    followTransfers(m_command.progress(), m_webCopy, m_clock);
}

DeviceBatches::~DeviceBatches() = default;

// Marking the command first makes every later batch stop in skipBatch, while CancelCopy stops the
// batch that is running now.
void DeviceBatches::cancelCommand()
{
    m_command.cancel();
    m_webCopy.CancelCopy();
}

// Returns true when the batch must not run. If another batch is running, stop is Refused and the
// counts stay 0. If the command has stopped, every item counts as tried and failed: 4 names give
// items 4, failed 4, and the command's stop.
bool DeviceBatches::skipBatch(BatchResult& result, qsizetype items)
{
    if (refuseWhileRunning(result))
        return true;
    if (!m_command.stopped())
        return false;
    result.items = static_cast<int>(items);
    result.failed = static_cast<int>(items);
    result.stop = m_command.stop();
    return true;
}

void DeviceBatches::handleCleanUpError(int errorCode, const QString& errorInfo)
{
    // the command has told of an unreachable instrument once already
    if (!(errorCode == kErrorConnect && m_command.unreachable()))
        m_host.appendErrorLog(errorInfo);
    // the instrument counts as gone for the rest of the clean-up
    if (cancelsBatch(errorCode))
        m_cleanUpCopy->CancelCopy();
}

bool DeviceBatches::cancelsBatch(int errorCode)
{
    return errorCode == kErrorConnect || errorCode == kErrorTimeout || errorCode == kErrorBrokenOff;
}

void DeviceBatches::handleErrorInfo(int errorCode, const QString& errorInfo)
{
    m_host.appendErrorLog(errorInfo);
    if (cancelsBatch(errorCode))
        m_webCopy.CancelCopy();
}

bool DeviceBatches::refuseWhileRunning(BatchResult& result)
{
    // the transfer component runs one batch at a time; a second one would wreck the first
    if (!m_webCopy.isExecuting())
        return false;
    // Only the log line and the stop are set. items and failed stay 0, since nothing was tried.
    m_host.appendErrorLog(texts::kRefusedWhileRunning);
    result.stop = BatchEnd::Refused;
    return true;
}

// Adds the item to the given component's list and points it at the instrument, so callers only set
// what the item does.
TWebCopyItem& DeviceBatches::addDeviceItem(TWebCopy& webCopy)
{
    TWebCopyItem& item = webCopy.Items.Add();
    addressItem(item);
    return item;
}

void DeviceBatches::addressItem(TWebCopyItem& item) const
{
    // When the command has a pinned address, it is used in place of the host's current address
    // text. Otherwise addressText is read again for each item.
    item.FTPHost =
        m_command.pinnedAddress().isEmpty() ? m_host.addressText() : m_command.pinnedAddress();
    item.FTPUserID = kDeviceUser;
    item.FTPPassword = kDevicePassword;
    item.FTPPort = m_host.ftpPort();
}

void DeviceBatches::prepareOwnComponent(TWebCopy& talk)
{
    talk.Agent = m_webCopy.Agent;
    talk.FTPPassive = m_webCopy.FTPPassive;
    // reaching the instrument may take what any command may; once there, it answers soon
    talk.setConnectTimeoutMs(m_webCopy.connectTimeoutMs());
    // A 60000 ms command stall limit gives 10000 here, while a 5000 ms one stays 5000.
    talk.setStallTimeoutMs(std::min(m_webCopy.stallTimeoutMs(), kRenameLimitMs));
    // The connection's context is talk itself. talk's errors go to the log, and one that
    // cancelsBatch names cancels only talk, never the command's component.
    QObject::connect(&talk, &TWebCopy::OnErrorInfo, &talk,
                     [this, &talk](int code, const QString& text) {
                         m_host.appendErrorLog(text);
                         if (cancelsBatch(code))
                             talk.CancelCopy();
                     });
}

BatchResult DeviceBatches::execute()
{
    // Reset for each run, so an error of an earlier batch does not mark this one.
    m_connectFailed = false;
    m_contactLost = false;
    // Sizes are added only while the command runs. Outside a command the progress totals stay as
    // they are.
    if (m_command.running())
        m_command.progress().addBatch(plannedSizes(m_webCopy.Items));
    m_webCopy.Execute();
    BatchResult result;
    result.items = m_webCopy.Items.Count();
    // failureCause ends up as the first non-empty cause among the failed items, in item order.
    for (int index = 0; index < result.items; ++index) {
        const TWebCopyItem& item = m_webCopy.Items[index];
        if (item.Success)
            continue;
        ++result.failed;
        if (result.failureCause.isEmpty())
            result.failureCause = item.FailureCause;
    }
    // The order gives a single end. Unreachable wins over LostContact, which wins over a plain
    // cancel, so a connect error followed by a cancel reads Unreachable.
    if (m_connectFailed)
        result.stop = BatchEnd::Unreachable;
    else if (m_contactLost)
        result.stop = BatchEnd::LostContact;
    else if (m_webCopy.wasCancelled())
        result.stop = BatchEnd::Cancelled;
    // Every batch's end goes to the command, Done included, and skipBatch consults the command's
    // stopped() for the batches after it.
    m_command.noteBatchEnd(result.stop);
    return result;
}

BatchResult DeviceBatches::DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names)
{
    BatchResult result;
    if (skipBatch(result, names.size()))
        return result;
    m_webCopy.Items.Clear();
    for (const QString& name : names) {
        // The delete item names the file in URL and its folder in TargetDir, as splitRemotePath
        // divides the name under the prefix.
        const RemoteSplit split = splitRemotePath(remotePrefix, name);
        TWebCopyItem& item = addDeviceItem();
        item.TargetDir = split.folder;
        item.URL = split.file;
        item.Protocol = wpFtpDelete;
    }
    result = execute();
    // Cleared after the results are read, so no item of this batch stays for the next one.
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::TransferFiles(const QString& localDir, const QString& remotePrefix,
                                         const QStringList& names, bool upload,
                                         const QList<qint64>& listedSizes)
{
    // Without other names, each file keeps its name at both ends.
    return transfer(localDir, remotePrefix, names,
                    {upload ? Direction::Upload : Direction::Download, listedSizes, {}, nullptr});
}

BatchResult DeviceBatches::DownloadFilesAs(const QString& localDir, const QString& remotePrefix,
                                           const QStringList& names, const QStringList& localNames,
                                           const QList<qint64>& listedSizes)
{
    return transfer(localDir, remotePrefix, names,
                    {Direction::Download, listedSizes, localNames, nullptr});
}

BatchResult DeviceBatches::ReplaceRemoteFiles(const QString& localDir, const QString& remotePrefix,
                                              const QStringList& names)
{
    // SafeUpload sets ReplaceSafely on each item; listed sizes do not apply to uploads.
    return transfer(localDir, remotePrefix, names, {Direction::SafeUpload, {}, {}, nullptr});
}

BatchResult DeviceBatches::UploadFilesAs(const QString& localDir, const QString& remotePrefix,
                                         const QStringList& names, const QStringList& remoteNames,
                                         QList<bool>& arrived)
{
    return transfer(localDir, remotePrefix, names, {Direction::Upload, {}, remoteNames, &arrived});
}

BatchResult DeviceBatches::transfer(const QString& localDir, const QString& remotePrefix,
                                    const QStringList& names, const Transfer& how)
{
    const Direction direction = how.direction;
    const QList<qint64>& listedSizes = how.listedSizes;
    // sizes or names that do not pair up with the names are not used
    const bool sized = listedSizes.size() == names.size();
    const bool renamed = how.otherNames.size() == names.size();
    const bool upload = direction != Direction::Download;
    // The flags are filled before skipBatch, so a refused or skipped batch still gives one false
    // per name.
    if (how.successes)
        how.successes->fill(false, names.size());
    BatchResult result;
    if (skipBatch(result, names.size()))
        return result;
    m_webCopy.Items.Clear();
    // each download makes the folder as it stores its file; one the batch made and left empty
    // goes again
    const NewFolders madeFolders(upload ? QString() : localDir);
    for (qsizetype position = 0; position < names.size(); ++position) {
        const QString& name = names[position];
        const RemoteSplit split = splitRemotePath(remotePrefix, name);
        TWebCopyItem& item = addDeviceItem();
        if (upload) {
            // The local file is the source, and TargetFilename is the remote name: the given one,
            // or the other name at the same position.
            item.URL = localPathOf(localDir, name);
            item.Protocol = wpFtpUpload;
            item.TargetDir = split.folder;
            item.TargetFilename = renamed ? how.otherNames[position] : split.file;
            // With another remote name, the failure report shows the file's own name.
            // SizeCheckedLater marks the size check the caller makes with one listing after the
            // batch.
            if (renamed) {
                item.ShownName = split.file;
                item.SizeCheckedLater = true;
            }
            item.ReplaceSafely = direction == Direction::SafeUpload;
        } else {
            item.URL = remoteDownloadPath(remotePrefix, name);
            item.Protocol = wpFtp;
            item.TargetDir = localDir;
            item.TargetFilename = renamed ? how.otherNames[position] : split.file;
            // -1 makes plannedSizes treat the size as unknown, so the progress adds it only when
            // the transfer reports a total.
            item.ListedSize = sized ? listedSizes[position] : -1;
        }
    }
    result = execute();
    // This runs whatever the outcome, so folders the batch created and left empty go again even
    // after a failure.
    madeFolders.removeEmpty();
    // Items keep the order of names, so item i's Success is name i's flag.
    if (how.successes) {
        for (int index = 0; index < m_webCopy.Items.Count(); ++index)
            (*how.successes)[index] = m_webCopy.Items[index].Success;
    }
    // the items of a cancelled command did not fail: what they did not do, they were told not to
    if (m_host.isBusy() && !m_command.cancelled())
        ReportFailedTransfers();
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::RenameRemoteFiles(const QString& remoteFolder,
                                             QList<FolderStep>& renames)
{
    BatchResult result;
    if (skipBatch(result, renames.size()))
        return result;
    m_webCopy.Items.Clear();
    for (const FolderStep& rename : renames) {
        TWebCopyItem& item = addDeviceItem();
        item.Protocol = wpFtpRename;
        item.TargetDir = remoteFolder;
        item.URL = rename.name;
        item.TargetFilename = rename.newName;
        // The first failed rename ends the batch, so later steps keep done false. Each rename is
        // bounded by kRenameLimitMs.
        item.EndsBatchOnFailure = true;
        item.TimeLimitMs = kRenameLimitMs;
    }
    result = execute();
    // Steps and items share positions, so each step gets its own item's Success.
    for (int index = 0; index < m_webCopy.Items.Count(); ++index)
        renames[index].done = m_webCopy.Items[index].Success;
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::CleanUpRemoteFolder(const QString& remoteFolder,
                                               QList<FolderStep>& steps,
                                               std::optional<QStringList>* filesAfterwards)
{
    BatchResult result;
    TWebCopy& cleanUp = *m_cleanUpCopy;
    // Reset first, so a refused call also leaves it empty.
    if (filesAfterwards)
        filesAfterwards->reset();
    // Clean-up runs neither beside a command batch nor beside another clean-up. Only the first
    // case is logged.
    if (refuseWhileRunning(result) || cleanUp.isExecuting()) {
        result.stop = BatchEnd::Refused;
        return result;
    }
    // The mode is copied on each call; the timeouts were set once in the constructor.
    cleanUp.Agent = m_webCopy.Agent;
    cleanUp.FTPPassive = m_webCopy.FTPPassive;
    cleanUp.Items.Clear();
    for (const FolderStep& step : steps) {
        TWebCopyItem& item = addDeviceItem(cleanUp);
        item.TargetDir = remoteFolder;
        item.URL = step.name;
        if (step.kind == FolderStep::Rename) {
            item.Protocol = wpFtpRename;
            item.TargetFilename = step.newName;
        } else {
            item.Protocol = wpFtpDelete;
        }
    }
    // The listing goes after all steps, so it shows the folder as they left it. Its pattern is
    // remoteFolder followed by '*'.
    if (filesAfterwards) {
        TWebCopyItem& item = addDeviceItem(cleanUp);
        item.Protocol = wpFtpList;
        item.URL = remoteFolder + QLatin1Char('*');
    }
    cleanUp.Execute();
    result.items = cleanUp.Items.Count();
    // The listing item counts in items and failed like a step but has no step to mark.
    for (int index = 0; index < result.items; ++index) {
        const bool done = cleanUp.Items[index].Success;
        if (!done)
            ++result.failed;
        if (index < steps.size())
            steps[index].done = done;
    }
    // The listing sits right after the steps, at index steps.size(): with 3 steps it is item 3.
    const int listing = static_cast<int>(steps.size());
    if (filesAfterwards && cleanUp.Items[listing].Success) {
        QStringList files;
        for (const TFileDetailItem& entry : cleanUp.Items[listing].FileDetails) {
            // Entries with the directory attribute are left out, so the list holds files only.
            if ((entry.Attributes & kDirectoryAttribute) == 0)
                files << entry.Name;
        }
        *filesAfterwards = files;
    }
    // In this code only handleCleanUpError cancels this component, on an error cancelsBatch names,
    // so a cancel reads as an unreachable instrument.
    if (cleanUp.wasCancelled())
        result.stop = BatchEnd::Unreachable;
    cleanUp.Items.Clear();
    return result;
}

BatchResult DeviceBatches::ListRemoteFiles(const QString& remotePattern, QStringList& names,
                                           bool wantDirectories, QList<qint64>* sizes)
{
    BatchResult result;
    if (skipBatch(result, 1))
        return result;
    m_webCopy.Items.Clear();
    TWebCopyItem& item = addDeviceItem();
    item.URL = remotePattern;
    item.Protocol = wpFtpList;
    item.TargetDir.clear();
    result = execute();
    // This is reported whatever isBusy says. A failed listing adds no line but still shows the
    // error log.
    ReportFailedTransfers();
    // Read even when the listing failed, so a missing folder can be told apart from other
    // failures.
    result.folderMissing = m_webCopy.Items[0].FolderMissing;
    if (m_webCopy.Items[0].Success) {
        for (const TFileDetailItem& entry : m_webCopy.Items[0].FileDetails) {
            const bool isDirectory = (entry.Attributes & kDirectoryAttribute) != 0;
            if (isDirectory != wantDirectories)
                continue;
            // Names isSafeLocalName rejects are logged and left out of names and sizes alike, so
            // both lists keep matching positions.
            if (!isSafeLocalName(entry.Name)) {
                m_host.appendErrorLog(texts::kUnsafeRemoteName.arg(entry.Name));
                continue;
            }
            names << entry.Name;
            if (sizes)
                *sizes << entry.Size;
        }
    }
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::DownloadHttp(const QString& url, const QString& targetDir,
                                        ReportWhen report, const HttpRules& rules)
{
    BatchResult result;
    if (skipBatch(result, 1))
        return result;
    m_webCopy.Items.Clear();
    // Added with Items.Add rather than addDeviceItem, so the item gets no device account, address
    // or port.
    TWebCopyItem& item = m_webCopy.Items.Add();
    item.Protocol = wpHttp;
    item.URL = url;
    item.TargetDir = targetDir;
    item.SizeLimit = rules.sizeLimit;
    item.TimeLimitMs = rules.timeLimitMs;
    item.MustBeZip = rules.zipArchive;
    result = execute();
    // Always reports even when no user operation runs; WhileBusy reports only while isBusy holds.
    if (report == ReportWhen::Always || m_host.isBusy())
        ReportFailedTransfers();
    m_webCopy.Items.Clear();
    return result;
}

void DeviceBatches::ReportFailedTransfers()
{
    // noted decides whether the log is shown. Any logged line sets it, and so does a failed
    // listing, which logs no line of its own.
    bool noted = false;
    for (int index = 0; index < m_webCopy.Items.Count(); ++index) {
        const TWebCopyItem& item = m_webCopy.Items[index];
        if (item.Success)
            continue;
        QString line;
        switch (item.Protocol) {
        case wpHttp:
            line = texts::kFailedHttpDownload + item.URL;
            break;
        case wpFtp:
            line = texts::kFailedFtpDownload + item.URL;
            break;
        case wpFtpUpload:
            // the file on the instrument as the user knows it, not the local copy it was sent
            // from nor a temporary name it was sent under
            line = texts::kFailedFtpUpload + item.TargetDir +
                   (item.ShownName.isEmpty() ? item.TargetFilename : item.ShownName);
            break;
        case wpFtpList:
            noted = true;
            continue;
        // Deletes and renames get no line in this report.
        default:
            continue;
        }
        // A failed download with a cause gives the failed-download text, the URL, ": " and the
        // cause. Without a cause the line ends at the URL.
        if (!item.FailureCause.isEmpty())
            line += QStringLiteral(": ") + item.FailureCause;
        m_host.appendErrorLog(line);
        noted = true;
    }
    if (noted)
        m_host.showErrorLog();
}

} // namespace zo
