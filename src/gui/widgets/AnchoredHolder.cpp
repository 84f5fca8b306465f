/*
 * Keeps the one child at the holder's top-left, as wide as the holder, and grows or shrinks the
 * child's height by however much the holder's height changed. widthChanged is emitted when the
 * width changes and on the first resize.
 */
#include "gui/widgets/AnchoredHolder.h"

#include <QResizeEvent>
#include <algorithm>

namespace zo {

void AnchoredHolder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_child)
        return;
    // On the first resize oldSize is invalid, so the height change is 0. Otherwise, going from 300
    // to 340 high turns a 200-high child into a 240-high one, and the child's height is never set
    // below 0.
    const QSize old = event->oldSize().isValid() ? event->oldSize() : event->size();
    const int heightChange = event->size().height() - old.height();
    m_child->setGeometry(0, 0, width(), std::max(0, m_child->height() + heightChange));
    if (event->size().width() != old.width() || !event->oldSize().isValid())
        Q_EMIT widthChanged();
}

} // namespace zo
