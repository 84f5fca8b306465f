#include "gui/widgets/OfficeStatusBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <algorithm>

namespace zo {
namespace {

// the progress panel is wider than the other panels need so that its percentage stays readable;
// the whole command's figures need about this much ("10.5 MB of 120.0 MB, 11.2 MB/s, 9 s left")
constexpr int kPanelWidths[OfficeStatusBar::kPanelCount] = {140, 160, 100, 150};
// the widest the whole command's figures take
constexpr int kCommandPanelWidest = 300;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // it may be given less than its text needs, and then cuts it
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    showFitting();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right() +
                2 * margin() + 2,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void ElidedLabel::showFitting()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(room, 0));
    setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

OfficeStatusBar::OfficeStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int panel = 0; panel < kPanelCount; ++panel) {
        m_texts[panel] = new ElidedLabel(this);
        m_texts[panel]->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        m_texts[panel]->setMinimumWidth(kPanelWidths[panel]);
    }
    m_texts[kCommandPanel]->setMaximumWidth(kCommandPanelWidest);
    addWidget(m_texts[0]);
    addWidget(m_texts[1], 1);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("StatusProgress"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(true);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_progressPanel = new QStackedWidget(this);
    m_progressPanel->setFixedWidth(kPanelWidths[kProgressPanel]);
    m_progressPanel->setMaximumHeight(18);
    m_progressPanel->addWidget(m_texts[kProgressPanel]);
    m_progressPanel->addWidget(m_bar);
    // the progress and the whole command's figures stay while a message shows in the status bar
    addPermanentWidget(m_progressPanel);
    addPermanentWidget(m_texts[kCommandPanel]);
    // no command runs yet: no progress to show
    setProgressStyle(PanelStyle::Text);
    updateBar();
}

QString OfficeStatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_texts[panel]->fullText() : QString();
}

QString OfficeStatusBar::shownText(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_texts[panel]->text() : QString();
}

QString OfficeStatusBar::panelToolTip(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_texts[panel]->toolTip() : QString();
}

void OfficeStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < kPanelCount)
        m_texts[panel]->setFullText(text);
}

void OfficeStatusBar::setProgressStyle(PanelStyle style)
{
    m_style = style;
    m_progressPanel->setCurrentWidget(style == PanelStyle::Progress
                                          ? static_cast<QWidget*>(m_bar)
                                          : static_cast<QWidget*>(m_texts[kProgressPanel]));
}

void OfficeStatusBar::setProgressMax(quint64 max)
{
    m_max = max;
    updateBar();
}

void OfficeStatusBar::setProgressPosition(quint64 position)
{
    m_position = position;
    updateBar();
}

int OfficeStatusBar::shownPercent() const
{
    if (m_max == 0)
        return 0;
    const quint64 clamped = std::min(m_position, m_max);
    return static_cast<int>(static_cast<double>(clamped) * 100.0 / static_cast<double>(m_max));
}

void OfficeStatusBar::updateBar()
{
    m_bar->setValue(shownPercent());
}

} // namespace zo
