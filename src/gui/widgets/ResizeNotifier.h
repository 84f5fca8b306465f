#pragma once

#include <QWidget>

namespace zo {

// A plain widget that tells when it has been resized.
class ResizeNotifier : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

Q_SIGNALS:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zo
