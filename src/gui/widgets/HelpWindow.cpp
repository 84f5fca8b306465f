/*
 * Builds the help dialog: a text browser that takes all spare height, above a row with Close and
 * About.... About only emits aboutRequested for the owner to act on, and Close, through rejected,
 * closes the dialog. setPage and pageText write and read the browser's content.
 */
#include "gui/widgets/HelpWindow.h"

#include "core/window/ProductNames.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zo {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kProductName + QStringLiteral(" - Help"));
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    // Clicking a link does not navigate the browser away from the page setPage gave it.
    m_text->setOpenLinks(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_about = buttons->addButton(QStringLiteral("About..."), QDialogButtonBox::ActionRole);
    m_about->setObjectName(QStringLiteral("AboutButton"));
    connect(m_about, &QPushButton::clicked, this, &HelpWindow::aboutRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_text, 1);
    column->addWidget(buttons);
    resize(600, 560);
}

void HelpWindow::setPage(const QString& html)
{
    m_text->setHtml(html);
}

QString HelpWindow::pageText() const
{
    return m_text->toPlainText();
}

} // namespace zo
