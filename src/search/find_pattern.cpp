#include "search/find_pattern.h"

#include "search/find_pattern_paths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define VKO_FIND_X86 1
#endif

// A search filters the candidate positions with two probes, the two rarest bytes of the pattern
// at their distance, a vector of positions at a time, and compares the whole pattern only where
// both probes agree. Should those comparisons cost more than the scan itself (data that repeats
// the pattern's period), it goes on from that position with Knuth-Morris-Pratt, linear at any
// data, so the first hit stays the same.

using FindPatternPaths::TPath;

namespace {

// --- bytes, folding and rarity ---

constexpr bool IsFoldSource(std::uint8_t b) {
    return FoldByte(b) != b;
}

// Whether the folded byte v also stands for v + 0x20. A folded byte is never itself folded, so a
// data byte d agrees with such a v exactly when (d | 0x20) == (v | 0x20), and with any other v
// exactly when d == v.
constexpr bool HasSmallForm(std::uint8_t v) {
    return v < 0xE0 && IsFoldSource(static_cast<std::uint8_t>(v + 0x20));
}

constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        t[b] = FoldByte(static_cast<std::uint8_t>(b));
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> FoldTable = MakeFoldTable();

// Bytes by how often they turn up in text and in program files, the most common first; any byte
// not listed counts as rare. A pair of rare bytes at a fixed distance passes the filter seldom.
constexpr std::uint8_t ByCommonness[] = {
    0x00, ' ',  'e',  0xFF, 't',  'a',  'o', 'i',  'n',  's',  'r',  'h', 'l',  '\n', 'd',
    'c',  'u',  'm',  0x01, 'f',  'p',  'g', ',',  '.',  'w',  'y',  'b', '\r', 'v',  '0',
    0x02, 'k',  '\t', 'I',  'T',  'A',  'S', '1',  0x04, 0x08, 0x03, 'C', 'E',  0x10, '-',
    '2',  '"',  '\'', 'x',  'M',  'H',  'P', 0x80, 'B',  'D',  'R',  'W', 'N',  'L',  'O',
    'F',  0x0C, ':',  '/',  '_',  '(',  ')', 'j',  'q',  'z',  'G',  '3', '4',  '5',  '8',
    '6',  '7',  '9',  'U',  'Y',  'V',  'K', 'J',  '=',  ';',  '!',  '?', 0x89, 0x8B, 0xE8,
    0x7F, 0xC0, 0x05, 0x06, 0x07, '<',  '>', '*',  'Q',  'X',  'Z',  '#', '[',  ']',  '{',
    '}',  '&',  '%',  '+',  '$',  '\\', '|', '@',  '`',  '~',  '^'};

// Commonness of each byte (0 = rare) and, for a search without case, of each byte as the
// pattern holds it (see TPattern): a capital with a small form counts as often as the more
// common of the two.
struct TCommonness {
    std::array<std::uint8_t, 256> Plain{};
    std::array<std::uint8_t, 256> Folded{};
};

constexpr TCommonness MakeCommonness() {
    TCommonness c;
    std::uint8_t score = 255;
    for (const std::uint8_t b : ByCommonness) {
        c.Plain[b] = score--;
    }
    c.Folded = c.Plain;
    for (int b = 0; b < 256; ++b) {
        if (HasSmallForm(static_cast<std::uint8_t>(b))) {
            c.Folded[b] = c.Folded[b + 0x20] = std::max(c.Plain[b], c.Plain[b + 0x20]);
        }
    }
    return c;
}
constexpr TCommonness Commonness = MakeCommonness();

// --- the pattern as the scans see it ---

// Without fold Bytes is the pattern and Case null. With fold a data byte d agrees at k when
// (d | Case[k]) == Bytes[k]: Case[k] is 0x20 where the folded byte has a small form, else 0,
// and Bytes[k] is the folded byte with Case[k] added.
struct TPattern {
    const std::uint8_t* Bytes;
    const std::uint8_t* Case;
    std::int64_t Length;

