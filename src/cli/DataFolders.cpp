#include "cli/DataFolders.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "core/files/LocalPaths.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "core/releases/ReleaseTexts.h"
#include "core/window/StartUp.h"

namespace zo::cli {

int needSoftwareFolder(QString& softwareFolder)
{
    const QString dataFolder = dataDirFor(documentsFolder());
    if (dataFolder.isEmpty()) {
        say(texts::kNoSoftwareFolder);
        return kExitFailed;
    }
    softwareFolder = softwareFolderFor(dataFolder);
    return kExitOk;
}

int needDeviceFolders(const QString& host, QString& dataFolder, QString& deviceDir)
{
    dataFolder = dataDirFor(documentsFolder());
    if (dataFolder.isEmpty()) {
        say(texts::kNoDataFolder);
        return kExitFailed;
    }
    const QString refusal = deviceFolderRefusal(dataFolder, host);
    if (!refusal.isEmpty())
        return usageError(refusal);
    deviceDir = deviceFolder(dataFolder, host);
    return kExitOk;
}

} // namespace zo::cli
