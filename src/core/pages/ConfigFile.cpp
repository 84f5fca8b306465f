/*
 * Gets and puts the instrument's config file, keeping the copy that each transfer would overwrite
 * under a fresh name built from the time. getConfigFile copies the local file aside, fetches the
 * unit's file over it, then drops the copy if the fetch failed or the content did not change.
 * putConfigFile lists the unit's config, downloads an existing one to a fresh local name, and only
 * then replaces it on the unit; a failed listing or download stops before the upload. problem is
 * set when keeping a copy failed.
 */
#include "core/pages/ConfigFile.h"

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zo {
namespace {

// the most copies kept within one second before giving up
constexpr int kMostInOneSecond = 100;
const QString kConfigListing = QStringLiteral("/") + kConfigFileName;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the local file to a fresh dated name; the copy's path, or empty with why.
QString keepLocalCopy(const QString& deviceDir, const QDateTime& now, QString& why)
{
    for (int attempt = 0; attempt < kMostInOneSecond; ++attempt) {
        const QString name = freshKeptConfigName(deviceDir, now);
        if (name.isEmpty())
            break;
        // QFile::copy never replaces a file: one that appeared meanwhile leaves the next name
        QFile source(localConfigFile(deviceDir));
        if (source.copy(deviceDir + name))
            return deviceDir + name;
        // The copy failed although the name is still free, so the failure is real and its reason
        // is returned; otherwise the loop asks for the next name.
        if (!QFileInfo::exists(deviceDir + name)) {
            why = source.errorString();
            return {};
        }
    }
    why = texts::kNoFreeName;
    return {};
}

QString causeOf(const BatchResult& result)
{
    return result.failureCause.isEmpty() ? texts::kNoCauseGiven : result.failureCause;
}

BatchResult notKept(const QString& cause)
{
    BatchResult result;
    // One item and one failure carry the cause, so the result reads like a single failed transfer.
    result.items = 1;
    result.failed = 1;
    result.failureCause = cause;
    return result;
}

} // namespace

QString localConfigFile(const QString& deviceDir)
{
    return deviceDir + kConfigFileName;
}

QString freshKeptConfigName(const QString& folder, const QDateTime& keptAt)
{
    const QString stamp = keptAt.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    for (int number = 1; number <= kMostInOneSecond; ++number) {
        // Number 1 gives "system <stamp>.cfg", and 2 gives "system <stamp> (2).cfg".
        const QString name =
            QStringLiteral("system %1%2.cfg")
                .arg(stamp, number == 1 ? QString() : QStringLiteral(" (%1)").arg(number));
        const QFileInfo candidate(QDir(folder).filePath(name));
        // QFileInfo::exists reports false for a dangling symlink, so isSymLink is tested too, so
        // that such a link's name is never reused.
        if (!candidate.exists() && !candidate.isSymLink())
            return name;
    }
    return {};
}

ConfigExchange getConfigFile(DeviceBatches& batches, const QString& deviceDir, const QDateTime& now)
{
    ConfigExchange got;
    const QString local = localConfigFile(deviceDir);
    QString kept;
    // Only an existing regular file is copied aside.
    if (QFileInfo(local).isFile()) {
        QString why;
        kept = keepLocalCopy(deviceDir, now, why);
        if (kept.isEmpty()) {
            got.problem = texts::kConfigLocalNotKept.arg(why);
            got.result = notKept(got.problem);
            return got;
        }
    }
    got.result = batches.TransferFiles(deviceDir, kConfigPrefix, {kConfigFileName}, false);
    if (kept.isEmpty())
        return got;
    // a copy that holds what the new one holds, or that nothing replaced, is not kept twice
    if (!got.result.succeeded() || contentOf(kept) == contentOf(local))
        QFile::remove(kept);
    else
        got.keptAs = kept;
    return got;
}

QString configDoneText(const ConfigExchange& exchange, const QString& done, const QString& keptText)
{
    if (exchange.keptAs.isEmpty())
        return done;
    // Only the kept copy's file name fills %1, not its folder.
    return done + QStringLiteral("; ") + keptText.arg(QFileInfo(exchange.keptAs).fileName());
}

QString putConfigRefusal(const QString& deviceDir)
{
    // Empty means the put may go ahead.
    return QFileInfo(localConfigFile(deviceDir)).isFile() ? QString() : texts::kNoConfigFile;
}

ConfigExchange putConfigFile(DeviceBatches& batches, const QString& deviceDir, const QDateTime& now)
{
    ConfigExchange put;
    QStringList names;
    QList<qint64> sizes;
    put.result = batches.ListRemoteFiles(kConfigListing, names, false, &sizes);
    if (!put.result.succeeded()) {
        put.problem = texts::kConfigUnitNotKept.arg(causeOf(put.result));
        put.result.failureCause = put.problem;
        return put;
    }
    // the instruments' file system may not mind letter case
    const qsizetype listed = names.indexOf(QRegularExpression(
        QRegularExpression::escape(kConfigFileName), QRegularExpression::CaseInsensitiveOption));
    if (listed >= 0) {
        const QString name = freshKeptConfigName(deviceDir, now);
        // When no fresh name is free, a failed result stands in for the download, and nothing is
        // fetched.
        const BatchResult fetched =
            name.isEmpty() ? notKept(texts::kNoFreeName)
                           : batches.DownloadFilesAs(deviceDir, kConfigPrefix, {names[listed]},
                                                     {name}, {sizes[listed]});
        // The result sums the listing and the download, so its counts cover both batches.
        put.result += fetched;
        if (!fetched.succeeded()) {
            put.problem = texts::kConfigUnitNotKept.arg(causeOf(fetched));
            put.result.failureCause = put.problem;
            return put;
        }
        put.keptAs = deviceDir + name;
    }
    // Reached only after the unit's copy is kept, or when the listing showed none.
    put.result += batches.ReplaceRemoteFiles(deviceDir, kConfigPrefix, {kConfigFileName});
    return put;
}

} // namespace zo