    std::uint8_t Folded(std::int64_t k) const {
        return Case == nullptr ? Bytes[k] : static_cast<std::uint8_t>(Bytes[k] & ~Case[k]);
    }
};

// One probe: data byte d at candidate + Offset passes when (d | Case) == Value.
struct TProbe {
    std::int64_t Offset = 0;
    std::uint8_t Value = 0;
    std::uint8_t Case = 0;
};

struct TProbes {
    TProbe A;
    TProbe B;
    std::int64_t Last; // the highest candidate the data holds: its size less the pattern's
};

TProbes ChooseProbes(const TPattern& pat, std::int64_t last) {
    const auto& common = pat.Case == nullptr ? Commonness.Plain : Commonness.Folded;
    const std::int64_t n = pat.Length;
    std::int64_t a = 0;
    for (std::int64_t k = 1; k < n; ++k) {
        if (common[pat.Bytes[k]] < common[pat.Bytes[a]]) {
            a = k;
        }
    }
    // The second probe is a byte of another value when there is one (so that a run of the first
    // one's value does not pass), among equally rare ones the farthest from the first.
    std::int64_t b = -1;
    for (std::int64_t k = 0; k < n; ++k) {
        if (pat.Bytes[k] == pat.Bytes[a]) {
            continue;
        }
        if (b < 0 || common[pat.Bytes[k]] < common[pat.Bytes[b]] ||
            (common[pat.Bytes[k]] == common[pat.Bytes[b]] && std::abs(k - a) > std::abs(b - a))) {
            b = k;
        }
    }
    if (b < 0) {
        b = a == 0 ? n - 1 : 0;
    }
    const auto probe = [&pat](std::int64_t k) {
        return TProbe{k, pat.Bytes[k], pat.Case == nullptr ? std::uint8_t{0} : pat.Case[k]};
    };
    return TProbes{probe(a), probe(b), last};
}

// --- comparing the whole pattern at a candidate ---

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <bool Fold>
inline bool Differs8(const std::uint8_t* at, const TPattern& pat, std::int64_t k) {
    if constexpr (Fold) {
        return (Load64(at + k) | Load64(pat.Case + k)) != Load64(pat.Bytes + k);
    } else {
        return Load64(at + k) != Load64(pat.Bytes + k);
    }
}

template <bool Fold>
inline bool Differs1(const std::uint8_t* at, const TPattern& pat, std::int64_t k) {
    if constexpr (Fold) {
        return (at[k] | pat.Case[k]) != pat.Bytes[k];
    } else {
        return at[k] != pat.Bytes[k];
    }
}

// Verifies candidates and keeps count of the bytes compared, so that the search can tell when
// the comparisons outgrow the scan.
template <bool Fold> class TVerifier {
public:
    TVerifier(const std::uint8_t* data, const TPattern& pat, std::int64_t origin)
        : Data(data), Pat(pat), Origin(origin) {}

    bool Agrees(std::int64_t p) {
        const std::uint8_t* at = Data + p;
        const std::int64_t n = Pat.Length;
        if (n >= 8) {
            std::int64_t k = 0;
            for (; k + 8 < n; k += 8) {
                if (Differs8<Fold>(at, Pat, k)) {
                    Work += k + 8;
                    return false;
                }
            }
            Work += n;
            return !Differs8<Fold>(at, Pat, n - 8);
        }
        for (std::int64_t k = 0; k < n; ++k) {
            if (Differs1<Fold>(at, Pat, k)) {
                Work += k + 1;
                return false;
            }
        }
        return true;
    }

    // Twice the distance scanned, plus room for a few long near-hits early on.
    bool Overspent(std::int64_t p) const {
        const std::int64_t scanned = p > Origin ? p - Origin : Origin - p;
        return Work > 2 * scanned + 4 * Pat.Length + 4096;
    }

private:
    const std::uint8_t* Data;
    const TPattern& Pat;
    std::int64_t Origin;
    std::int64_t Work = 0;
};

// --- the linear search ---

// Knuth-Morris-Pratt over folded bytes. Forward it tries the candidates from..last, backward
// from..0 with the pattern reversed, reading the data from the candidate's last byte down.
template <bool Fold, bool Backward>
std::int64_t LinearSearch(const std::uint8_t* data, const TPattern& pat, std::int64_t from,
                          std::int64_t last) {
    const std::int64_t n = pat.Length;
    std::vector<std::uint8_t> s(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
        s[k] = pat.Folded(Backward ? n - 1 - k : k);
    }
    // border[k]: the length of the longest proper border of s[0..k].
    std::vector<std::int64_t> border(static_cast<std::size_t>(n));
    border[0] = 0;
    for (std::int64_t k = 1, b = 0; k < n; ++k) {
        while (b > 0 && s[k] != s[b]) {
            b = border[b - 1];
        }
        if (s[k] == s[b]) {
            ++b;
        }
        border[k] = b;
    }
    const auto step = [&](std::int64_t& matched, std::uint8_t d) {
        const std::uint8_t c = Fold ? FoldTable[d] : d;
        while (matched > 0 && s[matched] != c) {
            matched = border[matched - 1];
        }
        if (s[matched] == c) {
            ++matched;
        }
        return matched == n;
    };
    std::int64_t matched = 0;
    if constexpr (Backward) {
        for (std::int64_t j = from + n - 1; j >= 0; --j) {
            if (step(matched, data[j])) {
                return j;
            }
        }
    } else {
        for (std::int64_t j = from, end = last + n; j < end; ++j) {
            if (step(matched, data[j])) {
                return j - n + 1;
            }
        }
    }
    return -1;
}

// --- filters ---

// A filter looks at the candidates from p towards `to` (up or down) and answers the first block
// with candidates that pass both probes: Bits flags Base + i, and the scan goes on at Next. Bits
// 0: none passes up to `to`.
struct TBlock {
    std::int64_t Base = 0;
    std::int64_t Next = 0;
    std::uint64_t Bits = 0;
};

using TFilter = TBlock (*)(const TProbes&, const std::uint8_t*, std::int64_t, std::int64_t);

template <bool Masked> inline bool Passes(const TProbe& probe, const std::uint8_t* at) {
    return (at[probe.Offset] | (Masked ? probe.Case : 0)) == probe.Value;
}

template <bool Masked>
TBlock UpPortable(const TProbes& pr, const std::uint8_t* data, std::int64_t p, std::int64_t to) {
    if constexpr (!Masked) {
        // The first probe's byte found by the C library, the second one checked beside it.
        const std::uint8_t* a = data + pr.A.Offset;
        while (p <= to) {
            const void* hit = std::memchr(a + p, pr.A.Value, static_cast<std::size_t>(to - p + 1));
            if (hit == nullptr) {
                break;
            }
            p = static_cast<const std::uint8_t*>(hit) - a;
            if (Passes<false>(pr.B, data + p)) {
                return {p, p + 1, 1};
            }
            ++p;
        }
        return {};
    }
    for (; p <= to; ++p) {
        if (Passes<Masked>(pr.A, data + p) && Passes<Masked>(pr.B, data + p)) {
            return {p, p + 1, 1};
        }
    }
    return {};
}

template <bool Masked>
TBlock DownPortable(const TProbes& pr, const std::uint8_t* data, std::int64_t p, std::int64_t to) {
    for (; p >= to; --p) {
        if (Passes<Masked>(pr.A, data + p) && Passes<Masked>(pr.B, data + p)) {
            return {p, p - 1, 1};
        }
    }
    return {};
}

#if defined(VKO_FIND_X86)

// SSE2, the x86-64 baseline: 64 candidates a step.

struct TSse2Probes {
    const std::uint8_t* A;
    const std::uint8_t* B;
    __m128i ValueA, CaseA, ValueB, CaseB;

