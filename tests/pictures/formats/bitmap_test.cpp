#include "pictures/formats/SGIFImg.h"
#include "pictures/formats/lzrw1kh.h"
#include "platform/system/files.h"
#include "tests/pictures/test_pictures.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <QIcon>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>

namespace velmark::test {
namespace {

QByteArray hex(const QByteArray& digits)
{
    return QByteArray::fromHex(digits);
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray fixture(const QString& name)
{
    return files::read(sourcePath("tests/pictures/fixtures/" + name));
}

QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& error) {
        return error.message();
    }
    return "no failure";
}

TEST(Lzrw1kh, ReadsAndWritesTheBlockFormat)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", hex("80")},
        {"abc", hex("80 616263")},
        {"abababababab", hex("40 2000 61 62 0027")},
        {"x" + QByteArray(300, 'y'), hex("40 4000 78 00011c79")},
    };
    for (const auto& [source, block] : cases) {
        EXPECT_EQ(lzrw1kh::compress(source), block);
        EXPECT_EQ(lzrw1kh::decompress(block, 1000), source);
    }
}

TEST(Lzrw1kh, DamagedBlocksAreErrors)
{
    for (const char* block :
         {"", "41 0000 61", "40 00", "40 4000 61 0020", "40 4000 61 00", "40 8000 000000", "40 8000 0003d961"})
        EXPECT_THROW(lzrw1kh::decompress(hex(block), 1000), Error) << block;
}

TEST(UniBitmap, BothLayoutsLoadBackWhatWasSaved)
{
    // Runs, copies from near and far, and bytes that do not compress, over several chunks.
    QImage image = noise({200, 300});
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 60, Qt::white);
    painter.drawTiledPixmap(QRect(0, 60, 200, 100), QPixmap::fromImage(noise({50, 6})));
    painter.end();
    TUniBitmap bitmap;
    bitmap.LoadFromBitmap(image);
    const QByteArray bmp = bitmap.SaveToStream();
    const QByteArray size = bmp.mid(2, 4);

    QByteArray lzr = bitmap.LZRSaveToStream();
    EXPECT_EQ(lzr.first(8), "LZRW" + size);
    EXPECT_LT(lzr.size(), bmp.size() * 2 / 3);
    EXPECT_EQ(TUniBitmap::CreateFromStream(lzr.replace(0, 4, "WRZL")).Bitmap(), image);

    const Sandbox sandbox;
    bitmap.BMPLZRSaveToFile(sandbox.path("a.bmp"));
    EXPECT_EQ(files::read(sandbox.path("a.bmp")).first(58),
              bmp.first(6) + size + bmp.mid(10, 20) + "LZRW" + bmp.mid(34, 20) + bmp.mid(30, 4));
    EXPECT_EQ(TUniBitmap::CreateFromFile(sandbox.path("a.bmp")).Bitmap(), image);
}

TEST(UniBitmap, ASourceThatFillsItsLastChunkEndsWithAnEmptyOne)
{
    TUniBitmap bitmap;
    bitmap.LoadFromBitmap(noise({128, 256})); // Its pixels are three chunks exactly.
    const QByteArray packed = bitmap.BMPLZRSaveToStream();
    EXPECT_EQ(packed.right(3), hex("0100 80"));
    EXPECT_EQ(TUniBitmap::CreateFromStream(packed).Bitmap(), bitmap.Bitmap());
    EXPECT_THROW(TUniBitmap::CreateFromStream(packed.chopped(3)), Error);
}

TEST(UniBitmap, BadDataLeavesTheBitmapAsItWas)
{
    TUniBitmap bitmap = TUniBitmap::CreateFromStream(plainPicture(Qt::blue, {8, 8}, "bmp"));
    QByteArray withoutSize = bitmap.BMPLZRSaveToStream().replace(6, 4, hex("00000000"));
    bitmap.LoadFromStream(plainPicture(Qt::red, {8, 8}, "bmp"));

    const QByteArray oversizedChunk = "LZRW" + hex("00000000 1180 80") + QByteArray(32784, 'x') + hex("0100 80");
    for (const QByteArray& data :
         {QByteArray(), QByteArray("LZRW"), bitmap.LZRSaveToStream().chopped(1), oversizedChunk})
        EXPECT_THROW(bitmap.LoadFromStream(data), Error);
    bitmap.LoadFromStream(withoutSize);
    EXPECT_EQ(colourOf(bitmap.Bitmap()), "red");
}

TEST(UniBitmap, APixelWhoseColourIsNotInThePaletteIsBlack)
{
    const QByteArray bmp = hex("424d 3e000000 00000000 3a000000 28000000 02000000 01000000 0100 0800 00000000 04000000"
                               "00000000 00000000 01000000 00000000 0000ff00 00ff0000");
    const QImage image = TUniBitmap::CreateFromStream(bmp).Bitmap();
    EXPECT_EQ(image.pixelColor(0, 0), Qt::red);
    EXPECT_EQ(image.pixelColor(1, 0), Qt::black);
}

