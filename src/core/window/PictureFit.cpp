/*
 * Computes where a picture goes when it is scaled to fit an area.
 */
#include "core/window/PictureFit.h"

namespace zo {

QRect fittedPictureRect(const QSize& picture, const QSize& area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    const QSize size = picture.scaled(area, Qt::KeepAspectRatio);
    // For example, 1600x900 in 800x600 scales to 800x450 at (0,75).
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

} // namespace zo
