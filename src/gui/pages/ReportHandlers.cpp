// The Report Files page: the instrument's report folders.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "gui/device/CommandRun.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/ZoFtpForm.h"

namespace zo {

void TZoFtpForm::ListReportsClick()
{
    // a press while another command runs leaves the list as it was
    const CommandRun run(*this, WindowCommand::ListReports);
    if (!run)
        return;
    BatchResult result;
    const QStringList names = listReports(*m_batches, &result);
    if (result.end() != BatchEnd::Refused)
        ReportList->replaceLines(names);
    showCommandEnd(result, counted(static_cast<int>(names.size()), texts::kOneReportFolderListed,
                                   texts::kReportFoldersListed, texts::kNoReportFolders));
}

} // namespace zo
