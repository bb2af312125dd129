#pragma once

#include "platform/system/error.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

/// libFuzzer's entry point, which each fuzzer defines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace velmark::test {

/// Not a copy, whose spare room would hide a read past the end.
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// Makes a finding of a promise that does not hold.
inline void require(bool holds, const char* promise)
{
    if (!holds)
        qFatal("Broken: %s", promise);
}

/// A reader may refuse its input with an Error; any other exception is a finding.
template <typename Read>
auto unlessRefused(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace velmark::test
