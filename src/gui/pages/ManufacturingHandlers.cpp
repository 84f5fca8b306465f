// The Manufacturing page: recovery files and the instrument's configuration file.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::DeleteRecoveryFilesClick()
{
    const BatchResult result = deleteRecoveryFiles(*m_batches);
    const int asked = static_cast<int>(recoveryFiles().size());
    if (!result.refused)
        showCommandOutcome(deleteOutcome(result, asked, texts::kRecoveryFilesDeleted.arg(asked)));
}

void TZoFtpForm::GetConfigFileClick()
{
    const QString refusal = deviceFolderRefusal(DataDir, addressText());
    if (!refusal.isEmpty()) {
        showErrorOk(this, refusal);
        return;
    }
    const BatchResult result = getConfigFile(*m_batches, deviceFolder(DataDir, addressText()));
    if (!result.refused)
        showCommandOutcome(commandOutcome(result, texts::kFileFetched.arg(kConfigFileName)));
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
    const BatchResult result = putConfigFile(*m_batches, deviceDir);
    if (!result.refused)
        showCommandOutcome(commandOutcome(result, texts::kFileSent.arg(kConfigFileName)));
}

} // namespace zo
