#include "tests/pictures/test_pictures.h"

#include <QBuffer>
#include <QMap>
#include <QRandomGenerator>

namespace velmark::test {

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    image.save(&buffer, format);
    return buffer.data();
}

QByteArray plainPicture(const QColor& colour, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encoded(image, format);
}

QImage noise(QSize size)
{
    QRandomGenerator random(1);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(random.generate()));
    }
    return image;
}

QString colourOf(const QImage& image)
{
    if (image.isNull())
        return "none";
    const QColor middle = image.pixelColor(image.rect().center());
    const auto channel = [](int value) { return value > 200 ? 255 : value < 55 ? 0 : value; };
    static const QMap<QString, QString> names{
        {"#ff0000", "red"}, {"#00ff00", "green"}, {"#0000ff", "blue"}, {"#ffffff", "white"}};
    const QString name = QColor(channel(middle.red()), channel(middle.green()), channel(middle.blue())).name();
    return names.value(name, name);
}

} // namespace velmark::test
