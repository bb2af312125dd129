#pragma once

#include <QByteArray>

/// Blocks of the LZRW1-KH compression.
namespace velmark::lzrw1kh {

/// The block is at most one byte longer than its source.
QByteArray compress(QByteArrayView source);
/// Throws an Error for a damaged block, or one that holds more than `maxSize` bytes.
QByteArray decompress(QByteArrayView block, qsizetype maxSize);

} // namespace velmark::lzrw1kh
