/*
 * Lays the panels out in one column: each panel is a caption button followed by a body of rows,
 * inserted above a trailing stretch, and only the body of m_topPanel is visible. Clicks reach the
 * owner only as signals. A closed panel's caption opens it and emits panelOpened, while the open
 * panel's caption emits panelCaptionClicked. A row caption reapplies the panel's stored selection
 * to its buttons and emits itemClicked, and an Update button emits buttonClicked. Connections
 * capture panel and row indices when addPanel builds them, so they stay right only while panels
 * and rows keep their order.
 */
#include "gui/widgets/PanelBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zo {
namespace {

// The least width of the grid's first column, which holds the row captions.
constexpr int kCaptionColumnWidth = 60;
// The fixed height of both the row caption and its Update button, so rows line up.
constexpr int kRowHeight = 24;

} // namespace

PanelBar::PanelBar(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // This stretch stays the layout's last item, keeping panels packed at the top; addPanel
    // inserts before it.
    m_layout->addStretch(1);
}

int PanelBar::addPanel(const QString& caption, const QList<Item>& items)
{
    // A new panel's index is the count before it is appended, and every connection below captures
    // that value.
    const int panelIndex = panelCount();
    // Object names derive from the bar's own name. For example, a bar named "VideoStandard" gives
    // panel 1, row 0 the names "VideoStandard.Panel1.Item0" and
    // "VideoStandard.Panel1.Item0.Update".
    const QString prefix = objectName() + QStringLiteral(".Panel%1").arg(panelIndex);

    Panel panel;
    panel.caption = caption;
    auto* captionButton = new QPushButton(caption, this);
    captionButton->setObjectName(prefix);
    captionButton->setFlat(false);
    panel.captionButton = captionButton;
    connect(captionButton, &QPushButton::clicked, this,
            [this, panelIndex] { onCaptionPressed(panelIndex); });

    panel.body = new QWidget(this);
    auto* grid = new QGridLayout(panel.body);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setColumnMinimumWidth(0, kCaptionColumnWidth);
    for (int index = 0; index < items.size(); ++index) {
        Row row;
        row.item = items[index];
        auto* rowCaption = new QToolButton(panel.body);
        rowCaption->setObjectName(prefix + QStringLiteral(".Item%1").arg(index));
        rowCaption->setText(items[index].caption);
        // Checkable so that showSelection can mark the selected row as checked.
        rowCaption->setCheckable(true);
        rowCaption->setAutoRaise(true);
        rowCaption->setFixedHeight(kRowHeight);
        rowCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* update = new QPushButton(tr("Update"), panel.body);
        update->setObjectName(rowCaption->objectName() + QStringLiteral(".Update"));
        update->setFixedHeight(kRowHeight);
        connect(rowCaption, &QToolButton::clicked, this, [this, panelIndex, index] {
            showSelection(panelIndex);
            Q_EMIT itemClicked(panelIndex, index);
        });
        connect(update, &QPushButton::clicked, this,
                [this, panelIndex, index] { Q_EMIT buttonClicked(panelIndex, index); });
        grid->addWidget(rowCaption, index, 0);
        grid->addWidget(update, index, 1);
        row.captionButton = rowCaption;
        row.updateButton = update;
        panel.rows << row;
    }

    // new panels go above the stretch that fills the rest of the bar
    m_layout->insertWidget(m_layout->count() - 1, captionButton);
    // The body goes in after its caption, both still above the stretch.
    m_layout->insertWidget(m_layout->count() - 1, panel.body);
    m_panels << panel;
    // m_topPanel starts at 0, so the first panel added opens and later ones start hidden until
    // setTopPanel.
    panel.body->setVisible(panelIndex == m_topPanel);
    return panelIndex;
}

QString PanelBar::panelCaption(int panel) const
{
    return validPanel(panel) ? m_panels[panel].caption : QString();
}

int PanelBar::itemCount(int panel) const
{
    return validPanel(panel) ? static_cast<int>(m_panels[panel].rows.size()) : 0;
}

PanelBar::Item PanelBar::item(int panel, int index) const
{
    // itemCount gives 0 for an invalid panel, so this one check also rejects a bad panel. The
    // result is then an empty caption with tag 0.
    if (index < 0 || index >= itemCount(panel))
        return {};
    return m_panels[panel].rows[index].item;
}

int PanelBar::itemIndex(int panel) const
{
    return validPanel(panel) ? m_panels[panel].itemIndex : -1;
}

void PanelBar::setItemIndex(int panel, int index)
{
    if (!validPanel(panel))
        return;
    // The index is stored unchecked; a value matching no row leaves every row button unchecked,
    // and itemIndex returns the value as stored.
    m_panels[panel].itemIndex = index;
    showSelection(panel);
}

void PanelBar::setTopPanel(int panel)
{
    if (!validPanel(panel))
        return;
    m_topPanel = panel;
    // Hides every other body, so exactly one valid panel shows.
    for (int other = 0; other < panelCount(); ++other)
        m_panels[other].body->setVisible(other == panel);
}

QAbstractButton* PanelBar::panelCaptionButton(int panel) const
{
    return validPanel(panel) ? m_panels[panel].captionButton : nullptr;
}

QAbstractButton* PanelBar::itemButton(int panel, int index) const
{
    // itemCount returns 0 for a bad panel, so the index test guards the panel too.
    return index >= 0 && index < itemCount(panel) ? m_panels[panel].rows[index].captionButton
                                                  : nullptr;
}

QAbstractButton* PanelBar::updateButton(int panel, int index) const
{
    return index >= 0 && index < itemCount(panel) ? m_panels[panel].rows[index].updateButton
                                                  : nullptr;
}

void PanelBar::onCaptionPressed(int panel)
{
    // A click on the already open panel only reports itself and does not reopen or close it.
    if (panel == m_topPanel) {
        Q_EMIT panelCaptionClicked(panel);
        return;
    }
    setTopPanel(panel);
    Q_EMIT panelOpened(panel);
}

void PanelBar::showSelection(int panel)
{
    // Callers pass a valid panel; no bounds check is made here.
    const Panel& shown = m_panels[panel];
    for (int index = 0; index < shown.rows.size(); ++index)
        shown.rows[index].captionButton->setChecked(index == shown.itemIndex);
}

} // namespace zo
