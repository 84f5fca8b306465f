#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace zo {

// The built-in help page: a window of its own beside the main window, with a button for the
// About box.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void setPage(const QString& html);
    QString pageText() const;

Q_SIGNALS:
    void aboutRequested();

private:
    QTextBrowser* m_text = nullptr;
    QPushButton* m_about = nullptr;
};

} // namespace zo
