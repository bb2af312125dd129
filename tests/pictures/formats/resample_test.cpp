#include "pictures/formats/UniBmp.h"
#include "pictures/formats/image_decoding.h"
#include "pictures/formats/picture_formats.h"
#include "pictures/formats/resample.h"
#include "platform/system/files.h"
#include "tests/pictures/test_pictures.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

namespace velmark::test {
namespace {

QByteArray sample(const QByteArray& format)
{
    return format == "gif" ? files::read(sourcePath("tests/pictures/fixtures/photo.gif"))
                           : encoded(noise({96, 72}), format);
}

TEST(Resample, EveryEncodingLoadsAndSavesAsJpeg)
{
    for (const QByteArray format : {"jpeg", "png", "gif", "bmp"}) {
        SCOPED_TRACE(format.constData());
        const auto picture = LoadImageStreamAsJpeg(sample(format));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->OriginalMimeType(), QString("image/" + format));
        EXPECT_EQ(QImage::fromData(picture->jpegData(), "jpeg").size(), QSize(96, 72));

        const auto thumbnail = picture->CreateThumbnail(48, 48);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(QImage::fromData(thumbnail->jpegData(), "jpeg").size(), QSize(48, 36));
        EXPECT_EQ(thumbnail->OriginalMimeType(), picture->OriginalMimeType());
    }
    EXPECT_EQ(LoadImageStreamAsJpeg(sample("jpeg"))->jpegData(10), sample("jpeg"));
    EXPECT_FALSE(TBriskJpegImage().CreateThumbnail(48, 48));
}

TEST(Resample, TransparencyBecomesWhite)
{
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(colourOf(QImage::fromData(LoadImageStreamAsJpeg(encoded(clear, "png"))->jpegData())), "white");
}

TEST(Resample, FitKeepsTheShapeWithinTheBox)
{
    const std::pair<QSize, QSize> cases[] = {
        {{1000, 500}, {190, 95}}, {{300, 600}, {100, 200}},
        {{150, 100}, {150, 100}}, {{380, 5}, {190, 2}}, // 2.5 goes to the even neighbour.
        {{5000, 1}, {190, 1}},    {{1, 5000}, {1, 200}},
    };
    for (const char* format : {"jpeg", "png"}) {
        for (const auto& [size, fitted] : cases) {
            const QImage image = FitImageStreamToBox(plainPicture(Qt::red, size, format), 190, 200).value_or(QImage());
            EXPECT_EQ(image.size(), fitted) << format << ' ' << size.width() << 'x' << size.height();
            EXPECT_EQ(colourOf(image), "red");
        }
    }
}

TEST(Resample, ResizeEncodesAtTheGivenQuality)
{
    const QByteArray source = encoded(noise({300, 200}), "jpeg");
    const QByteArray fine = ResizeImageStreamToJpeg(source, 150, 150, 85).value();
    EXPECT_EQ(QImage::fromData(fine, "jpeg").size(), QSize(150, 100));
    EXPECT_LT(ResizeImageStreamToJpeg(source, 150, 150, 20).value().size(), fine.size() / 2);
}

TEST(Resample, EmptyAndTruncatedDataIsRefused)
{
    for (const char* format : {"jpeg", "png", "gif", "bmp"}) {
        const QByteArray whole = sample(format);
        for (const qsizetype length : QList<qsizetype>{0, 3, 20, whole.size() / 2, whole.size() - 20}) {
            SCOPED_TRACE(std::string(format) + " cut at " + std::to_string(length));
            EXPECT_FALSE(LoadImageStreamAsJpeg(whole.first(length)));
            EXPECT_FALSE(FitImageStreamToBox(whole.first(length), 50, 50));
            EXPECT_FALSE(ResizeImageStreamToJpeg(whole.first(length), 50, 50, 85));
        }
    }
}

TEST(Resample, AHeaderThatPromisesMoreThanTheDataHoldsIsRefusedBeforeDecoding)
{
    // Each claims 5140 pixels both ways, which is within Qt's own limit.
    QByteArray jpeg = plainPicture(Qt::red);
    jpeg.replace(jpeg.indexOf("\xFF\xC0") + 5, 4, "\x14\x14\x14\x14");
    EXPECT_TRUE(announcedSize(jpeg, ImageEncoding::Jpeg).isEmpty());

    QByteArray gif = files::read(sourcePath("tests/pictures/fixtures/transparent.gif"));
    gif.replace(6, 4, "\x14\x14\x14\x14");
    EXPECT_TRUE(announcedSize(gif, ImageEncoding::Gif).isEmpty());

    QByteArray bmp = sample("bmp");
    bmp.replace(18, 8, QByteArray::fromHex("14140000 14140000"));
    EXPECT_TRUE(announcedSize(bmp, ImageEncoding::Bmp).isEmpty());

    for (const char* format : {"jpeg", "png"})
        EXPECT_TRUE(FitImageStreamToBox(plainPicture(Qt::white, {3000, 3000}, format), 50, 50)) << "blank " << format;
}

TEST(PictureFormats, AFileIsJudgedByItsExtensionAndThenByItsHeader)
{
    const Sandbox sandbox;
    const QByteArray packed = TUniBitmap::CreateFromStream(sample("bmp")).LZRSaveToStream();
    const std::tuple<const char*, QByteArray, bool> cases[] = {
        {"a.JPG", sample("jpeg"), true},
        {"a.png", sample("png"), true},
        {"a.gif", sample("gif"), true},
        {"plain.blz", sample("bmp"), true},
        {"packed.bmp", packed, true},
        {"jpeg.png", sample("jpeg"), true},
        {"gif.txt", sample("gif"), true},
        {"bmp.gif", sample("bmp"), true},
        {"packed.jpg", packed, false},
        {"cut.gif", sample("gif").first(3000), false},
        {"text.jpg", QByteArray("JFIF is a format. ").repeated(10), false},
        {"empty.bmp", {}, false},
    };
    for (const auto& [name, data, loadable] : cases) {
        files::write(sandbox.path(name), data);
        EXPECT_EQ(isLoadablePicture(sandbox.path(name)), loadable) << name;
    }
    EXPECT_FALSE(isLoadablePicture(sandbox.path("missing.jpg")));
}

} // namespace
} // namespace velmark::test