    TSse2Probes(const TProbes& pr, const std::uint8_t* data)
        : A(data + pr.A.Offset), B(data + pr.B.Offset),
          ValueA(_mm_set1_epi8(static_cast<char>(pr.A.Value))),
          CaseA(_mm_set1_epi8(static_cast<char>(pr.A.Case))),
          ValueB(_mm_set1_epi8(static_cast<char>(pr.B.Value))),
          CaseB(_mm_set1_epi8(static_cast<char>(pr.B.Case))) {}

    // Bit i set when candidate p + i passes.
    template <bool Masked> std::uint64_t Mask16(std::int64_t p) const {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + p));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + p));
        if constexpr (Masked) {
            x = _mm_or_si128(x, CaseA);
            y = _mm_or_si128(y, CaseB);
        }
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(x, ValueA), _mm_cmpeq_epi8(y, ValueB));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(both));
    }
    template <bool Masked> std::uint64_t Mask64(std::int64_t p) const {
        return Mask16<Masked>(p) | Mask16<Masked>(p + 16) << 16 | Mask16<Masked>(p + 32) << 32 |
               Mask16<Masked>(p + 48) << 48;
    }
};

template <bool Masked>
TBlock UpSse2(const TProbes& pr, const std::uint8_t* data, std::int64_t p, std::int64_t to) {
    const TSse2Probes v(pr, data);
    for (; p + 63 <= to; p += 64) {
        if (const std::uint64_t bits = v.Mask64<Masked>(p); bits != 0) {
            return {p, p + 64, bits};
        }
    }
    for (; p + 15 <= to; p += 16) {
        if (const std::uint64_t bits = v.Mask16<Masked>(p); bits != 0) {
            return {p, p + 16, bits};
        }
    }
    if (p > to) {
        return {};
    }
    if (to >= 15) {
        // The last 16 candidates, those below p masked off.
        const std::int64_t s = to - 15;
        return {p, to + 1, v.Mask16<Masked>(s) >> (p - s)};
    }
    return UpPortable<Masked>(pr, data, p, to);
}

