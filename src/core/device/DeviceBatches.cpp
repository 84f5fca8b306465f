#include "core/device/DeviceBatches.h"

#include "core/device/DeviceAccount.h"
#include "core/device/RemotePath.h"
#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/files/LocalPaths.h"
#include "core/files/NewFolders.h"
#include "core/listing/FtpListing.h"

#include <QObject>

namespace zo {

BatchResult& BatchResult::operator+=(const BatchResult& other)
{
    items += other.items;
    failed += other.failed;
    unreachable = unreachable || other.unreachable;
    lostContact = lostContact || other.lostContact;
    if (failureCause.isEmpty())
        failureCause = other.failureCause;
    refused = refused || other.refused;
    cancelled = cancelled || other.cancelled;
    folderMissing = folderMissing || other.folderMissing;
    return *this;
}

int BatchHost::ftpPort() const
{
    return devicePort();
}

DeviceBatches::DeviceBatches(TWebCopy& webCopy, BatchHost& host) : m_webCopy(webCopy), m_host(host)
{
    QObject::connect(&m_webCopy, &TWebCopy::OnErrorInfo, &m_webCopy, [this](int code) {
        if (code == kErrorConnect)
            m_connectFailed = true;
        else if (cancelsBatch(code))
            m_contactLost = true;
    });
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
    m_host.appendErrorLog(texts::kRefusedWhileRunning);
    result.refused = true;
    return true;
}

TWebCopyItem& DeviceBatches::addDeviceItem()
{
    TWebCopyItem& item = m_webCopy.Items.Add();
    item.FTPHost = m_host.addressText();
    item.FTPUserID = kDeviceUser;
    item.FTPPassword = kDevicePassword;
    item.FTPPort = m_host.ftpPort();
    return item;
}

BatchResult DeviceBatches::execute()
{
    m_connectFailed = false;
    m_contactLost = false;
    m_webCopy.Execute();
    BatchResult result;
    result.items = m_webCopy.Items.Count();
    for (int index = 0; index < result.items; ++index) {
        const TWebCopyItem& item = m_webCopy.Items[index];
        if (item.Success)
            continue;
        ++result.failed;
        if (result.failureCause.isEmpty())
            result.failureCause = item.FailureCause;
    }
    result.unreachable = m_connectFailed;
    result.lostContact = m_contactLost && !m_connectFailed;
    result.cancelled = m_webCopy.wasCancelled() && !m_connectFailed && !m_contactLost;
    return result;
}

BatchResult DeviceBatches::DeleteRemoteFiles(const QString& remotePrefix, const QStringList& names)
{
    BatchResult result;
    if (refuseWhileRunning(result))
        return result;
    m_webCopy.Items.Clear();
    for (const QString& name : names) {
        const RemoteSplit split = splitRemotePath(remotePrefix, name);
        TWebCopyItem& item = addDeviceItem();
        item.TargetDir = split.folder;
        item.URL = split.file;
        item.Protocol = wpFtpDelete;
    }
    result = execute();
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::TransferFiles(const QString& localDir, const QString& remotePrefix,
                                         const QStringList& names, bool upload,
                                         const QList<qint64>& listedSizes)
{
    return transfer(localDir, remotePrefix, names, upload ? Direction::Upload : Direction::Download,
                    listedSizes);
}

BatchResult DeviceBatches::ReplaceRemoteFiles(const QString& localDir, const QString& remotePrefix,
                                              const QStringList& names)
{
    return transfer(localDir, remotePrefix, names, Direction::SafeUpload);
}

BatchResult DeviceBatches::transfer(const QString& localDir, const QString& remotePrefix,
                                    const QStringList& names, Direction direction,
                                    const QList<qint64>& listedSizes)
{
    // sizes that do not pair up with the names are not used
    const bool sized = listedSizes.size() == names.size();
    const bool upload = direction != Direction::Download;
    BatchResult result;
    if (refuseWhileRunning(result))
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
            item.URL = localPathOf(localDir, name);
            item.Protocol = wpFtpUpload;
            item.TargetDir = split.folder;
            item.TargetFilename = split.file;
            item.ReplaceSafely = direction == Direction::SafeUpload;
        } else {
            item.URL = remoteDownloadPath(remotePrefix, name);
            item.Protocol = wpFtp;
            item.TargetDir = localDir;
            item.TargetFilename = split.file;
            item.ListedSize = sized ? listedSizes[position] : -1;
        }
    }
    result = execute();
    madeFolders.removeEmpty();
    if (m_host.isBusy())
        ReportFailedTransfers();
    m_webCopy.Items.Clear();
    return result;
}

BatchResult DeviceBatches::ListRemoteFiles(const QString& remotePattern, QStringList& names,
                                           bool wantDirectories, QList<qint64>* sizes)
{
    BatchResult result;
    if (refuseWhileRunning(result))
        return result;
    m_webCopy.Items.Clear();
    TWebCopyItem& item = addDeviceItem();
    item.URL = remotePattern;
    item.Protocol = wpFtpList;
    item.TargetDir.clear();
    result = execute();
    ReportFailedTransfers();
    result.folderMissing = m_webCopy.Items[0].FolderMissing;
    if (m_webCopy.Items[0].Success) {
        for (const TFileDetailItem& entry : m_webCopy.Items[0].FileDetails) {
            const bool isDirectory = (entry.Attributes & kDirectoryAttribute) != 0;
            if (isDirectory != wantDirectories)
                continue;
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
    if (refuseWhileRunning(result))
        return result;
    m_webCopy.Items.Clear();
    TWebCopyItem& item = m_webCopy.Items.Add();
    item.Protocol = wpHttp;
    item.URL = url;
    item.TargetDir = targetDir;
    item.SizeLimit = rules.sizeLimit;
    item.TimeLimitMs = rules.timeLimitMs;
    item.MustBeZip = rules.zipArchive;
    result = execute();
    if (report == ReportWhen::Always || m_host.isBusy())
        ReportFailedTransfers();
    m_webCopy.Items.Clear();
    return result;
}

void DeviceBatches::ReportFailedTransfers()
{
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
            // the file on the instrument, not the local copy it was sent from
            line = texts::kFailedFtpUpload + item.TargetDir + item.TargetFilename;
            break;
        case wpFtpList:
            noted = true;
            continue;
        default:
            continue;
        }
        if (!item.FailureCause.isEmpty())
            line += QStringLiteral(": ") + item.FailureCause;
        m_host.appendErrorLog(line);
        noted = true;
    }
    if (noted)
        m_host.showErrorLog();
}

} // namespace zo
