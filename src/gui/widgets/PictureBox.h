#pragma once

#include <QLabel>

namespace zo {

// An image control that shows its picture as large as it fits, with its aspect ratio kept, at
// any size of the control: never cropped, never stretched.
class PictureBox : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Where the picture is drawn, in the control's coordinates; empty without a picture.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zo