template <bool Masked>
TBlock DownSse2(const TProbes& pr, const std::uint8_t* data, std::int64_t p, std::int64_t to) {
    const TSse2Probes v(pr, data);
    for (; p - 63 >= to; p -= 64) {
        if (const std::uint64_t bits = v.Mask64<Masked>(p - 63); bits != 0) {
            return {p - 63, p - 64, bits};
        }
    }
    for (; p - 15 >= to; p -= 16) {
        if (const std::uint64_t bits = v.Mask16<Masked>(p - 15); bits != 0) {
            return {p - 15, p - 16, bits};
        }
    }
    if (p < to) {
        return {};
    }
    if (to + 15 <= pr.Last) {
        // The lowest 16 candidates, those above p masked off.
        const std::uint64_t keep = (std::uint64_t{1} << (p - to + 1)) - 1;
        return {to, to - 1, v.Mask16<Masked>(to) & keep};
    }
    return DownPortable<Masked>(pr, data, p, to);
}

// AVX2: 128 candidates a step, their masks combined before a single test.

// The hardware's stream prefetcher stops at every 4 KiB page; asking for the lines a kilobyte
// ahead of both probes keeps the scan at the memory's speed across the page edges. A prefetch
// never faults, so near the buffer's ends it may name addresses outside it.
constexpr std::int64_t PrefetchAhead = 1024;

// The two cache lines from base + offset on; the address is computed as a number, since it may
// lie outside the buffer.
inline void PrefetchTwoLines(const std::uint8_t* base, std::int64_t offset) {
    const std::uintptr_t at =
        reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset);
    _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(at + 64), _MM_HINT_T0);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

template <bool Masked>
__attribute__((target("avx2"))) inline __m256i Pass32(const std::uint8_t* a, const std::uint8_t* b,
                                                      __m256i valueA, __m256i caseA, __m256i valueB,
                                                      __m256i caseB) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    if constexpr (Masked) {
        x = _mm256_or_si256(x, caseA);
        y = _mm256_or_si256(y, caseB);
    }
    return _mm256_and_si256(_mm256_cmpeq_epi8(x, valueA), _mm256_cmpeq_epi8(y, valueB));
}

