#include "tests/fuzz/fuzzer.h"
#include "tests/fuzz/workbooks.h"

using namespace velmark::test;

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = bytesOf(data, size);
    checkWorkbook(input.startsWith("\xD0\xCF\x11\xE0") ? input : packXls(input));
    return 0;
}
