// The Report Files page: the instrument's report folders.

#include "core/pages/CommandOutcomes.h"
#include "core/pages/PageOperations.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/ZoFtpForm.h"

#include <QScopeGuard>

namespace zo {

void TZoFtpForm::ListReportsClick()
{
    // a press while another command runs leaves the list as it was
    if (!ToggleBusy(WindowCommand::ListReports))
        return;
    const auto ended = qScopeGuard([this] { endCommand(); });
    BatchResult result;
    const QStringList names = listReports(*m_batches, &result);
    // a listing refused while another command runs leaves the list as it was
    if (result.refused)
        return;
    ReportList->replaceLines(names);
    showCommandOutcome(commandOutcome(
        result, counted(static_cast<int>(names.size()), texts::kOneReportFolderListed,
                        texts::kReportFoldersListed, texts::kNoReportFolders)));
}

} // namespace zo
