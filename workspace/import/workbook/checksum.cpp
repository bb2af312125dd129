#include "workspace/import/workbook/checksum.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMARK_FOLDED_CRC32
#include <immintrin.h>
#endif

namespace velmark::workbook {

namespace {

#ifdef VELMARK_FOLDED_CRC32

constexpr qsizetype blockSize = 64;
constexpr qsizetype laneSize = 16;

// For what the instructions of carry-less multiplication are used in, whatever the compiler targets otherwise.
#define VELMARK_CLMUL __attribute__((target("pclmul,sse4.1")))

VELMARK_CLMUL __m128i load(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

VELMARK_CLMUL __m128i load(const quint64 (&pair)[2])
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(pair));
}

/// A lane times the halves of `by`, added to `next`.
VELMARK_CLMUL __m128i fold(__m128i lane, __m128i by, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, by, 0x00), _mm_clmulepi64_si128(lane, by, 0x11)),
                         next);
}

/// Folds 64 bytes at a time into four lanes by carry-less multiplication, then the lanes into one and that into the
/// 32 bits of the checksum, as Gopal, Ozturk et al. describe in "Fast CRC Computation for Generic Polynomials Using
/// PCLMULQDQ Instruction" (Intel, 2009), with the constants of its reflected CRC-32. `size` is a multiple of 16 and at
/// least 64; `checksum` and the result are not inverted.
VELMARK_CLMUL quint32 crc32Folded(quint32 checksum, const char* data, qsizetype size)
{
    alignas(laneSize) static constexpr quint64 foldBy4[] = {0x0154442bd4, 0x01c6e41596};
    alignas(laneSize) static constexpr quint64 foldBy1[] = {0x01751997d0, 0x00ccaa009e};
    alignas(laneSize) static constexpr quint64 fold64[] = {0x0163cd6124, 0};
    alignas(laneSize) static constexpr quint64 barrett[] = {0x01db710641, 0x01f7011641};
    __m128i lanes[] = {_mm_xor_si128(load(data), _mm_cvtsi32_si128(int(checksum))), load(data + laneSize),
                       load(data + 2 * laneSize), load(data + 3 * laneSize)};
    const __m128i byFour = load(foldBy4);
    for (qsizetype at = blockSize; at + blockSize <= size; at += blockSize) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = fold(lanes[lane], byFour, load(data + at + lane * laneSize));
    }
    const qsizetype folded = size / blockSize * blockSize;

    const __m128i byOne = load(foldBy1);
    __m128i sum = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        sum = fold(sum, byOne, lanes[lane]);
    for (qsizetype at = folded; at < size; at += laneSize)
        sum = fold(sum, byOne, load(data + at));

    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    sum = _mm_xor_si128(_mm_srli_si128(sum, 8), _mm_clmulepi64_si128(sum, byOne, 0x10));
    sum = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(sum, low32), load(fold64), 0x00), _mm_srli_si128(sum, 4));
    const __m128i polynomial = load(barrett);
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(sum, low32), polynomial, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), polynomial, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(sum, quotient), 1));
}

#undef VELMARK_CLMUL

bool canFold()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

} // namespace

qsizetype foldCrc32(quint32& checksum, const char* data, qsizetype size)
{
#ifdef VELMARK_FOLDED_CRC32
    if (size >= blockSize && canFold()) {
        const qsizetype folded = size / laneSize * laneSize;
        checksum = ~crc32Folded(~checksum, data, folded);
        return folded;
    }
#else
    Q_UNUSED(checksum);
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
    return 0;
}

} // namespace velmark::workbook
