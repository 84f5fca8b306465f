// The Manufacturing page: recovery files and the instrument's configuration file.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/ConfigFile.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/Dialogs.h"
#include "gui/window/ZoFtpForm.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zo {

void TZoFtpForm::DeleteRecoveryFilesClick()
{
    // A press during another command is turned aside before the question, so the user is never
    // asked about something that will not run.
    if (pressedWhileCommandRuns(WindowCommand::DeleteRecoveryFiles))
        return;
    // the button's dots promise a question
    if (!confirmDestructive(
            this,
            texts::kConfirmDeleteRecoveryFiles.arg(recoveryFiles().size()).arg(addressText())))
        return;
    // The question may have waited long enough for another command to start. If so, the run begins
    // nothing and the handler returns.
    const CommandRun run(*this, WindowCommand::DeleteRecoveryFiles);
    if (!run)
        return;
    const BatchResult result = deleteRecoveryFiles(*m_batches);
    // The count shown is read from recoveryFiles() again after the batch.
    const int asked = static_cast<int>(recoveryFiles().size());
    // commandLogged() tells deleteEndText whether the log gained lines during the run, so a
    // failure can point at them.
    showCommandOutcome(deleteEndText(commandEnd(result), asked,
                                     texts::kRecoveryFilesDeleted.arg(asked), commandLogged()));
}

// An empty result means the address was refused and the user has already been told. Callers only
// need to return.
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
    // No pressedWhileCommandRuns check comes first. A second press is settled here before any
    // folder check, and a refused folder ends the run when the CommandRun leaves scope.
    const CommandRun run(*this, WindowCommand::GetConfigFile);
    if (!run)
        return;
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
    // The exchange works inside deviceDir. got holds both the batch result and what configDoneText
    // needs to describe it.
    const ConfigExchange got = getConfigFile(*m_batches, deviceDir);
    // the status says why a failure happened, whatever the log holds
    showCommandOutcome(endText(
        commandEnd(got.result),
        configDoneText(got, texts::kFileFetched.arg(kConfigFileName), texts::kConfigKeptLocal),
        false));
}

void TZoFtpForm::PutConfigFileClick()
{
    // The order is busy check, device folder, local file present, then the question. Each step
    // shows its own message and stops the handler.
    if (pressedWhileCommandRuns(WindowCommand::PutConfigFile))
        return;
    const QString deviceDir = deviceFolderOrRefusal();
    if (deviceDir.isEmpty())
        return;
    // A non-empty answer names what is missing locally, so nothing is sent.
    const QString missing = putConfigRefusal(deviceDir);
    if (!missing.isEmpty()) {
        showErrorCancel(this, missing);
        return;
    }
    // the instrument's file is its serial number and calibration: which file goes where is asked
    const QFileInfo local(localConfigFile(deviceDir));
    // The question shows the local file's path, modification time and size, so the user can tell
    // which copy replaces the instrument's file.
    if (!confirmDestructive(
            this, texts::kConfirmPutConfig.arg(
                      addressText(), QDir::toNativeSeparators(local.filePath()),
                      local.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      QString::number(local.size()))))
        return;
    // The question may have waited long enough for another command to start, so the run can still
    // refuse.
    const CommandRun run(*this, WindowCommand::PutConfigFile);
    if (!run)
        return;
    const ConfigExchange put = putConfigFile(*m_batches, deviceDir);
    // The third argument of false keeps the outcome text off the error log, the same as for the
    // fetch.
    showCommandOutcome(endText(
        commandEnd(put.result),
        configDoneText(put, texts::kFileSent.arg(kConfigFileName), texts::kConfigKeptUnit), false));
}

} // namespace zo
