#include "pictures/formats/SGIFImg.h"
#include "pictures/formats/image_decoding.h"
#include "tests/fuzz/fuzzer.h"

using namespace velmark;
using namespace velmark::test;

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = bytesOf(data, size);
    TSGIFBitmap bitmap;
    if (unlessRefused([&] { return bitmap.LoadFromStream(input); }))
        require(!bitmap.Bitmap().isNull() && bitmap.TransparentColor().isValid(), "a GIF that loads has pixels");

    // The preview takes this road.
    const QImage preview = decodeImage(input, ImageEncoding::Gif, {64, 64});
    require(preview.width() <= 64 && preview.height() <= 64, "the preview fits its box");
    return 0;
}
