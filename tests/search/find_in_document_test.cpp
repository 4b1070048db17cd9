// FindInDocument and FindEachInDocument against the flat FindPattern on the same bytes, with the
// document cut into small chunks so that hits straddle span boundaries at every offset: forward
// and backward, with and without case, for each pattern length the search treats its own way, on
// every path the processor can run. VKO_FIND_SEED chooses another seed for the random cases.

#include "search/find_pattern.h"
#include "search/find_pattern_paths.h"

#include "support/document_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using FindPatternPaths::TPath;

constexpr TPath Paths[] = {TPath::Linear, TPath::Portable, TPath::Sse2, TPath::Avx2};
constexpr std::int64_t Huge = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Tiny = std::numeric_limits<std::int64_t>::min();

const char* NameOf(TPath path) {
    switch (path) {
    case TPath::Linear:
        return "linear";
    case TPath::Portable:
        return "portable";
    case TPath::Sse2:
        return "SSE2";
    case TPath::Avx2:
        return "AVX2";
    }
    return "?";
}

void Load(TByteDocument& doc, std::int64_t chunk, const Bytes& bytes) {
    doc.SetChunkSize(chunk);
    ReplaceDocument(doc, bytes);
}

// The positions where one span ends and the next begins.
std::vector<std::int64_t> Boundaries(const TByteDocument& doc) {
    std::vector<std::int64_t> ends;
    doc.Forward(0, doc.Size(), [&](const TSpan& s) {
        if (s.End() < doc.Size()) {
            ends.push_back(s.End());
        }
        return true;
    });
    return ends;
}

// FindInDocument and every path of it must give what FindPattern gives on the document's bytes
// as one block; answers that, reporting each difference.
std::int64_t FindBoth(const TByteDocument& doc, const Bytes& flat, const Bytes& pattern,
                      std::int64_t start, bool backward, bool fold) {
    const auto length = static_cast<std::int64_t>(pattern.size());
    const std::int64_t expected = FindPattern(flat.data(), static_cast<std::int64_t>(flat.size()),
                                              pattern.data(), length, start, backward, fold);
    EXPECT_EQ(FindInDocument(doc, pattern.data(), length, start, backward, fold), expected)
        << "FindInDocument, start " << start;
    for (const TPath path : Paths) {
        if (FindPatternPaths::Available(path)) {
            EXPECT_EQ(FindPatternPaths::FindInDocumentWith(path, doc, pattern.data(), length, start,
                                                           backward, fold),
                      expected)
                << NameOf(path) << " search, start " << start;
        }
    }
    return expected;
}

// FindEachInDocument on every path must give the hits of FindPattern called again and again on
// the document's bytes as one block, each call starting behind the previous hit.
void FindEachBoth(const TByteDocument& doc, const Bytes& flat, const Bytes& pattern,
                  std::int64_t start, bool backward, bool fold) {
    const auto length = static_cast<std::int64_t>(pattern.size());
    std::vector<std::int64_t> expected;
    for (std::int64_t at = start;;) {
        const std::int64_t hit = FindPattern(flat.data(), static_cast<std::int64_t>(flat.size()),
                                             pattern.data(), length, at, backward, fold);
        if (hit < 0) {
            break;
        }
        expected.push_back(hit);
        at = backward ? hit - length : hit + length;
    }
    const auto collect = [](std::vector<std::int64_t>& hits) {
        return [&hits](std::int64_t hit) {
            hits.push_back(hit);
            return true;
        };
    };
    std::vector<std::int64_t> found;
    FindEachInDocument(doc, pattern.data(), length, start, backward, fold, collect(found));
    EXPECT_EQ(found, expected) << "FindEachInDocument, start " << start;
    for (const TPath path : Paths) {
        if (FindPatternPaths::Available(path)) {
            found.clear();
            FindPatternPaths::FindEachInDocumentWith(path, doc, pattern.data(), length, start,
                                                     backward, fold, collect(found));
            EXPECT_EQ(found, expected) << NameOf(path) << " search, start " << start;
        }
    }
    // Stopped after the first hit, it has passed only that one.
    if (!expected.empty()) {
        int calls = 0;
        FindEachInDocument(doc, pattern.data(), length, start, backward, fold,
                           [&calls](std::int64_t) { return ++calls < 1; });
        EXPECT_EQ(calls, 1);
    }
}

// The other case of every letter that has one.
Bytes OtherCase(Bytes bytes) {
    for (std::uint8_t& b : bytes) {
        const auto other = static_cast<std::uint8_t>(b ^ 0x20);
        if (FoldByte(other) == FoldByte(b) && other != b) {
            b = other;
        }
    }
    return bytes;
}

// Letters of both cases, digits and a few other bytes, so that with fold the hit differs in case
// and the probes fall on bytes of either kind.
Bytes MakePattern(std::int64_t length) {
    static const std::uint8_t pool[] = {'K', 'q', 0xE4, '7', 'Z', 0x01, 'w', 0xC9, 'j', 'X', 0x9F};
    Bytes p;
    for (std::int64_t k = 0; k < length; ++k) {
        p.push_back(pool[(k * 5 + k / 11) % std::size(pool)]);
    }
    return p;
}

