// The Manufacturing page: recovery files and the instrument's configuration file.

#include "core/pages/PageOperations.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::DeleteRecoveryFilesClick()
{
    deleteRecoveryFiles(*m_batches);
}

void TZoFtpForm::GetConfigFileClick()
{
    const QString refusal = deviceFolderRefusal(DataDir, addressText());
    if (!refusal.isEmpty()) {
        showErrorOk(this, refusal);
        return;
    }
    getConfigFile(*m_batches, deviceFolder(DataDir, addressText()));
}

void TZoFtpForm::PutConfigFileClick()
{
    const QString refusal = deviceFolderRefusal(DataDir, addressText());
    if (!refusal.isEmpty()) {
        showErrorOk(this, refusal);
        return;
    }
    const QString deviceDir = deviceFolder(DataDir, addressText());
    const QString missing = putConfigRefusal(deviceDir);
    if (!missing.isEmpty()) {
        showErrorCancel(this, missing);
        return;
    }
    putConfigFile(*m_batches, deviceDir);
}

} // namespace zo
