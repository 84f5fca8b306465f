/*
 * Turns an instrument's address into its local folders, refuses addresses that cannot name one,
 * and runs the device-page operations (screen dumps, reports, test patterns, factory recovery
 * files) as batches on a DeviceBatches. Each operation returns the BatchResult of its batches
 * added together with +=, so a caller sees the combined outcome of a listing followed by a
 * transfer or delete. The pattern and recovery tables are static lists built on first use and
 * returned by reference.
 */
#include "core/pages/PageOperations.h"

#include "core/files/LocalNames.h"
#include "core/files/LocalPaths.h"
#include "core/pages/PageTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace zo {

QString deviceFolder(const QString& dataDir, const QString& address)
{
    // dataDir is joined as it stands, so it must already end with a separator for the device
    // folder to fall inside it.
    return dataDir + addressFolderName(address) + localSeparator();
}

QString screenDumpFolder(const QString& dataDir, const QString& address)
{
    return deviceFolder(dataDir, address) + QStringLiteral("ScreenDumps") + localSeparator();
}

QString addressFolderProblem(const QString& address)
{
    // an empty address names no instrument; what the batch makes of it is told there
    if (address.isEmpty())
        return {};
    // Empty is treated like None, since a non-empty address was already checked above. A control
    // character gets the same text as a separator.
    switch (localNameProblem(addressFolderName(address))) {
    case LocalNameProblem::None:
    case LocalNameProblem::Empty:
        return {};
    case LocalNameProblem::Dots:
        return texts::kAddressIsDots;
    case LocalNameProblem::Separator:
    case LocalNameProblem::ControlCharacter:
        return texts::kAddressHasSeparator;
    case LocalNameProblem::ForbiddenCharacter:
        return texts::kAddressHasForbiddenCharacter;
    case LocalNameProblem::DeviceName:
        return texts::kAddressIsDeviceName;
    case LocalNameProblem::TrailingDotOrSpace:
        return texts::kAddressEndsWithDotOrSpace;
    }
    // Reached only for a value outside the listed cases.
    return {};
}

QString deviceFolderRefusal(const QString& dataDir, const QString& address)
{
    // without a data folder the paths would fall in whatever folder the program started in
    if (dataDir.isEmpty())
        return texts::kNoDataFolder;
    // The problem text goes in as %2 of kAddressNotAFolder, which carries on with a new sentence,
    // so each problem text ends with a full stop.
    const QString problem = addressFolderProblem(address);
    return problem.isEmpty() ? QString() : texts::kAddressNotAFolder.arg(address, problem);
}

BatchResult fetchAllScreenDumps(DeviceBatches& batches, const std::function<QString()>& folderNow)
{
    QStringList names;
    QList<qint64> sizes;
    BatchResult result = batches.ListRemoteFiles(kScreenDumpPattern, names, false, &sizes);
    // A listing that stopped the command returns its own result with no transfer. A failed listing
    // that did not stop it still goes on with whatever names it gave.
    if (batches.command().stopped())
        return result;
    // folderNow() is asked only now, after the listing, so the folder it names is the one current
    // when the download starts.
    const QString folder = folderNow();
    // the sizes just listed spare a question to the instrument per file
    if (!folder.isEmpty())
        result += batches.TransferFiles(folder, kScreenDumpPrefix, names, false, sizes);
    return result;
}

BatchResult deleteScreenDumps(DeviceBatches& batches, const QStringList& names)
{
    return batches.DeleteRemoteFiles(kScreenDumpPrefix, names);
}

// The delete runs on whatever names the listing left in names, with no check of the listing's
// result in between.
BatchResult deleteAllScreenDumps(DeviceBatches& batches)
{
    QStringList names;
    BatchResult result = batches.ListRemoteFiles(kScreenDumpPattern, names, false);
    result += deleteScreenDumps(batches, names);
    return result;
}

QStringList listReports(DeviceBatches& batches, BatchResult* result)
{
    QStringList names;
    const BatchResult outcome = batches.ListRemoteFiles(kReportsPattern, names, true);
    if (result)
        *result = outcome;
    return names;
}

