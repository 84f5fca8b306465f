// The error log's own commands: copy, select all and save its lines, and the file in the data
// folder that keeps every line after the program has closed.

#include "core/window/LogFile.h"
#include "core/window/WindowTexts.h"
#include "gui/widgets/Dialogs.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/ListBox.h"
#include "gui/window/ZoFtpForm.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace zo {

void TZoFtpForm::CopyLogClick()
{
    ErrorLog->copySelection();
}

void TZoFtpForm::SelectAllLogClick()
{
    ErrorLog->selectAll();
}

void TZoFtpForm::SaveLogAsClick()
{
    const QString folder = DataDir.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : DataDir;
    const QString suggested = QDir(folder).filePath(texts::kSavedLogName.arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"))));
    const QString path =
        askSaveFileName(this, {texts::kSaveLogCaption, suggested, texts::kTextFilesFilter});
    if (path.isEmpty())
        return;
    const QString problem = saveLines(path, ErrorLog->shownLines());
    if (!problem.isEmpty())
        showErrorOk(this, problem);
}

void TZoFtpForm::keepInLogFile(const QString& shown, const QDateTime& at)
{
    // without a data folder, or once the file has failed, the lines stay in the window only
    if (!m_logFile || m_logFileFailed)
        return;
    const QString problem = m_logFile->append(datedLine(at, shown));
    if (problem.isEmpty())
        return;
    // said once, in the log itself, and not written to the file that just failed
    m_logFileFailed = true;
    ErrorLog->addLine(problem);
}

} // namespace zo