__attribute__((target("avx2"))) inline std::uint64_t Bits32(__m256i pass) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(pass));
}

__attribute__((target("avx2"))) inline bool AnyOf4(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    return !_mm256_testz_si256(any, any);
}

// Both probes' data streams and their bytes, spread over a vector.
struct TAvx2Probes {
    const std::uint8_t* A;
    const std::uint8_t* B;
    __m256i ValueA, CaseA, ValueB, CaseB;
};

__attribute__((target("avx2"))) inline TAvx2Probes Avx2Probes(const TProbes& pr,
                                                             const std::uint8_t* data) {
    return {data + pr.A.Offset,
            data + pr.B.Offset,
            _mm256_set1_epi8(static_cast<char>(pr.A.Value)),
            _mm256_set1_epi8(static_cast<char>(pr.A.Case)),
            _mm256_set1_epi8(static_cast<char>(pr.B.Value)),
            _mm256_set1_epi8(static_cast<char>(pr.B.Case))};
}

template <bool Masked>
__attribute__((target("avx2"))) TBlock UpAvx2(const TProbes& pr, const std::uint8_t* data,
                                              std::int64_t p, std::int64_t to) {
    const TAvx2Probes v = Avx2Probes(pr, data);
    const std::uint8_t* a = v.A;
    const std::uint8_t* b = v.B;
    const __m256i va = v.ValueA, ca = v.CaseA, vb = v.ValueB, cb = v.CaseB;
    for (; p + 127 <= to; p += 128) {
        PrefetchTwoLines(a, p + PrefetchAhead);
        PrefetchTwoLines(b, p + PrefetchAhead);
        const __m256i h0 = Pass32<Masked>(a + p, b + p, va, ca, vb, cb);
        const __m256i h1 = Pass32<Masked>(a + p + 32, b + p + 32, va, ca, vb, cb);
        const __m256i h2 = Pass32<Masked>(a + p + 64, b + p + 64, va, ca, vb, cb);
        const __m256i h3 = Pass32<Masked>(a + p + 96, b + p + 96, va, ca, vb, cb);
        if (AnyOf4(h0, h1, h2, h3)) {
            if (const std::uint64_t low = Bits32(h0) | Bits32(h1) << 32; low != 0) {
                return {p, p + 64, low};
            }
            return {p + 64, p + 128, Bits32(h2) | Bits32(h3) << 32};
        }
    }
    for (; p + 31 <= to; p += 32) {
        if (const std::uint64_t bits = Bits32(Pass32<Masked>(a + p, b + p, va, ca, vb, cb));
            bits != 0) {
            return {p, p + 32, bits};
        }
    }
    if (p > to) {
        return {};
    }
    if (to >= 31) {
        const std::int64_t s = to - 31;
        return {p, to + 1, Bits32(Pass32<Masked>(a + s, b + s, va, ca, vb, cb)) >> (p - s)};
    }
    return UpPortable<Masked>(pr, data, p, to);
}

