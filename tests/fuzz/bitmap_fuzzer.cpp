#include "pictures/formats/UniBmp.h"
#include "pictures/formats/lzrw1kh.h"
#include "tests/fuzz/fuzzer.h"

using namespace velmark;
using namespace velmark::test;

namespace {

void checkBothLayouts(const TUniBitmap& bitmap)
{
    const QImage plain = TUniBitmap::CreateFromStream(bitmap.SaveToStream()).Bitmap();
    require(TUniBitmap::CreateFromStream(bitmap.LZRSaveToStream()).Bitmap() == plain, "LZR reads back");
    require(TUniBitmap::CreateFromStream(bitmap.BMPLZRSaveToStream()).Bitmap() == plain, "BMPLZR reads back");
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Larger pictures take most of the time and reach nothing new.
    constexpr qsizetype largestRewritten = 64 << 10;

    const QByteArray input = bytesOf(data, size);
    require(lzrw1kh::decompress(lzrw1kh::compress(input), input.size()) == input, "a block unpacks to its source");

    unlessRefused([&] { return TUniBitmap().BMPLZRLoadFromStream(input); });
    const auto bitmap = unlessRefused([&] { return TUniBitmap::CreateFromStream(input); });
    if (bitmap && !bitmap->Bitmap().isNull() && bitmap->Bitmap().sizeInBytes() <= largestRewritten)
        checkBothLayouts(*bitmap);
    return 0;
}
