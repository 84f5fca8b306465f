// The Manufacturing page: recovery files and the instrument's configuration file.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::DeleteRecoveryFilesClick()
{
    if (pressedWhileCommandRuns(WindowCommand::DeleteRecoveryFiles))
        return;
    // the button's dots promise a question
    if (!confirmDestructive(
            this,
            texts::kConfirmDeleteRecoveryFiles.arg(recoveryFiles().size()).arg(addressText())))
        return;
    const CommandRun run(*this, WindowCommand::DeleteRecoveryFiles);
    if (!run)
        return;
    const BatchResult result = deleteRecoveryFiles(*m_batches);
    const int asked = static_cast<int>(recoveryFiles().size());
    showCommandOutcome(deleteEndText(commandEnd(result), asked,
                                     texts::kRecoveryFilesDeleted.arg(asked), commandLogged()));
}

QString TZoFtpForm::deviceFolderOrRefusal()
{
    const QString refusal = deviceFolderRefusal(DataDir, addressText());
    if (refusal.isEmpty())
        return deviceFolder(DataDir, addressText());
    showErrorOk(this, refusal);
    return {};
}

void TZoFtpForm::GetConfigFileClick()
{
    const CommandRun run(*this, WindowCommand::GetConfigFile);
    if (!run)
        return;
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
    const BatchResult result = getConfigFile(*m_batches, deviceDir);
    showCommandEnd(result, texts::kFileFetched.arg(kConfigFileName));
}

void TZoFtpForm::PutConfigFileClick()
{
    const CommandRun run(*this, WindowCommand::PutConfigFile);
    if (!run)
        return;
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
    const QString missing = putConfigRefusal(deviceDir);
    if (!missing.isEmpty()) {
        showErrorCancel(this, missing);
        return;
    }
    const BatchResult result = putConfigFile(*m_batches, deviceDir);
    showCommandEnd(result, texts::kFileSent.arg(kConfigFileName));
}

} // namespace zo
