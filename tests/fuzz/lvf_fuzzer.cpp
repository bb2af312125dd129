#include "tests/fuzz/fuzzer.h"
#include "workspace/filter/list_view_file.h"

using namespace velmark;
using namespace velmark::test;

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int headerSize = 5;

    const QByteArray input = bytesOf(data, size);
    const lvf::Decoded decoded = lvf::decode(input);
    const QByteArray written = lvf::encode(decoded.rows);
    require(input.mid(headerSize).startsWith(written.mid(headerSize)), "the rows are written as they were read");
    require(input.startsWith(written) == (decoded.status == lvf::Decoded::Status::Complete),
            "a file is complete when it has all the rows that it announces");
    return 0;
}
