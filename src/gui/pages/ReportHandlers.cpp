// The Report Files page: the instrument's report folders.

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
    if (!result.refused)
        ReportList->replaceLines(names);
}

} // namespace zo
