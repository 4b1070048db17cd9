#include "marks/mark_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace MarkScan {

namespace {

#if defined(__SSE2__)
inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// Bit i set when byte i of the 16 at p is zero.
inline unsigned ZeroMask(__m128i v) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
}
inline unsigned EqualMask(const std::uint8_t* a, const std::uint8_t* b) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(a), Load(b))));
}
// Adds the count of 0xFF lanes of the byte counters to total and clears them.
inline void Drain(__m128i& counters, std::int64_t& total) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    total += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    counters = _mm_setzero_si128();
}
#endif

} // namespace

std::int64_t FindNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to) {
    std::int64_t i = from;
#if defined(__SSE2__)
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
#if defined(__SSE2__)
    for (; i - 64 >= from; i -= 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(Load(p + i - 64), Load(p + i - 48)),
                                         _mm_or_si128(Load(p + i - 32), Load(p + i - 16)));
        if (ZeroMask(any) != 0xFFFF) {
            break;
        }
    }
    for (; i - 16 >= from; i -= 16) {
        const unsigned nonZero = ~ZeroMask(Load(p + i - 16)) & 0xFFFF;
        if (nonZero != 0) {
            return i - 16 + 31 - __builtin_clz(nonZero);
        }
    }
#endif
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
    const void* hit = std::memchr(p + from, v, static_cast<std::size_t>(to - from));
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - p;
}

std::int64_t FindLastByte(const std::uint8_t* p, std::int64_t from, std::int64_t to,
                          std::uint8_t v) {
    if (to <= from) {
        return -1;
    }
    const void* hit = memrchr(p + from, v, static_cast<std::size_t>(to - from));
    return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - p;
}

std::int64_t CountNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to) {
    std::int64_t zeros = 0;
    std::int64_t i = from;
#if defined(__SSE2__)
    __m128i counters = _mm_setzero_si128();
    int rounds = 0;
    for (; i + 16 <= to; i += 16) {
        // A zero lane compares as -1, so subtracting counts it.
        counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(Load(p + i), _mm_setzero_si128()));
        if (++rounds == 255) {
            Drain(counters, zeros);
            rounds = 0;
        }
    }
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

std::int64_t FindLastDifference(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                                std::int64_t to) {
    std::int64_t i = to;
#if defined(__SSE2__)
    for (; i - 16 >= from; i -= 16) {
        const unsigned differ = ~EqualMask(a + i - 16, b + i - 16) & 0xFFFF;
        if (differ != 0) {
            return i - 16 + 31 - __builtin_clz(differ);
        }
    }
#endif
    while (i > from) {
        --i;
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
#if defined(__SSE2__)
    __m128i counters = _mm_setzero_si128();
    int rounds = 0;
    for (; i + 16 <= to; i += 16) {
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

} // namespace MarkScan
