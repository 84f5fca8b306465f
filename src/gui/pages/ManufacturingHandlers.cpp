// The Manufacturing page: recovery files and the instrument's configuration file.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/ZoFtpForm.h"

#include <QScopeGuard>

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
    if (!ToggleBusy(WindowCommand::DeleteRecoveryFiles))
        return;
    const auto ended = qScopeGuard([this] { endCommand(); });
    const BatchResult result = deleteRecoveryFiles(*m_batches);
    const int asked = static_cast<int>(recoveryFiles().size());
    if (!result.refused)
        showCommandOutcome(deleteOutcome(result, asked, texts::kRecoveryFilesDeleted.arg(asked)));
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
    if (!ToggleBusy(WindowCommand::GetConfigFile))
        return;
    const auto ended = qScopeGuard([this] { endCommand(); });
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
    const BatchResult result = getConfigFile(*m_batches, deviceDir);
    if (!result.refused)
        showCommandOutcome(commandOutcome(result, texts::kFileFetched.arg(kConfigFileName)));
}

void TZoFtpForm::PutConfigFileClick()
{
    if (!ToggleBusy(WindowCommand::PutConfigFile))
        return;
    const auto ended = qScopeGuard([this] { endCommand(); });
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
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
