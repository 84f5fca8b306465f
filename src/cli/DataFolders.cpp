/*
 * Finds the folders below Documents for commands. An empty data folder is an error ending the
 * command with kExitFailed, while an address refused as a device folder is a usage problem whose
 * status the report returns.
 */
#include "cli/DataFolders.h"

#include "cli/ExitStatus.h"
#include "cli/UnitReport.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/StartUp.h"

namespace zo::cli {

int needSoftwareFolder(UnitReport& report, QString& softwareFolder)
{
    const QString dataFolder = programDataDir();
    if (dataFolder.isEmpty()) {
        report.error(texts::kNoSoftwareFolder);
        return kExitFailed;
    }
    softwareFolder = softwareFolderFor(dataFolder);
    return kExitOk;
}

int needDeviceFolders(const Invocation& call, QString& dataFolder, QString& deviceDir)
{
    // dataFolder is written even when empty; deviceDir is written only once the address is
    // accepted.
    dataFolder = programDataDir();
    if (dataFolder.isEmpty()) {
        call.report.error(texts::kNoDataFolder);
        return kExitFailed;
    }
    const QString refusal = deviceFolderRefusal(dataFolder, call.host);
    if (!refusal.isEmpty())
        return call.report.usageProblem(refusal);
    deviceDir = deviceFolder(dataFolder, call.host);
    return kExitOk;
}

} // namespace zo::cli
