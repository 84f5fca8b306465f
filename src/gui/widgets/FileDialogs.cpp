/*
 * askSaveFileName hands the request to the shared answerer when one is installed, and otherwise to
 * Qt's save-file dialog. setSaveFileAnswerer swaps that answerer and returns the previous one.
 */
#include "gui/widgets/FileDialogs.h"

#include <QFileDialog>
#include <utility>

namespace zo {
namespace {

SaveFileAnswerer& answerer()
{
    static SaveFileAnswerer instance;
    return instance;
}

} // namespace

QString askSaveFileName(QWidget* parent, const SaveFileRequest& request)
{
    if (answerer())
        return answerer()(request);
    return QFileDialog::getSaveFileName(parent, request.caption, request.suggestedPath,
                                        request.filter);
}

SaveFileAnswerer setSaveFileAnswerer(SaveFileAnswerer newAnswerer)
{
    return std::exchange(answerer(), std::move(newAnswerer));
}

} // namespace zo
