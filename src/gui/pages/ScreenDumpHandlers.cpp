// The ScreenDumps page: the local folder kept per address, the picture, "Get All" and deleting
// screen dumps on the instrument.

#include "core/files/LocalFiles.h"
#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "core/pages/PageTexts.h"
#include "core/releases/ReleaseTexts.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/ZoFtpForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zo {

void TZoFtpForm::RefreshScreenDumpList()
{
    // The folder box follows the current address even when that address is refused.
    ScreenDumpDir->setText(screenDumpFolder(DataDir, addressText()));
    ScreenDumpList->clearLines();
    // an address whose files cannot be kept has no screen dumps to show
    if (deviceFolderRefusal(DataDir, addressText()).isEmpty())
        ScreenDumpList->addLines(localFilesMatching(ScreenDumpDir->text() + kScreenDumpMask));
    // The first row is selected. ScreenDumpListClick then shows its picture, or clears the picture
    // when the list is empty and no row is selected.
    ScreenDumpList->setItemIndex(0);
    ScreenDumpListClick();
}

void TZoFtpForm::ScreenDumpListClick()
{
    if (ScreenDumpList->itemIndex() < 0) {
        ScreenDumpImage->clear();
        return;
    }
    // The folder is worked out again from the current address rather than read back from
    // ScreenDumpDir.
    const QString path = screenDumpFolder(DataDir, addressText()) + ScreenDumpList->selectedLine();
    QImageReader reader(path);
    const QImage picture = reader.read();
    // A file that cannot be decoded clears the picture and reports the path together with the
    // reader's own reason.
    if (picture.isNull()) {
        ScreenDumpImage->clear();
        showErrorOk(this, texts::kCannotShowScreenDump.arg(path, reader.errorString()));
        return;
    }
    ScreenDumpImage->setPixmap(QPixmap::fromImage(picture));
}

void TZoFtpForm::GetAllScreenDumpsClick()
{
    // a second press cancels, a press while another command runs is refused
    const CommandRun run(*this, WindowCommand::GetAll);
    if (!run)
        return;
    // The address is checked before the fetch begins. A refused address skips the fetch, and
    // result stays default-constructed.
    QString refusal = deviceFolderRefusal(DataDir, addressText());
    BatchResult result;
    if (refusal.isEmpty()) {
        // fetchAllScreenDumps asks for the folder through this lambda. When the address has become
        // refused, the lambda records the refusal and hands back an empty folder.
        const auto folderNow = [this, &refusal] {
            // the address may have been edited while the listing ran
            refusal = deviceFolderRefusal(DataDir, addressText());
            return refusal.isEmpty() ? screenDumpFolder(DataDir, addressText()) : QString();
        };
        result = fetchAllScreenDumps(*m_batches, folderNow);
    }
    // A refusal from either check is shown in a dialog. The local list is refreshed in every case,
    // so the page matches the folder of the current address.
    if (!refusal.isEmpty())
        showErrorOk(this, refusal);
    RefreshScreenDumpList();
    if (!refusal.isEmpty())
        showCommandOutcome(texts::kOutcomeAddressRefused);
    else
        showCommandEnd(result, counted(itemsAfterListing(result), texts::kOneScreenDumpFetched,
                                       texts::kScreenDumpsFetched, texts::kNoScreenDumps));
}

void TZoFtpForm::DeleteScreenDumpClick()
{
    // With no row selected there is no name to delete, so the press does nothing.
    if (ScreenDumpList->itemIndex() < 0)
        return;
    if (pressedWhileCommandRuns(WindowCommand::DeleteScreenDump))
        return;
    const QString name = ScreenDumpList->selectedLine();
    if (!confirmDestructive(this, texts::kConfirmDeleteScreenDump +
                                      texts::kDeletesScreenDump.arg(name, addressText())))
        return;
    const CommandRun run(*this, WindowCommand::DeleteScreenDump);
    if (!run)
        return;
    // Only the selected name goes in the batch, and the outcome text counts one file.
    const BatchResult result = deleteScreenDumps(*m_batches, {name});
    showCommandOutcome(
        deleteEndText(commandEnd(result), 1, texts::kOneScreenDumpDeleted, commandLogged()));
}

void TZoFtpForm::DeleteAllScreenDumpsClick()
{
    // The local list must have a selected row, but the names deleted come from the instrument's
    // own listing.
    if (ScreenDumpList->itemIndex() < 0)
        return;
    // The run begins before the listing and the question. A declined question ends it when the run
    // leaves scope.
    const CommandRun run(*this, WindowCommand::DeleteAllScreenDumps);
    if (!run)
        return;
    // the question tells how many go: the instrument's own list, read first, says
    QStringList names;
    const BatchResult listed = m_batches->ListRemoteFiles(kScreenDumpPattern, names, false);
    // A failed listing, or an empty one, ends the command with the no-screen-dumps text and asks
    // nothing.
    if (!commandEnd(listed).succeeded() || names.isEmpty()) {
        showCommandEnd(listed, texts::kNoScreenDumps);
        return;
    }
    if (!confirmDestructive(this,
                            texts::kConfirmDeleteAllScreenDumps +
                                texts::kDeletesAllScreenDumps.arg(names.size()).arg(addressText())))
        return;
    const BatchResult result = deleteScreenDumps(*m_batches, names);
    // For example, 5 listed names give the plural "deleted" text for 5. A single name gives
    // kOneScreenDumpDeleted.
    const int found = static_cast<int>(names.size());
    showCommandOutcome(deleteEndText(
        commandEnd(result), found,
        counted(found, texts::kOneScreenDumpDeleted, texts::kScreenDumpsDeleted), commandLogged()));
}

void TZoFtpForm::CopyScreenDumpClick()
{
    const QPixmap picture = ScreenDumpImage->pixmap();
    // With no picture shown, the clipboard is left as it was.
    if (picture.isNull())
        return;
    QGuiApplication::clipboard()->setPixmap(picture);
}

} // namespace zo