template <bool Masked>
__attribute__((target("avx2"))) TBlock DownAvx2(const TProbes& pr, const std::uint8_t* data,
                                                std::int64_t p, std::int64_t to) {
    const TAvx2Probes v = Avx2Probes(pr, data);
    const std::uint8_t* a = v.A;
    const std::uint8_t* b = v.B;
    const __m256i va = v.ValueA, ca = v.CaseA, vb = v.ValueB, cb = v.CaseB;
    for (; p - 127 >= to; p -= 128) {
        // Read from the top down, as the whole scan goes: in the opposite order, some probe
        // distances made the scan half as slow again.
        const std::int64_t s = p - 127;
        PrefetchTwoLines(a, s - PrefetchAhead);
        PrefetchTwoLines(b, s - PrefetchAhead);
        const __m256i h3 = Pass32<Masked>(a + s + 96, b + s + 96, va, ca, vb, cb);
        const __m256i h2 = Pass32<Masked>(a + s + 64, b + s + 64, va, ca, vb, cb);
        const __m256i h1 = Pass32<Masked>(a + s + 32, b + s + 32, va, ca, vb, cb);
        const __m256i h0 = Pass32<Masked>(a + s, b + s, va, ca, vb, cb);
        if (AnyOf4(h0, h1, h2, h3)) {
            if (const std::uint64_t high = Bits32(h2) | Bits32(h3) << 32; high != 0) {
                return {s + 64, s + 63, high};
            }
            return {s, s - 1, Bits32(h0) | Bits32(h1) << 32};
        }
    }
    for (; p - 31 >= to; p -= 32) {
        const std::int64_t s = p - 31;
        if (const std::uint64_t bits = Bits32(Pass32<Masked>(a + s, b + s, va, ca, vb, cb));
            bits != 0) {
            return {s, s - 1, bits};
        }
    }
    if (p < to) {
        return {};
    }
    if (to + 31 <= pr.Last) {
        const std::uint64_t keep = (std::uint64_t{1} << (p - to + 1)) - 1;
        return {to, to - 1, Bits32(Pass32<Masked>(a + to, b + to, va, ca, vb, cb)) & keep};
    }
    return DownPortable<Masked>(pr, data, p, to);
}

#endif

// The filters of one path, by direction and by whether a probe takes either case.
struct TFilters {
    TFilter Up[2];
    TFilter Down[2];
};

TFilters FiltersOf(TPath path) {
#if defined(VKO_FIND_X86)
    if (path == TPath::Avx2 && HasAvx2()) {
        return {{UpAvx2<false>, UpAvx2<true>}, {DownAvx2<false>, DownAvx2<true>}};
    }
    if (path != TPath::Portable) {
        return {{UpSse2<false>, UpSse2<true>}, {DownSse2<false>, DownSse2<true>}};
    }
#else
    (void)path;
#endif
    return {{UpPortable<false>, UpPortable<true>}, {DownPortable<false>, DownPortable<true>}};
}

// --- the search ---

template <bool Fold>
std::int64_t SearchUp(TFilter filter, const std::uint8_t* data, const TPattern& pat,
                      const TProbes& probes, std::int64_t from) {
    const std::int64_t last = probes.Last;
    TVerifier<Fold> verifier(data, pat, from);
    for (std::int64_t p = from; p <= last;) {
        const TBlock block = filter(probes, data, p, last);
        for (std::uint64_t bits = block.Bits; bits != 0; bits &= bits - 1) {
            const std::int64_t q = block.Base + __builtin_ctzll(bits);
            if (verifier.Agrees(q)) {
                return q;
            }
            if (verifier.Overspent(q)) {
                return LinearSearch<Fold, false>(data, pat, q + 1, last);
            }
        }
        if (block.Bits == 0) {
            break;
        }
        p = block.Next;
    }
    return -1;
}

template <bool Fold>
std::int64_t SearchDown(TFilter filter, const std::uint8_t* data, const TPattern& pat,
                        const TProbes& probes, std::int64_t from) {
    TVerifier<Fold> verifier(data, pat, from);
    for (std::int64_t p = from; p >= 0;) {
        const TBlock block = filter(probes, data, p, 0);
        for (std::uint64_t bits = block.Bits; bits != 0;) {
            const int top = 63 - __builtin_clzll(bits);
            const std::int64_t q = block.Base + top;
            if (verifier.Agrees(q)) {
                return q;
            }
            if (verifier.Overspent(q)) {
                return q == 0 ? -1 : LinearSearch<Fold, true>(data, pat, q - 1, 0);
            }
            bits &= ~(std::uint64_t{1} << top);
        }
        if (block.Bits == 0) {
            break;
        }
        p = block.Next;
    }
    return -1;
}

// Patterns up to this length are folded on the stack.
constexpr std::int64_t LocalFoldLength = 256;