TEST(UniBitmap, TakesQtsPicturesAndRefusesEmptyOnes)
{
    TUniBitmap bitmap;
    QPixmap green(16, 12);
    green.fill(Qt::green);
    EXPECT_EQ(colourOf(bitmap.LoadFromIcon(QIcon(green))), "green");
    EXPECT_EQ(bitmap.BmpRect(), QRect(0, 0, 16, 12));
    QPicture drawing;
    QPainter(&drawing).fillRect(100, 100, 20, 10, Qt::blue);
    EXPECT_EQ(colourOf(bitmap.LoadFromMetaFile(drawing)), "blue");

    EXPECT_EQ(failureOf([&] { bitmap.LoadFromIcon({}); }), "Invalid Icon-Picture");
    EXPECT_EQ(failureOf([&] { bitmap.LoadFromMetaFile(QPicture()); }), "Invalid Metafile-Picture");
    EXPECT_EQ(failureOf([&] { bitmap.LZRLoadFromResourceID(7); }), "Invalid Resource");
}

// The fixtures were made with ImageMagick.
TEST(Gif, DecodesAsQtDoes)
{
    for (const char* name : {"photo.gif", "two-colours.gif", "interlaced.gif", "animated.gif"})
        EXPECT_EQ(rgb(TSGIFBitmap().LoadFromStream(fixture(name))), rgb(QImage::fromData(fixture(name)))) << name;
    // Qt decodes an interlaced image of three rows wrongly, so this one is held against ImageMagick's own reading.
    EXPECT_EQ(rgb(TSGIFBitmap().LoadFromStream(fixture("interlaced-low.gif"))),
              rgb(QImage::fromData(fixture("interlaced-low.png"))));
}

TEST(Gif, TheTransparentColourIsThatOfTheNamedIndex)
{
    TSGIFBitmap bitmap;
    bitmap.LoadFromStream(fixture("transparent.gif").replace(16, 3, hex("102030")));
    EXPECT_EQ(bitmap.TransparentColor(), QColor(0x10, 0x20, 0x30));
}

TEST(Gif, EachDamageHasItsText)
{
    const QByteArray screen = "GIF89a" + hex("0100 0100 80 00 00  000000 ffffff");
    const QByteArray image = screen + hex("2c 0000 0000 0100 0100 00");
    const std::pair<QByteArray, const char*> cases[] = {
        {image + hex("02 02 4401 00 3b"), "no failure"},
        {"GIF89a", "Bad File"},
        {"JIF" + image.mid(3), "Bad File"},
        {image, "Bad File"},
        {screen + hex("2c 0000 0000 421f 0100 00  02 02 4401 00"), "Bad File"}, // 8002 pixels wide
        {screen + hex("2c 0000 0000 0000 0100 00  02 02 4401 00"), "Bad File"},
        {screen.chopped(1), "Bad Read"},
        {image.chopped(1), "Bad Read"},
        {screen + hex("21 fe 05 61"), "Unexpected End"},
        {image + hex("02 01 04 00"), "Unexpected End"},
        {fixture("photo.gif").first(3000), "Unexpected End"},
        {image + hex("02 01 3c"), "Bad LZW Code"},
        {image + hex("02 01 34"), "Bad First Code"},
        {image + hex("01 02 4401 00"), "Bad Symbol Size"},
        {screen + hex("3b"), "Bitmap image is not valid"},
        {screen + hex("2c 0000 0000 0100 0200 00  02 02 4401 00"), "Bitmap image is not valid"}, // A row is missing.
    };
    for (const auto& damaged : cases) {
        EXPECT_EQ(failureOf([&] { TSGIFBitmap().LoadFromStream(damaged.first); }), damaged.second)
            << damaged.first.left(40).toHex().constData();
    }
}

TEST(BitmapFormats, MangledFilesEndInAPictureOrAnError)
{
    const TUniBitmap source = TUniBitmap::CreateFromStream(encoded(QImage::fromData(fixture("interlaced.gif")), "bmp"));
    TSGIFBitmap gif;
    TUniBitmap packed;
    const std::pair<TUniBitmap*, QByteArray> cases[] = {{&gif, fixture("interlaced.gif")},
                                                        {&gif, fixture("two-colours.gif")},
                                                        {&packed, source.LZRSaveToStream()},
                                                        {&packed, source.BMPLZRSaveToStream()}};
    QRandomGenerator random(7);
    for (const auto& [loader, whole] : cases) {
        for (int round = 0; round < 500; ++round) {
            QByteArray data = whole;
            for (int hit = 0; hit < 3; ++hit)
                data[random.bounded(data.size())] = char(random.generate());
            try {
                EXPECT_LT(loader->LoadFromStream(data).sizeInBytes(), 1'000'000);
            } catch (const Error&) {
            }
        }
    }
}

} // namespace
} // namespace velmark::test
