// Fitting a camera's picture into the side panel's preview.

#include "bench/figure.h"
#include "pictures/formats/resample.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <span>

namespace velmark::bench {
namespace {

QImage noise(QSize size, QRandomGenerator& random)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    }
    return image;
}

/// Twelve megapixels of soft shapes and a sensor's grain, in a file of about the size that a camera writes.
QByteArray photograph()
{
    const QSize size(4000, 3000);
    QRandomGenerator random(1);
    QImage picture = noise(size / 40, random).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < size.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(picture.scanLine(y)), size.width())) {
            const int grain = random.bounded(-4, 5);
            const auto rough = [grain](int level) { return std::clamp(level + grain, 0, 255); };
            pixel = qRgb(rough(qRed(pixel)), rough(qGreen(pixel)), rough(qBlue(pixel)));
        }
    }
    QBuffer file;
    require(picture.save(&file, "JPEG", 90), "the photograph can be encoded");
    return file.data();
}

Ratio measurePicture()
{
    const QByteArray file = photograph();
    constexpr QSize box(190, 200);
    QSize fitted;
    const auto fit = [&] {
        const std::optional<QImage> preview = FitImageStreamToBox(file, box.width(), box.height());
        require(preview && preview->width() == box.width(), "the preview fits");
        fitted = preview->size();
    };
    fit();
    // Qt's own decoder, told the size that the preview comes out at, so that both sides do the same work.
    const auto decode = [&] {
        QBuffer source;
        source.setData(file);
        QImageReader reader(&source, "jpeg");
        reader.setScaledSize(fitted);
        require(reader.read().size() == fitted, "the photograph decodes at the preview's size");
    };
    Ratio ratio =
        compare({"preview", [&] { return seconds(fit); }}, {"scaled decode", [&] { return seconds(decode); }}, 9);
    ratio.detail += QString(", file %1 MB, %2 x %3")
                        .arg(double(file.size()) / 1e6, 0, 'f', 1)
                        .arg(fitted.width())
                        .arg(fitted.height());
    return ratio;
}

const Figure picture("picture", measurePicture);

} // namespace
} // namespace velmark::bench
