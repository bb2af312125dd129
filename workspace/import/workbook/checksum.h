#pragma once

#include <QtGlobal>

namespace velmark::workbook {

/// Carries the CRC-32 of ZIP archives on from `checksum` over the bytes at `data` in blocks of 16, several times faster
/// than zlib's crc32_z() where the processor multiplies without carries, as every x86-64 of this century does: checking
/// an unpacked worksheet took a third of the time of unpacking it. Returns how many of the `size` bytes it took, which
/// is none elsewhere and for fewer than 64; the rest are for crc32_z().
qsizetype foldCrc32(quint32& checksum, const char* data, qsizetype size);

} // namespace velmark::workbook
