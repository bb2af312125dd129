#pragma once

#include <QPixmap>

namespace velmark {

/// A picture that was decoded for `box` in the screen's own pixels, to be shown within `box` in logical ones.
/// So a large picture is sharp on a dense screen, and a small one is the same size on every screen.
inline QPixmap screenPicture(const QImage& picture, QSize box)
{
    box = box.expandedTo({1, 1});
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(
        std::max({1.0, qreal(picture.width()) / box.width(), qreal(picture.height()) / box.height()}));
    return pixmap;
}

} // namespace velmark