std::int64_t Find(TPath path, const std::uint8_t* data, std::int64_t size,
                  const std::uint8_t* pattern, std::int64_t length, std::int64_t start,
                  bool backward, bool fold) {
    if (data == nullptr || pattern == nullptr || size <= 0 || length <= 0 || length > size) {
        return -1;
    }
    const std::int64_t last = size - length;
    const std::int64_t from = backward ? std::min(start, last) : std::max<std::int64_t>(start, 0);
    if (backward ? from < 0 : from > last) {
        return -1;
    }

    // A single byte that stands only for itself: the C library's scans, unless AVX2 is at hand,
    // whose filter reads memory faster than they do.
    if (length == 1 && (path == TPath::Portable || path == TPath::Sse2) &&
        (!fold || !HasSmallForm(FoldByte(pattern[0])))) {
        const std::uint8_t b = fold ? FoldByte(pattern[0]) : pattern[0];
        if (!backward) {
            const void* hit =
                std::memchr(data + from, b, static_cast<std::size_t>(last - from + 1));
            return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data;
        }
#if defined(__GLIBC__)
        const void* hit = ::memrchr(data, b, static_cast<std::size_t>(from + 1));
        return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data;
#endif
    }

    std::uint8_t local[2 * LocalFoldLength];
    std::vector<std::uint8_t> heap;
    TPattern pat{pattern, nullptr, length};
    if (fold) {
        std::uint8_t* store = local;
        if (length > LocalFoldLength) {
            heap.resize(static_cast<std::size_t>(2 * length));
            store = heap.data();
        }
        std::uint8_t* bytes = store;
        std::uint8_t* cases = store + length;
        for (std::int64_t k = 0; k < length; ++k) {
            const std::uint8_t v = FoldByte(pattern[k]);
            cases[k] = HasSmallForm(v) ? 0x20 : 0;
            bytes[k] = v | cases[k];
        }
        pat = TPattern{bytes, cases, length};
    }

    if (path == TPath::Linear) {
        if (backward) {
            return fold ? LinearSearch<true, true>(data, pat, from, last)
                        : LinearSearch<false, true>(data, pat, from, last);
        }
        return fold ? LinearSearch<true, false>(data, pat, from, last)
                    : LinearSearch<false, false>(data, pat, from, last);
    }
    const TProbes probes = ChooseProbes(pat, last);
    const bool masked = (probes.A.Case | probes.B.Case) != 0;
    const TFilters filters = FiltersOf(path);
    if (backward) {
        const TFilter filter = filters.Down[masked];
        return fold ? SearchDown<true>(filter, data, pat, probes, from)
                    : SearchDown<false>(filter, data, pat, probes, from);
    }
    const TFilter filter = filters.Up[masked];
    return fold ? SearchUp<true>(filter, data, pat, probes, from)
                : SearchUp<false>(filter, data, pat, probes, from);
}

TPath WidestPath() {
#if defined(VKO_FIND_X86)
    return HasAvx2() ? TPath::Avx2 : TPath::Sse2;
#else
    return TPath::Portable;
#endif
}

} // namespace

namespace FindPatternPaths {

bool Available(TPath path) {
    switch (path) {
    case TPath::Linear:
    case TPath::Portable:
        return true;
#if defined(VKO_FIND_X86)
    case TPath::Sse2:
        return true;
    case TPath::Avx2:
        return HasAvx2();
#else
    default:
        return false;
#endif
    }
    return false;
}

std::int64_t FindWith(TPath path, const std::uint8_t* data, std::int64_t size,
                      const std::uint8_t* pattern, std::int64_t length, std::int64_t start,
                      bool backward, bool fold) {
    return Find(path, data, size, pattern, length, start, backward, fold);
}

} // namespace FindPatternPaths

std::int64_t FindPattern(const std::uint8_t* data, std::int64_t size, const std::uint8_t* pattern,
                         std::int64_t length, std::int64_t start, bool backward, bool fold) {
    static const TPath path = WidestPath();
    return Find(path, data, size, pattern, length, start, backward, fold);
}
