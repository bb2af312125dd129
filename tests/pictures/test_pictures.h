#pragma once

#include <QImage>

namespace velmark::test {

QByteArray encoded(const QImage& image, const char* format);
/// A picture of one colour, encoded.
QByteArray plainPicture(const QColor& colour, QSize size = {40, 30}, const char* format = "jpeg");
/// A picture that does not compress; the same every time.
QImage noise(QSize size);
/// "red", "green", "blue" or "white", by the colour that the picture's middle is close to; "none" for no picture.
QString colourOf(const QImage& image);

} // namespace velmark::test
