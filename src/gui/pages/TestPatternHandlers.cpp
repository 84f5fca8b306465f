// The Test Patterns page: the user test patterns the instrument holds per video standard.

#include "core/device/TransferTexts.h"
#include "core/engine/TWebCopy.h"
#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::VideoStandardButtonClick(int panel, int item)
{
    if (item < 0 || item >= VideoStandard->itemCount(panel) ||
        !patternFolderForTag(VideoStandard->item(panel, item).tag))
        return;
    // a listing pressed while another command runs leaves the list as it was
    const CommandRun run(*this, WindowCommand::ListPatterns);
    if (run)
        listPatternFolder(panel, item);
}

void TZoFtpForm::listPatternFolder(int panel, int item)
{
    const std::optional<PatternFolder> entry =
        patternFolderForTag(VideoStandard->item(panel, item).tag);
    if (!entry)
        return;
    VideoStandard->setItemIndex(panel, entry->itemIndex);
    BatchResult result;
    const QStringList names = listPatterns(*m_batches, entry->folder, &result);
    if (result.end() != BatchEnd::Refused)
        UserPatternList->replaceLines(names);
    showCommandEnd(result, counted(static_cast<int>(names.size()), texts::kOneTestPatternListed,
                                   texts::kTestPatternsListed, texts::kNoTestPatterns));
}

void TZoFtpForm::VideoStandardPanelCaptionClick(int panel)
{
    int index = VideoStandard->itemIndex(panel);
    if (index < 0 || index >= VideoStandard->itemCount(panel)) {
        index = 0;
        VideoStandard->setItemIndex(panel, index);
    }
    if (index < VideoStandard->itemCount(panel))
        VideoStandardButtonClick(panel, index);
}

void TZoFtpForm::VideoStandardPanelOpen(int panel)
{
    VideoStandardPanelCaptionClick(panel);
}

void TZoFtpForm::VideoStandardUpdateButtonClick(int /*panel*/, int /*item*/)
{
    // the "Update" buttons only mark the rows; choosing a row lists it
}

void TZoFtpForm::VideoStandardEditBtnClick(int /*panel*/, int /*item*/)
{
    // the bar shows no in-place editor, so this never fires
}

void TZoFtpForm::TestPatternsDrop(const QStringList& paths)
{
    // dropped files are sent to the instrument's folder of the standard chosen in the open
    // panel, then that folder is listed again: one command
    const int panel = VideoStandard->topPanel();
    const int index = std::max(VideoStandard->itemIndex(panel), 0);
    const std::optional<PatternFolder> entry =
        patternFolderForTag(VideoStandard->item(panel, index).tag);
    if (!entry)
        return;
    const CommandRun run(*this, WindowCommand::DropPatterns);
    if (!run)
        return;
    const BatchResult result = uploadPatterns(*m_batches, paths, entry->folder);
    listPatternFolder(panel, index);
    // the word on the upload, not on the listing that followed it
    showCommandEnd(result,
                   counted(result.items, texts::kOneTestPatternSent, texts::kTestPatternsSent));
}

} // namespace zo
