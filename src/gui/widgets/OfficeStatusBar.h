#pragma once

#include <QLabel>
#include <QStatusBar>

class QProgressBar;
class QStackedWidget;

namespace zo {

enum class PanelStyle
{
    Text,
    Progress
};

// A status panel's text: shown whole where it fits, otherwise cut with "…", and then the whole
// text in its tooltip.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The whole text; text() is what is shown.
    QString fullText() const { return m_full; }
    void setFullText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();

    QString m_full;
};

// The window's status bar: two text panels (the operation, the file), a third that is either an
// empty text panel or a progress bar showing Position as a percentage of Max, and a fourth with
// the whole command's figures (done of total, speed, time left).
class OfficeStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 4;
    static constexpr int kProgressPanel = 2;
    static constexpr int kCommandPanel = 3;

    explicit OfficeStatusBar(QWidget* parent = nullptr);

    // The whole text of a panel, and what it shows where it must be cut.
    QString panelText(int panel) const;
    QString shownText(int panel) const;
    QString panelToolTip(int panel) const;
    void setPanelText(int panel, const QString& text);

    PanelStyle progressStyle() const { return m_style; }
    void setProgressStyle(PanelStyle style);

    quint64 progressMax() const { return m_max; }
    quint64 progressPosition() const { return m_position; }
    void setProgressMax(quint64 max);
    void setProgressPosition(quint64 position);
    // The percentage the bar shows: 0 when Max is 0, at most 100.
    int shownPercent() const;

private:
    void updateBar();

    ElidedLabel* m_texts[kPanelCount] = {};
    QStackedWidget* m_progressPanel = nullptr;
    QProgressBar* m_bar = nullptr;
    PanelStyle m_style = PanelStyle::Text;
    quint64 m_max = 100;
    quint64 m_position = 0;
};

} // namespace zo