// --- a hit straddling a boundary at each of its offsets ---

struct TStraddle {
    std::int64_t Length; // one of each kind: a single byte, short, 8-byte words, folded on the heap
    std::int64_t Chunk;
};

class FindInDocumentStraddle : public testing::TestWithParam<TStraddle> {};

// The boundary falls k bytes into the hit, for k from 0 (the hit begins a span) to the length
// (it ends one). Just before the hit stands a near miss that also straddles (the pattern without
// its last byte), so the window of a boundary holds a candidate that must fail. Starts: from the
// document's start or end, at the hit, and one beside it on the far side.
TEST_P(FindInDocumentStraddle, FindsTheSameHitAsOneBlock) {
    const TStraddle c = GetParam();
    const Bytes pattern = MakePattern(c.Length);
    const std::int64_t size = 4 * c.Length + 4 * c.Chunk + 16;
    for (const bool fold : {false, true}) {
        for (std::int64_t k = 0; k <= c.Length; ++k) {
            TByteDocument doc;
            Load(doc, c.Chunk, Bytes(static_cast<std::size_t>(size), 0x00));
            const std::vector<std::int64_t> ends = Boundaries(doc);
            // A boundary past the middle, so that the near miss has room before the hit.
            const auto after = std::lower_bound(ends.begin(), ends.end(), 2 * c.Length + 2);
            ASSERT_NE(after, ends.end());
            const std::int64_t boundary = *after;
            const std::int64_t hit = boundary - k;
            const Bytes written = fold ? OtherCase(pattern) : pattern;
            doc.Overwrite(hit, written.data(), c.Length);
            if (c.Length > 1) {
                doc.Overwrite(hit - c.Length, pattern.data(), c.Length - 1);
            }
            const Bytes flat = doc.BytesOf(0, doc.Size());
            SCOPED_TRACE(testing::Message() << "length " << c.Length << ", chunk " << c.Chunk
                                            << ", offset " << k << (fold ? ", fold" : ""));
            EXPECT_EQ(FindBoth(doc, flat, pattern, 0, false, fold), hit);
            EXPECT_EQ(FindBoth(doc, flat, pattern, size - 1, true, fold), hit);
            EXPECT_EQ(FindBoth(doc, flat, pattern, hit, false, fold), hit);
            EXPECT_EQ(FindBoth(doc, flat, pattern, hit, true, fold), hit);
            EXPECT_EQ(FindBoth(doc, flat, pattern, hit + 1, false, fold), -1);
            EXPECT_EQ(FindBoth(doc, flat, pattern, hit - 1, true, fold), -1);
            // Without fold, the hit written in the other case is no hit.
            if (fold && written != pattern) {
                EXPECT_EQ(FindBoth(doc, flat, pattern, 0, false, false), -1);
                EXPECT_EQ(FindBoth(doc, flat, pattern, size, true, false), -1);
            }
        }
    }
}

const TStraddle Straddles[] = {
    {1, 1},   {1, 7},    {2, 1},   {2, 5},     {3, 2},     {7, 3},  {7, 16},
    {8, 1},   {8, 5},    {8, 24},  {9, 4},     {9, 40},    {16, 7}, {64, 3},
    {64, 29}, {64, 200}, {257, 3}, {257, 100}, {257, 600},
};

std::string StraddleName(const testing::TestParamInfo<TStraddle>& info) {
    return "length_" + std::to_string(info.param.Length) + "_chunk_" +
           std::to_string(info.param.Chunk);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, FindInDocumentStraddle, testing::ValuesIn(Straddles),
                         StraddleName);

// --- the first hit in search order ---

// Overlapping hits in a run, each boundary between them: every start finds the nearest.
TEST(FindInDocument, OverlappingHitsAcrossBoundariesComeInOrder) {
    for (const std::int64_t chunk : {1, 2, 3, 4}) {
        TByteDocument doc;
        Bytes bytes(12, 0x00);
        std::fill(bytes.begin() + 3, bytes.begin() + 10, 0x41);
        Load(doc, chunk, bytes);
        const Bytes pattern = {0x41, 0x61, 0x41};
        for (std::int64_t start = -1; start <= 13; ++start) {
            SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", start " << start);
            FindBoth(doc, bytes, pattern, start, false, true);
            FindBoth(doc, bytes, pattern, start, true, true);
            FindBoth(doc, bytes, pattern, start, false, false);
            FindBoth(doc, bytes, pattern, start, true, false);
            FindEachBoth(doc, bytes, pattern, start, false, true);
            FindEachBoth(doc, bytes, pattern, start, true, true);
        }
    }
}

