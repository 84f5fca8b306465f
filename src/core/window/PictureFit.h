#pragma once

#include <QRect>
#include <QSize>

namespace zo {

// Where a picture is drawn in an area: as large as fits, its aspect ratio kept, centred. Never
// outside the area; an empty picture or area gives an empty rectangle.
QRect fittedPictureRect(const QSize& picture, const QSize& area);

} // namespace zo
