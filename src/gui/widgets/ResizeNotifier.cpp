/*
 * Emits resized on each resize event, after QWidget's own handling has run.
 */
#include "gui/widgets/ResizeNotifier.h"

#include <QResizeEvent>

namespace zo {

void ResizeNotifier::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

} // namespace zo
