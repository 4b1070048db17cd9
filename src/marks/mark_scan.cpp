/*
 * Scans byte arrays such as marks and data: finding the first or last non-zero byte, a byte value
 * or the first difference between two arrays, counting non-zero or differing bytes, collecting the
 * last positions of either, writing a code where two arrays differ, and copying while counting
 * changes. Each takes the range [from, to) of its arrays (DifferenceCodes: n bytes from 0), and
 * the searches answer indices counted from the array's start, -1 when none. Apart from the two
 * byte searches, which use the C library, the functions work in layers that each resume where the
 * previous stopped: an AVX2 loop when the processor has AVX2, SSE2 loops, then a byte loop for the
 * short tail.
 */
#include "marks/mark_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
// Only x86-64 builds get the AVX2 functions; they carry a per-function avx2 target, so the rest of
// the program needs no AVX2, and HasAvx2 decides at run time whether they are called.
#define VKO_HAVE_AVX2_PATH 1
#endif

namespace MarkScan {

namespace {

#if defined(__SSE2__)
inline __m128i Load(const std::uint8_t* p) {
    // Unaligned load, so p may point at any byte of an array.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// Bit i set when byte i of the 16 at p is zero.
inline unsigned ZeroMask(__m128i v) {
    // Example: bytes 0, 7, 0 and then thirteen zeros give 0xFFFD; bit 1 is clear for the 7.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
}
inline unsigned EqualMask(const std::uint8_t* a, const std::uint8_t* b) {
    // Bit i set when byte i at a equals byte i at b, over 16 bytes.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(a), Load(b))));
}
// Adds the count of 0xFF lanes of the byte counters to total and clears them.
inline void Drain(__m128i& counters, std::int64_t& total) {
    // Summing absolute differences against zero adds up each 8-byte half of the counters into a
    // 64-bit lane, so the two lanes together are the sum of all 16 byte counters.
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    total += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    counters = _mm_setzero_si128();
}
#endif

#if defined(VKO_HAVE_AVX2_PATH)
// The walks to a far mark read the whole block: with 256-bit loads where the processor has
// them, 128 bytes per step, they keep up with the C library's memchr.
bool HasAvx2() {
    // The processor is asked once; the function-local static keeps the answer for every later
    // call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Whether any of the 128 bytes at p is not 0.
__attribute__((target("avx2"))) inline bool AnyNonZero128(const std::uint8_t* p) {
    const auto* v = reinterpret_cast<const __m256i*>(p);
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                        _mm256_or_si256(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
    // OR-ing the four 32-byte loads leaves a non-zero byte only when one of the 128 is non-zero;
    // testz answers 1 when the result is all zero.
    return !_mm256_testz_si256(any, any);
}

__attribute__((target("avx2"))) std::int64_t SkipZerosAvx2(const std::uint8_t* p, std::int64_t i,
                                                            std::int64_t to) {
    // Stops at the first 128-byte block with a non-zero byte, or when fewer than 128 remain; the
    // SSE2 and byte loops then find the exact index from i.
    while (i + 128 <= to && !AnyNonZero128(p + i)) {
        i += 128;
    }
    return i;
}

__attribute__((target("avx2"))) std::int64_t SkipZerosBackAvx2(const std::uint8_t* p,
                                                                std::int64_t from,
                                                                std::int64_t i) {
    // Mirror of SkipZerosAvx2 with i as the exclusive end: the block [i - 128, i) is tested and i
    // drops by 128 while it is all zero.
    while (i - 128 >= from && !AnyNonZero128(p + i - 128)) {
        i -= 128;
    }
    return i;
}

// Counts the bytes of [i, to) that equal their partner (b == nullptr: that are 0), 32 a step;
// answers where it stopped. With Copy the partner's bytes are also stored to copyTo in the same
// pass, so that a copy which counts its changes reads and writes the target once.
template <bool Copy = false>
__attribute__((target("avx2"))) std::int64_t
CountEqualAvx2(const std::uint8_t* a, const std::uint8_t* b, std::int64_t i, std::int64_t to,
               std::int64_t& equal, std::uint8_t* copyTo = nullptr) {
    const __m256i zero = _mm256_setzero_si256();
    while (i + 32 <= to) {
        __m256i counters = zero;
        // At most 255 steps before the byte counters are summed.
        const std::int64_t end = std::min(to - 31, i + 255 * 32);
        // Each step adds at most 1 to a byte counter, which holds up to 255, so the sum is taken
        // before one could wrap. The bound to - 31 keeps i + 32 <= to: with to 100 and i 0 the
        // steps run at 0, 32 and 64 and stop at 96, leaving 4 bytes for the caller.
        for (; i < end; i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
            const __m256i y =
                b == nullptr ? zero : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
            // An equal byte compares as 0xFF, that is -1, so subtracting adds 1 to that lane's
            // counter.
            counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(x, y));
            if constexpr (Copy) {
                // The partner's bytes are stored after a's were loaded, so copyTo may be a itself:
                // the comparison sees the old bytes.
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(copyTo + i), y);
            }
        }
        // Four 64-bit sums, one per 8 bytes of counters, together giving the equal bytes of this
        // round.
        const __m256i sums = _mm256_sad_epu8(counters, zero);
        equal += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
    }
    return i;
}

// out := code where a and b differ, 0 where equal, 32 a step; answers where it stopped.
__attribute__((target("avx2"))) std::int64_t DifferenceCodesAvx2(const std::uint8_t* a,
                                                                  const std::uint8_t* b,
                                                                  std::int64_t n,
                                                                  std::uint8_t code,
                                                                  std::uint8_t* out) {
    const __m256i codes = _mm256_set1_epi8(static_cast<char>(code));
    std::int64_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_andnot_si256(_mm256_cmpeq_epi8(x, y), codes));
    }
    return i;
}

#endif

} // namespace

