#include "search/find_pattern.h"

#include "search/find_pattern_paths.h"

#include "core/byte_document.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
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
// the comparisons outgrow the scan. Positions are the document's (or the block's) own, so that a
// search over many blocks keeps one count.
template <bool Fold> class TVerifier {
public:
    TVerifier(const TPattern& pat, std::int64_t origin) : Pat(pat), Origin(origin) {}

    // Whether the pattern stands at `at`.
    bool Agrees(const std::uint8_t* at) {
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
    const TPattern& Pat;
    std::int64_t Origin;
    std::int64_t Work = 0;
};

// --- the linear search ---

// Knuth-Morris-Pratt over folded bytes, fed the data in pieces. Forward it reads the bytes of the
// candidates upwards; backward it reads them from the highest candidate's last byte down, with
// the pattern reversed. What it matched so far carries from one piece to the next.
template <bool Fold, bool Backward> class TLinear {
public:
    explicit TLinear(const TPattern& pat)
        : N(pat.Length), S(static_cast<std::size_t>(N)), Border(static_cast<std::size_t>(N)) {
        for (std::int64_t k = 0; k < N; ++k) {
            S[k] = pat.Folded(Backward ? N - 1 - k : k);
        }
        // Border[k]: the length of the longest proper border of S[0..k].
        Border[0] = 0;
        for (std::int64_t k = 1, b = 0; k < N; ++k) {
            while (b > 0 && S[k] != S[b]) {
                b = Border[b - 1];
            }
            if (S[k] == S[b]) {
                ++b;
            }
            Border[k] = b;
        }
    }

    // Forward, reads data[from .. end - 1]; backward, data[from] down to data[to]. Answers the
    // index of the byte that completes a match, or -1.
    std::int64_t Feed(const std::uint8_t* data, std::int64_t from, std::int64_t to) {
        const std::uint8_t* s = S.data();
        const std::int64_t* border = Border.data();
        const std::int64_t n = N;
        std::int64_t matched = Matched;
        const auto step = [&](std::uint8_t d) {
            const std::uint8_t c = Fold ? FoldTable[d] : d;
            while (matched > 0 && s[matched] != c) {
                matched = border[matched - 1];
            }
            if (s[matched] == c) {
                ++matched;
            }
            return matched == n;
        };
        std::int64_t found = -1;
        if constexpr (Backward) {
            for (std::int64_t j = from; j >= to; --j) {
                if (step(data[j])) {
                    found = j;
                    break;
                }
            }
        } else {
            for (std::int64_t j = from; j < to; ++j) {
                if (step(data[j])) {
                    found = j;
                    break;
                }
            }
        }
        Matched = matched;
        return found;
    }

private:
    std::int64_t N;
    std::vector<std::uint8_t> S;
    std::vector<std::int64_t> Border;
    std::int64_t Matched = 0;
};

// The linear search of one block: forward the candidates from..last, backward from..0.
template <bool Fold, bool Backward>
std::int64_t LinearSearch(const std::uint8_t* data, const TPattern& pat, std::int64_t from,
                          std::int64_t last) {
    TLinear<Fold, Backward> linear(pat);
    if constexpr (Backward) {
        return linear.Feed(data, from + pat.Length - 1, 0);
    }
    const std::int64_t j = linear.Feed(data, from, last + pat.Length);
    return j < 0 ? -1 : j - pat.Length + 1;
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

// Patterns up to this length are folded on the stack.
constexpr std::int64_t LocalFoldLength = 256;

// A pattern made ready once for a search over one block or many: folded, its probes chosen, the
// filters of the path picked.
class TPrepared {
public:
    TPrepared(TPath path, const std::uint8_t* pattern, std::int64_t length, bool fold)
        : Path(path), Fold(fold), Pat{pattern, nullptr, length} {
        // A single byte that stands only for itself: the C library's scans, unless AVX2 is at
        // hand, whose filter reads memory faster than they do.
        if (length == 1 && (path == TPath::Portable || path == TPath::Sse2) &&
            (!fold || !HasSmallForm(FoldByte(pattern[0])))) {
            Memchr = true;
            Byte = fold ? FoldByte(pattern[0]) : pattern[0];
        }
        if (fold) {
            std::uint8_t* store = Local;
            if (length > LocalFoldLength) {
                Heap.resize(static_cast<std::size_t>(2 * length));
                store = Heap.data();
            }
            std::uint8_t* bytes = store;
            std::uint8_t* cases = store + length;
            for (std::int64_t k = 0; k < length; ++k) {
                const std::uint8_t v = FoldByte(pattern[k]);
                cases[k] = HasSmallForm(v) ? 0x20 : 0;
                bytes[k] = v | cases[k];
            }
            Pat = TPattern{bytes, cases, length};
        }
        if (path != TPath::Linear) {
            const TProbes probes = ChooseProbes(Pat, 0);
            A = probes.A;
            B = probes.B;
            const bool masked = (A.Case | B.Case) != 0;
            const TFilters filters = FiltersOf(path);
            Up = filters.Up[masked];
            Down = filters.Down[masked];
        }
    }
    TPrepared(const TPrepared&) = delete;
    TPrepared& operator=(const TPrepared&) = delete;

    // The probes for a block whose highest candidate is last.
    TProbes ProbesUpTo(std::int64_t last) const { return TProbes{A, B, last}; }

    const TPath Path;
    const bool Fold;
    TPattern Pat;
    bool Memchr = false;
    std::uint8_t Byte = 0;
    TProbe A;
    TProbe B;
    TFilter Up = nullptr;
    TFilter Down = nullptr;

private:
    std::uint8_t Local[2 * LocalFoldLength];
    std::vector<std::uint8_t> Heap;
};

// What a filtered scan of one block came to: the hit, or the candidate (that failed) at which
// the comparisons outgrew the scan and the search must turn linear, or neither.
struct TOutcome {
    std::int64_t Hit = -1;
    std::int64_t Turn = -1;
};

// The candidates from..last (forward) or from..0 (backward) of a block whose first byte lies at
// base in the whole searched; hit and turn are the block's own indices.
template <bool Fold>
TOutcome ScanUp(const TPrepared& pr, TVerifier<Fold>& verifier, const std::uint8_t* data,
                std::int64_t base, std::int64_t from, std::int64_t last) {
    const TProbes probes = pr.ProbesUpTo(last);
    const TFilter filter = pr.Up;
    for (std::int64_t p = from; p <= last;) {
        const TBlock block = filter(probes, data, p, last);
        for (std::uint64_t bits = block.Bits; bits != 0; bits &= bits - 1) {
            const std::int64_t q = block.Base + __builtin_ctzll(bits);
            if (verifier.Agrees(data + q)) {
                return {q, -1};
            }
            if (verifier.Overspent(base + q)) {
                return {-1, q};
            }
        }
        if (block.Bits == 0) {
            break;
        }
        p = block.Next;
    }
    return {};
}

template <bool Fold>
TOutcome ScanDown(const TPrepared& pr, TVerifier<Fold>& verifier, const std::uint8_t* data,
                  std::int64_t base, std::int64_t from, std::int64_t last) {
    const TProbes probes = pr.ProbesUpTo(last);
    const TFilter filter = pr.Down;
    for (std::int64_t p = from; p >= 0;) {
        const TBlock block = filter(probes, data, p, 0);
        for (std::uint64_t bits = block.Bits; bits != 0;) {
            const int top = 63 - __builtin_clzll(bits);
            const std::int64_t q = block.Base + top;
            if (verifier.Agrees(data + q)) {
                return {q, -1};
            }
            if (verifier.Overspent(base + q)) {
                return {-1, q};
            }
            bits &= ~(std::uint64_t{1} << top);
        }
        if (block.Bits == 0) {
            break;
        }
        p = block.Next;
    }
    return {};
}

// The normalised bounds of a search: the first candidate to try, or none.
struct TBounds {
    std::int64_t Last = -1; // the highest candidate
    std::int64_t From = -1;
    bool Any = false;
};

TBounds BoundsOf(std::int64_t size, std::int64_t length, std::int64_t start, bool backward) {
    TBounds b;
    if (size <= 0 || length <= 0 || length > size) {
        return b;
    }
    b.Last = size - length;
    b.From = backward ? std::min(start, b.Last) : std::max<std::int64_t>(start, 0);
    b.Any = backward ? b.From >= 0 : b.From <= b.Last;
    return b;
}

template <bool Fold>
std::int64_t SearchBlock(const TPrepared& pr, const std::uint8_t* data, std::int64_t from,
                         std::int64_t last, bool backward) {
    TVerifier<Fold> verifier(pr.Pat, from);
    if (backward) {
        const TOutcome r = ScanDown<Fold>(pr, verifier, data, 0, from, last);
        if (r.Turn < 0) {
            return r.Hit;
        }
        return r.Turn == 0 ? -1 : LinearSearch<Fold, true>(data, pr.Pat, r.Turn - 1, 0);
    }
    const TOutcome r = ScanUp<Fold>(pr, verifier, data, 0, from, last);
    if (r.Turn < 0) {
        return r.Hit;
    }
    return LinearSearch<Fold, false>(data, pr.Pat, r.Turn + 1, last);
}

std::int64_t Find(TPath path, const std::uint8_t* data, std::int64_t size,
                  const std::uint8_t* pattern, std::int64_t length, std::int64_t start,
                  bool backward, bool fold) {
    if (data == nullptr || pattern == nullptr) {
        return -1;
    }
    const TBounds bounds = BoundsOf(size, length, start, backward);
    if (!bounds.Any) {
        return -1;
    }
    const std::int64_t last = bounds.Last;
    const std::int64_t from = bounds.From;
    const TPrepared pr(path, pattern, length, fold);
    if (pr.Memchr) {
        if (!backward) {
            const void* hit =
                std::memchr(data + from, pr.Byte, static_cast<std::size_t>(last - from + 1));
            return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data;
        }
#if defined(__GLIBC__)
        const void* hit = ::memrchr(data, pr.Byte, static_cast<std::size_t>(from + 1));
        return hit == nullptr ? -1 : static_cast<const std::uint8_t*>(hit) - data;
#endif
    }
    if (path == TPath::Linear) {
        if (backward) {
            return fold ? LinearSearch<true, true>(data, pr.Pat, from, last)
                        : LinearSearch<false, true>(data, pr.Pat, from, last);
        }
        return fold ? LinearSearch<true, false>(data, pr.Pat, from, last)
                    : LinearSearch<false, false>(data, pr.Pat, from, last);
    }
    return fold ? SearchBlock<true>(pr, data, from, last, backward)
                : SearchBlock<false>(pr, data, from, last, backward);
}

// --- the search through a document's spans ---

// The spans met by a search, upwards or downwards. The first is looked up in the tree; a search
// that goes on past it walks on with a cursor of the document, a few steps a span. The span last
// met is kept, so that a search that starts again inside it or beyond it (the next of successive
// searches) goes on from there instead of finding its way down the tree again.
class TUpSpans {
public:
    explicit TUpSpans(const TByteDocument& doc) : Doc(doc) {}
    // The span from p to the end of its run; Length 0 beyond the document.
    TSpan From(std::int64_t p) {
        if (Kept.Length == 0 || p < Kept.Position) {
            Cursor.reset();
            Kept = Doc.SpanFrom(p);
            return Kept.Length > 0 ? Kept : TSpan{};
        }
        while (p >= Kept.End()) {
            if (!Cursor) {
                Cursor.emplace(Doc, Kept.End(), false);
            }
            if (!Cursor->Next(Kept)) {
                Cursor.reset();
                Kept = TSpan{};
                return TSpan{};
            }
        }
        const std::int64_t cut = p - Kept.Position;
        return TSpan{p, Kept.Length - cut, Kept.Bytes + cut, nullptr};
    }

private:
    const TByteDocument& Doc;
    std::optional<TSpanCursor> Cursor;
    TSpan Kept;
};

class TDownSpans {
public:
    explicit TDownSpans(const TByteDocument& doc) : Doc(doc) {}
    // The span from the start of its run up to (not including) p; Length 0 for p <= 0.
    TSpan To(std::int64_t p) {
        if (Kept.Length == 0 || p > Kept.End()) {
            Cursor.reset();
            Kept = Doc.SpanTo(p);
            return Kept.Length > 0 ? Kept : TSpan{};
        }
        while (p <= Kept.Position) {
            if (!Cursor) {
                Cursor.emplace(Doc, Kept.Position, true);
            }
            if (!Cursor->Next(Kept)) {
                Cursor.reset();
                Kept = TSpan{};
                return TSpan{};
            }
        }
        return TSpan{Kept.Position, p - Kept.Position, Kept.Bytes, nullptr};
    }

private:
    const TByteDocument& Doc;
    std::optional<TSpanCursor> Cursor;
    TSpan Kept;
};

// A candidate that straddles spans is compared in a small window: the n - 1 bytes before a
// boundary and the n - 1 after it, copied from the spans (however short they are). Forward, a
// span first takes the candidates that end in its first n - 1 bytes (the window of the bytes
// kept from before it and its head), then those wholly inside it; backward, first those that
// begin in its last n - 1 bytes (the window of its tail and the bytes kept from after it), then
// those inside. Every candidate is tried once, in the order of a flat search, and the count of
// the comparisons runs on over the spans, so the search turns linear where a flat one would.
class TWindow {
public:
    explicit TWindow(std::int64_t length) : Keep(length - 1) {
        if (2 * Keep > static_cast<std::int64_t>(sizeof Local)) {
            Heap.resize(static_cast<std::size_t>(2 * Keep));
            Bytes = Heap.data();
        }
    }
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    const std::int64_t Keep; // n - 1: the most a window takes from either side
    std::uint8_t* Bytes = Local;
    std::int64_t Held = 0; // bytes kept from the spans already passed

private:
    std::uint8_t Local[2 * (LocalFoldLength - 1)];
    std::vector<std::uint8_t> Heap;
};

// The first hit from candidate `from` upwards, or -1.
template <bool Fold>
std::int64_t FindUpInDocument(const TPrepared& pr, TUpSpans& spans, std::int64_t size,
                              std::int64_t from) {
    const std::int64_t n = pr.Pat.Length;
    if (pr.Memchr) {
        for (std::int64_t p = from; p < size;) {
            const TSpan s = spans.From(p);
            if (s.Length <= 0) {
                break;
            }
            const void* at = std::memchr(s.Bytes, pr.Byte, static_cast<std::size_t>(s.Length));
            if (at != nullptr) {
                return s.Position + (static_cast<const std::uint8_t*>(at) - s.Bytes);
            }
            p = s.End();
        }
        return -1;
    }
    if (pr.Path != TPath::Linear) {
        TVerifier<Fold> verifier(pr.Pat, from);
        TWindow w(n);
        TOutcome r;
        // The candidates from 0 to last of data, whose first byte lies at base.
        const auto scan = [&](const std::uint8_t* data, std::int64_t base, std::int64_t last) {
            r = ScanUp<Fold>(pr, verifier, data, base, 0, last);
            r.Hit = r.Hit >= 0 ? base + r.Hit : -1;
            r.Turn = r.Turn >= 0 ? base + r.Turn : -1;
            return r.Hit < 0 && r.Turn < 0;
        };
        for (std::int64_t p = from; p < size;) {
            const TSpan s = spans.From(p);
            if (s.Length <= 0) {
                break;
            }
            if (w.Keep > 0) {
                // The window: the bytes kept from before the span, then its head.
                const std::int64_t head = std::min(w.Keep, s.Length);
                std::memcpy(w.Bytes + w.Held, s.Bytes, static_cast<std::size_t>(head));
                const std::int64_t held = w.Held;
                if (held > 0 && held + head >= n &&
                    !scan(w.Bytes, s.Position - held, held + head - n)) {
                    break;
                }
                // The last n - 1 bytes passed, for the next window.
                if (s.Length >= w.Keep) {
                    std::memcpy(w.Bytes, s.Bytes + s.Length - w.Keep,
                                static_cast<std::size_t>(w.Keep));
                    w.Held = w.Keep;
                } else {
                    const std::int64_t total = held + head;
                    w.Held = std::min(total, w.Keep);
                    std::memmove(w.Bytes, w.Bytes + total - w.Held,
                                 static_cast<std::size_t>(w.Held));
                }
            }
            if (s.Length >= n && !scan(s.Bytes, s.Position, s.Length - n)) {
                break;
            }
            p = s.End();
        }
        if (r.Turn < 0) {
            return r.Hit;
        }
        from = r.Turn + 1;
    }
    TLinear<Fold, false> linear(pr.Pat);
    for (std::int64_t p = from; p < size;) {
        const TSpan s = spans.From(p);
        if (s.Length <= 0) {
            break;
        }
        if (const std::int64_t j = linear.Feed(s.Bytes, 0, s.Length); j >= 0) {
            return s.Position + j - n + 1;
        }
        p = s.End();
    }
    return -1;
}

// The first hit from candidate `from` downwards, or -1.
template <bool Fold>
std::int64_t FindDownInDocument(const TPrepared& pr, TDownSpans& spans, std::int64_t from) {
    const std::int64_t n = pr.Pat.Length;
#if defined(__GLIBC__)
    if (pr.Memchr) {
        for (std::int64_t p = from + 1; p > 0;) {
            const TSpan s = spans.To(p);
            if (s.Length <= 0) {
                break;
            }
            const void* at = ::memrchr(s.Bytes, pr.Byte, static_cast<std::size_t>(s.Length));
            if (at != nullptr) {
                return s.Position + (static_cast<const std::uint8_t*>(at) - s.Bytes);
            }
            p = s.Position;
        }
        return -1;
    }
#endif
    if (pr.Path != TPath::Linear) {
        TVerifier<Fold> verifier(pr.Pat, from);
        TWindow w(n);
        TOutcome r;
        // The candidates from last down to 0 of data, whose first byte lies at base.
        const auto scan = [&](const std::uint8_t* data, std::int64_t base, std::int64_t last) {
            r = ScanDown<Fold>(pr, verifier, data, base, last, last);
            r.Hit = r.Hit >= 0 ? base + r.Hit : -1;
            r.Turn = r.Turn >= 0 ? base + r.Turn : -1;
            return r.Hit < 0 && r.Turn < 0;
        };
        std::uint8_t* const kept = w.Bytes + w.Keep;
        for (std::int64_t p = from + n; p > 0;) {
            const TSpan s = spans.To(p);
            if (s.Length <= 0) {
                break;
            }
            if (w.Keep > 0) {
                // The window: the span's tail, then the bytes kept from after it.
                const std::int64_t tail = std::min(w.Keep, s.Length);
                std::uint8_t* const window = kept - tail;
                std::memcpy(window, s.Bytes + s.Length - tail, static_cast<std::size_t>(tail));
                const std::int64_t held = w.Held;
                if (held > 0 && tail + held >= n &&
                    !scan(window, s.End() - tail, tail + held - n)) {
                    break;
                }
                // The first n - 1 bytes passed, for the next window.
                if (s.Length >= w.Keep) {
                    std::memcpy(kept, s.Bytes, static_cast<std::size_t>(w.Keep));
                    w.Held = w.Keep;
                } else {
                    w.Held = std::min(tail + held, w.Keep);
                    std::memmove(kept, window, static_cast<std::size_t>(w.Held));
                }
            }
            if (s.Length >= n && !scan(s.Bytes, s.Position, s.Length - n)) {
                break;
            }
            p = s.Position;
        }
        if (r.Turn < 0) {
            return r.Hit;
        }
        if (r.Turn == 0) {
            return -1;
        }
        from = r.Turn - 1;
    }
    TLinear<Fold, true> linear(pr.Pat);
    for (std::int64_t p = from + n; p > 0;) {
        const TSpan s = spans.To(p);
        if (s.Length <= 0) {
            break;
        }
        if (const std::int64_t j = linear.Feed(s.Bytes, s.Length - 1, 0); j >= 0) {
            return s.Position + j;
        }
        p = s.Position;
    }
    return -1;
}

// The hits of successive searches, each starting behind the previous hit, until f answers false.
void SearchDocument(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                    std::int64_t length, std::int64_t start, bool backward, bool fold,
                    const std::function<bool(std::int64_t)>& f) {
    if (pattern == nullptr) {
        return;
    }
    const std::int64_t size = doc.Size();
    const TBounds bounds = BoundsOf(size, length, start, backward);
    if (!bounds.Any) {
        return;
    }
    const TPrepared pr(path, pattern, length, fold);
    if (backward) {
        TDownSpans spans(doc);
        for (std::int64_t from = bounds.From; from >= 0; from -= length) {
            const std::int64_t hit = fold ? FindDownInDocument<true>(pr, spans, from)
                                          : FindDownInDocument<false>(pr, spans, from);
            if (hit < 0 || !f(hit)) {
                return;
            }
            from = hit;
        }
        return;
    }
    TUpSpans spans(doc);
    for (std::int64_t from = bounds.From; from <= bounds.Last; from += length) {
        const std::int64_t hit = fold ? FindUpInDocument<true>(pr, spans, size, from)
                                      : FindUpInDocument<false>(pr, spans, size, from);
        if (hit < 0 || !f(hit)) {
            return;
        }
        from = hit;
    }
}

std::int64_t SearchDocument(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                            std::int64_t length, std::int64_t start, bool backward, bool fold) {
    std::int64_t found = -1;
    SearchDocument(path, doc, pattern, length, start, backward, fold, [&found](std::int64_t hit) {
        found = hit;
        return false;
    });
    return found;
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

std::int64_t FindInDocumentWith(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                                std::int64_t length, std::int64_t start, bool backward, bool fold) {
    return SearchDocument(path, doc, pattern, length, start, backward, fold);
}

void FindEachInDocumentWith(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                            std::int64_t length, std::int64_t start, bool backward, bool fold,
                            const std::function<bool(std::int64_t)>& f) {
    SearchDocument(path, doc, pattern, length, start, backward, fold, f);
}

} // namespace FindPatternPaths

std::int64_t FindPattern(const std::uint8_t* data, std::int64_t size, const std::uint8_t* pattern,
                         std::int64_t length, std::int64_t start, bool backward, bool fold) {
    static const TPath path = WidestPath();
    return Find(path, data, size, pattern, length, start, backward, fold);
}

std::int64_t FindInDocument(const TByteDocument& doc, const std::uint8_t* pattern,
                            std::int64_t length, std::int64_t start, bool backward, bool fold) {
    static const TPath path = WidestPath();
    return SearchDocument(path, doc, pattern, length, start, backward, fold);
}

void FindEachInDocument(const TByteDocument& doc, const std::uint8_t* pattern, std::int64_t length,
                        std::int64_t start, bool backward, bool fold,
                        const std::function<bool(std::int64_t)>& f) {
    static const TPath path = WidestPath();
    SearchDocument(path, doc, pattern, length, start, backward, fold, f);
}
