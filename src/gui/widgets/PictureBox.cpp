/*
 * Paints the label's pixmap itself, scaled with smoothing into the rectangle fittedPictureRect
 * computes within the contents area. Without a pixmap, QLabel paints as usual.
 */
#include "gui/widgets/PictureBox.h"

#include "core/window/PictureFit.h"

#include <QPainter>

namespace zo {

QRect PictureBox::pictureRect() const
{
    return fittedPictureRect(pixmap().size(), contentsRect().size())
        .translated(contentsRect().topLeft());
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), pixmap());
}

} // namespace zo