TEST(FindInDocument, NothingToSearchGivesMinusOne) {
    TByteDocument empty;
    const std::uint8_t a[] = {0x41, 0x41, 0x41};
    TByteDocument two;
    Load(two, 1, {0x41, 0x41});
    for (const bool backward : {false, true}) {
        for (const bool fold : {false, true}) {
            SCOPED_TRACE(testing::Message() << "backward " << backward << ", fold " << fold);
            EXPECT_EQ(FindInDocument(empty, a, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindInDocument(two, a, 3, 0, backward, fold), -1);
            EXPECT_EQ(FindInDocument(two, a, 0, 0, backward, fold), -1);
            EXPECT_EQ(FindInDocument(two, nullptr, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindInDocument(two, a, 2, backward ? -1 : 1, backward, fold), -1);
            EXPECT_EQ(FindInDocument(two, a, 2, backward ? Huge : Tiny, backward, fold), 0);
        }
    }
}

// --- random documents ---

std::uint64_t Seed() {
    const char* text = std::getenv("VKO_FIND_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 20261213;
}

// Random documents in random chunks, with few distinct bytes (hits, near hits and case pairs
// everywhere) or any byte, and patterns cut from the document, some of their letters in the
// other case and sometimes one byte changed.
TEST(FindInDocument, AgreesWithOneBlockOnRandomDocuments) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    const auto below = [&rng](std::uint64_t n) { return static_cast<std::int64_t>(rng() % n); };
    for (int round = 0; round < 1500; ++round) {
        const bool few = rng() % 2 == 0;
        static const std::uint8_t values[] = {0x41, 0x61, 0x42, 0x62, 0xC4, 0xE4, 0xDF, 0x00};
        const std::int64_t kinds = 2 + below(3);
        const auto pick = [&] {
            return few ? values[below(static_cast<std::uint64_t>(kinds))]
                       : static_cast<std::uint8_t>(rng());
        };
        const std::int64_t size = below(700);
        Bytes bytes(static_cast<std::size_t>(size));
        for (std::uint8_t& b : bytes) {
            b = pick();
        }
        const std::int64_t length = rng() % 10 == 0 ? 250 + below(20) : 1 + below(40);
        Bytes pattern(static_cast<std::size_t>(length));
        if (size >= length && rng() % 4 != 0) {
            const std::int64_t at = below(static_cast<std::uint64_t>(size - length + 1));
            std::copy(bytes.begin() + at, bytes.begin() + at + length, pattern.begin());
            if (rng() % 2 == 0) {
                pattern = OtherCase(pattern);
            }
            if (rng() % 2 == 0) {
                pattern[static_cast<std::size_t>(below(static_cast<std::uint64_t>(length)))] =
                    pick();
            }
        } else {
            for (std::uint8_t& b : pattern) {
                b = pick();
            }
        }
        TByteDocument doc;
        Load(doc, 1 + below(rng() % 3 == 0 ? 300 : 12), bytes);
        for (int s = 0; s < 3; ++s) {
            const std::int64_t start = rng() % 8 == 0 ? Huge : below(size + 8) - 4;
            for (const bool backward : {false, true}) {
                for (const bool fold : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "seed " << seed << ", round " << round << ", size " << size
                                 << ", length " << length << (backward ? ", backward" : "")
                                 << (fold ? ", fold" : ""));
                    FindBoth(doc, bytes, pattern, start, backward, fold);
                    FindEachBoth(doc, bytes, pattern, start, backward, fold);
                    if (testing::Test::HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// Data that repeats "Zt" with one hit, and a pattern whose probes pass at every other position
// while the comparison fails late: the search turns linear after a while, and goes on linear
// across the spans that follow. Wherever the hit lies, before or after that turn, across a
// boundary or not, it is the one found.
TEST(FindInDocument, FindsTheSameHitAfterTurningLinearAcrossSpans) {
    constexpr std::int64_t Size = 12000;
    Bytes pattern;
    for (int k = 0; k < 32; ++k) {
        pattern.push_back('Z');
        pattern.push_back('t');
    }
    pattern[60] = 'e';
    for (const std::int64_t chunk : {37, 1000}) {
        for (const bool fold : {false, true}) {
            Bytes periodic;
            for (std::int64_t i = 0; i < Size; i += 2) {
                periodic.push_back(fold ? 'z' : 'Z');
                periodic.push_back(fold ? 'T' : 't');
            }
            // Every position near either end, where the turn comes, and a few between.
            for (std::int64_t hit = 0; hit + 64 <= Size;
                 hit += hit < 600 || hit > Size - 700 ? 2 : 502) {
                Bytes bytes = periodic;
                bytes[static_cast<std::size_t>(hit + 60)] = fold ? 'E' : 'e';
                TByteDocument doc;
                Load(doc, chunk, bytes);
                SCOPED_TRACE(testing::Message()
                             << "chunk " << chunk << ", hit at " << hit << (fold ? ", fold" : ""));
                ASSERT_EQ(FindBoth(doc, bytes, pattern, 0, false, fold), hit);
                ASSERT_EQ(FindBoth(doc, bytes, pattern, Size, true, fold), hit);
            }
        }
    }
}

} // namespace