std::int64_t FindNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to) {
    std::int64_t i = from;
#if defined(VKO_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = SkipZerosAvx2(p, i, to);
    }
#endif
#if defined(__SSE2__)
    // Tests 64 bytes at a time and only breaks, never returns: the 16-byte loop below finds which
    // byte in that block is non-zero.
    for (; i + 64 <= to; i += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(Load(p + i), Load(p + i + 16)),
                                         _mm_or_si128(Load(p + i + 32), Load(p + i + 48)));
        if (ZeroMask(any) != 0xFFFF) {
            break;
        }
    }
    for (; i + 16 <= to; i += 16) {
        const unsigned zero = ZeroMask(Load(p + i));
        if (zero != 0xFFFF) {
            // The lowest set bit of ~zero is the first non-zero byte: with mask 0xFFFD,
            // ctz(~0xFFFD) is 1, so the answer is i + 1. ~ also sets bits 16 and up, but a lower
            // bit is set first because zero is not 0xFFFF.
            return i + __builtin_ctz(~zero);
        }
    }
#endif
    for (; i < to; ++i) {
        if (p[i] != 0) {
            return i;
        }
    }
    return -1;
}

std::int64_t FindLastNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to) {
    std::int64_t i = to;
#if defined(VKO_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = SkipZerosBackAvx2(p, from, i);
    }
#endif
#if defined(__SSE2__)
    for (; i - 64 >= from; i -= 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(Load(p + i - 64), Load(p + i - 48)),
                                         _mm_or_si128(Load(p + i - 32), Load(p + i - 16)));
        if (ZeroMask(any) != 0xFFFF) {
            break;
        }
    }
    for (; i - 16 >= from; i -= 16) {
        // Masked to 16 bits, as ~ sets the upper bits, which would otherwise count as the highest;
        // the highest set bit is the last non-zero byte, e.g. 0x0004 has clz 29, bit 2, answer i -
        // 14.
        const unsigned nonZero = ~ZeroMask(Load(p + i - 16)) & 0xFFFF;
        if (nonZero != 0) {
            return i - 16 + 31 - __builtin_clz(nonZero);
        }
    }
#endif
    // The bytes below the last whole 16 (all of them without SSE2), from i - 1 down to from.
    while (i > from) {
        --i;
        if (p[i] != 0) {
            return i;
        }
    }
    return -1;
}

std::int64_t FindByte(const std::uint8_t* p, std::int64_t from, std::int64_t to, std::uint8_t v) {
    if (to <= from) {
        return -1;
    }
    // memchr answers a pointer into the array, turned back into an index counted from p, not from
    // from.
    const void* hit = std::memchr(p + from, v, static_cast<std::size_t>(to - from));
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - p;
}

std::int64_t FindLastByte(const std::uint8_t* p, std::int64_t from, std::int64_t to,
                          std::uint8_t v) {
    if (to <= from) {
        return -1;
    }
    // memrchr, the backward form of memchr, answers the last byte equal to v in [from, to).
    const void* hit = memrchr(p + from, v, static_cast<std::size_t>(to - from));
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - p;
}

// Zeros are counted because the vector layers count equality with zero; the answer is the length
// minus the zeros, e.g. 20 bytes with 3 zeros give 17.
std::int64_t CountNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to) {
    std::int64_t zeros = 0;
    std::int64_t i = from;
#if defined(VKO_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = CountEqualAvx2(p, nullptr, i, to, zeros);
    }
#endif
#if defined(__SSE2__)
    __m128i counters = _mm_setzero_si128();
    int rounds = 0;
    for (; i + 16 <= to; i += 16) {
        // A zero lane compares as -1, so subtracting counts it.
        counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(Load(p + i), _mm_setzero_si128()));
        // After 255 rounds a byte counter may be 255, the most it holds, so the counters are
        // summed into zeros and restarted.
        if (++rounds == 255) {
            Drain(counters, zeros);
            rounds = 0;
        }
    }
    // The last, partial round's counters are summed too.
    Drain(counters, zeros);
#endif
    for (; i < to; ++i) {
        zeros += p[i] == 0;
    }
    return (to - from) - zeros;
}

