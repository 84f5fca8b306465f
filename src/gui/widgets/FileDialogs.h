#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zo {

struct SaveFileRequest
{
    QString caption;
    // The folder and name the dialog offers first.
    QString suggestedPath;
    // Which files the dialog lists, as "Text files (*.txt)".
    QString filter;
};

// Every file dialog of the program passes through here, so that tests can answer it without a
// real modal loop. Returns the path the user chose, or an empty text when the dialog was
// cancelled.
QString askSaveFileName(QWidget* parent, const SaveFileRequest& request);

// Replaces the real dialog. Tests install one that records the request and returns a path; an
// empty function restores the real dialog. Returns the one it replaces.
using SaveFileAnswerer = std::function<QString(const SaveFileRequest&)>;
SaveFileAnswerer setSaveFileAnswerer(SaveFileAnswerer answerer);

} // namespace zo