const QList<PatternFolder>& patternFolders()
{
    // Looked up by tag in patternFolderForTag() and by folder name, ignoring case, in
    // patternFolderNamed(). For example, "palyuv" finds tag 0. Both return the first match, or
    // nullopt.
    static const QList<PatternFolder> folders = {
        {0, QStringLiteral("PALyuv"), 0},  {1, QStringLiteral("NTSCyuv"), 1},
        {2, QStringLiteral("720yuv"), 0},  {3, QStringLiteral("720rgb"), 1},
        {4, QStringLiteral("1035yuv"), 0}, {5, QStringLiteral("1080yuv"), 0},
        {6, QStringLiteral("1080rgb"), 1},
    };
    return folders;
}

std::optional<PatternFolder> patternFolderForTag(int tag)
{
    for (const PatternFolder& entry : patternFolders()) {
        if (entry.tag == tag)
            return entry;
    }
    return std::nullopt;
}

std::optional<PatternFolder> patternFolderNamed(const QString& folder)
{
    for (const PatternFolder& entry : patternFolders()) {
        if (entry.folder.compare(folder, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

QStringList listPatterns(DeviceBatches& batches, const QString& folder, BatchResult* result)
{
    QStringList names;
    // For example, folder "PALyuv" lists "patterns/PALyuv".
    const BatchResult outcome = batches.ListRemoteFiles(kPatternsPrefix + folder, names, false);
    if (result)
        *result = outcome;
    return names;
}

BatchResult uploadPatterns(DeviceBatches& batches, const QStringList& localPaths,
                           const QString& folder)
{
    // files dropped together may come from several folders: one batch per folder, in order
    QMap<QString, QStringList> namesByFolder;
    QStringList folderOrder;
    // Paths that are not existing files, such as folders or missing paths, are skipped without a
    // word. Each file's folder becomes an absolute native path with a trailing separator, so two
    // spellings of one folder share a batch.
    for (const QString& path : localPaths) {
        const QFileInfo file(path);
        if (!file.isFile())
            continue;
        const QString localDir =
            withTrailingSeparator(QDir::toNativeSeparators(file.absolutePath()));
        // QMap keeps its keys sorted, so folderOrder keeps the order in which folders were first
        // met. For example, a\x, b\y, a\z gives a batch for a with x and z, then one for b with y.
        if (!namesByFolder.contains(localDir))
            folderOrder << localDir;
        namesByFolder[localDir] << file.fileName();
    }
    const QString prefix = QStringLiteral("patterns\\") + folder + QStringLiteral("\\");
    BatchResult result;
    // Every folder's batch runs even after an earlier one fails, and their results are added
    // together.
    for (const QString& localDir : folderOrder)
        result += batches.ReplaceRemoteFiles(localDir, prefix, namesByFolder.value(localDir));
    return result;
}

const QStringList& recoveryFiles()
{
    // Fourteen names, each relative to kRecoveryPrefix, some of them in its xilinx subfolder.
    static const QStringList names = {
        QStringLiteral("tsg"),
        QStringLiteral("check.txt"),
        QStringLiteral("check.md5"),
        QStringLiteral("CvZo.Dlg"),
        QStringLiteral("xilinx\\xilinx"),
        QStringLiteral("xilinx\\xilinx.bin"),
        QStringLiteral("xilinx\\newcpld"),
        QStringLiteral("xilinx\\cpld.xsvf"),
        QStringLiteral("xilinx\\cpld_00.xsvf"),
        QStringLiteral("xilinx\\cpld_01.xsvf"),
        QStringLiteral("xilinx\\cpld_02.xsvf"),
        QStringLiteral("xilinx\\fpga_00.bin"),
        QStringLiteral("xilinx\\fpga_01.bin"),
        QStringLiteral("xilinx\\fpga_02.bin"),
    };
    return names;
}

BatchResult deleteRecoveryFiles(DeviceBatches& batches)
{
    return batches.DeleteRemoteFiles(kRecoveryPrefix, recoveryFiles());
}

} // namespace zo