std::int64_t FindDifference(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                            std::int64_t to) {
    std::int64_t i = from;
#if defined(__SSE2__)
    // No AVX2 layer here: the difference lies in the first 16-byte block whose equal mask is not
    // full.
    for (; i + 16 <= to; i += 16) {
        const unsigned equal = EqualMask(a + i, b + i);
        if (equal != 0xFFFF) {
            return i + __builtin_ctz(~equal);
        }
    }
#endif
    for (; i < to; ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return -1;
}

std::int64_t CountDifferences(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                              std::int64_t to) {
    std::int64_t equal = 0;
    std::int64_t i = from;
#if defined(VKO_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = CountEqualAvx2(a, b, i, to, equal);
    }
#endif
#if defined(__SSE2__)
    __m128i counters = _mm_setzero_si128();
    int rounds = 0;
    for (; i + 16 <= to; i += 16) {
        // Counts equal bytes as CountNonZero counts zeros; the answer is the length minus them.
        counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(Load(a + i), Load(b + i)));
        if (++rounds == 255) {
            Drain(counters, equal);
            rounds = 0;
        }
    }
    Drain(counters, equal);
#endif
    for (; i < to; ++i) {
        equal += a[i] == b[i];
    }
    return (to - from) - equal;
}

std::size_t CollectLastNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to,
                               std::size_t max, std::int64_t* out) {
    std::size_t n = 0;
    std::int64_t i = to;
#if defined(__SSE2__)
    // Blocks are taken from the end and the bits in each from the highest down, so out gets
    // positions in descending order. Example: max 2 and a last block with non-zero bytes 3, 9 and
    // 12 give i - 4, then i - 7, and stop.
    for (; i - 16 >= from && n < max; i -= 16) {
        unsigned nonZero = ~ZeroMask(Load(p + i - 16)) & 0xFFFF;
        // Reaching max mid-block leaves the block's lower bits uncollected; the byte loop below
        // then does nothing, as n equals max.
        while (nonZero != 0 && n < max) {
            const int bit = 31 - __builtin_clz(nonZero);
            out[n++] = i - 16 + bit;
            nonZero &= ~(1u << bit);
        }
    }
#endif
    // The bytes below the last whole block lie at the start of the range, so collecting them last
    // keeps the order descending.
    while (i > from && n < max) {
        --i;
        if (p[i] != 0) {
            out[n++] = i;
        }
    }
    return n;
}

std::size_t CollectLastDifferences(const std::uint8_t* a, const std::uint8_t* b,
                                   std::int64_t from, std::int64_t to, std::size_t max,
                                   std::int64_t* out) {
    std::size_t n = 0;
    std::int64_t i = to;
#if defined(__SSE2__)
    for (; i - 16 >= from && n < max; i -= 16) {
        // The same walk as CollectLastNonZero, with bits set where a and b differ.
        unsigned differ = ~EqualMask(a + i - 16, b + i - 16) & 0xFFFF;
        while (differ != 0 && n < max) {
            const int bit = 31 - __builtin_clz(differ);
            out[n++] = i - 16 + bit;
            differ &= ~(1u << bit);
        }
    }
#endif
    while (i > from && n < max) {
        --i;
        if (a[i] != b[i]) {
            out[n++] = i;
        }
    }
    return n;
}

void DifferenceCodes(const std::uint8_t* a, const std::uint8_t* b, std::int64_t n,
                     std::uint8_t code, std::uint8_t* out) {
    std::int64_t i = 0;
#if defined(VKO_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        // The AVX2 loop covers whole 32-byte steps; the SSE2 and byte loops finish the rest of the
        // n bytes.
        i = DifferenceCodesAvx2(a, b, n, code, out);
    }
#endif
#if defined(__SSE2__)
    const __m128i codes = _mm_set1_epi8(static_cast<char>(code));
    for (; i + 16 <= n; i += 16) {
        const __m128i equal = _mm_cmpeq_epi8(Load(a + i), Load(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_andnot_si128(equal, codes));
    }
#endif
    for (; i < n; ++i) {
        // 0 for an equal byte, code for a differing one, as in the vector loops.
        out[i] = a[i] == b[i] ? 0 : code;
    }
}

std::int64_t CopyCountingDifferences(std::uint8_t* dst, const std::uint8_t* src, std::int64_t from,
                                     std::int64_t to) {
    std::int64_t i = from;
    std::int64_t equal = 0;
#if defined(VKO_HAVE_AVX2_PATH)
    // One pass that counts and copies: the marks are read and written once.
    if (HasAvx2()) {
        // dst is both the compared array and the copy target: each step compares dst's old bytes
        // with src before storing src over them.
        i = CountEqualAvx2<true>(dst, src, i, to, equal, dst);
    }
#endif
    // The tail is counted before memcpy overwrites dst, since after the copy dst would equal src
    // there.
    const std::int64_t rest = CountDifferences(dst, src, i, to);
    std::memcpy(dst + i, src + i, static_cast<std::size_t>(to - i));
    // The AVX2 part counted equal bytes, so its differences are its length minus them. Example:
    // from 0, AVX2 stopping at 64 with 60 equal, and a tail with 3 differences, answer 4 + 3 = 7.
    return (i - from - equal) + rest;
}

} // namespace MarkScan
