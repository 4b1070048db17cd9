// FindPattern against its definition: the cases the definition singles out, then a plain
// position-by-position search on random data. Every way of searching the processor can run must
// give the same answers, and the buffers lie against inaccessible pages so that a read past
// either end faults.
//
// VKO_FIND_SEED chooses another seed for the random cases.

#include "search/find_pattern.h"
#include "search/find_pattern_paths.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using FindPatternPaths::TPath;

// Each test goes through every entry here but skips any path for which FindPatternPaths::Available
// is false, so a processor that lacks a path still runs the others.
constexpr TPath Paths[] = {TPath::Linear, TPath::Portable, TPath::Sse2, TPath::Avx2};
// Huge and Tiny are the extreme starts. The definition clamps them: a forward start below 0 counts
// from 0, and a backward start above size - length counts from size - length. Passing them checks
// that no arithmetic on the start overflows.
constexpr std::int64_t Huge = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Tiny = std::numeric_limits<std::int64_t>::min();

// Failure messages print this label for a path. The switch has no default, so the final return
// covers any value outside the four cases.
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

// Reads whitespace-separated hexadecimal tokens until the first one that does not parse, so an
// empty string gives an empty vector and "41 42" gives {0x41, 0x42}. The cast keeps only the low 8
// bits of each value.
std::vector<std::uint8_t> Hex(const char* text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    unsigned value = 0;
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The definition, position by position.
std::int64_t Reference(const std::uint8_t* data, std::int64_t size, const std::uint8_t* pattern,
                       std::int64_t length, std::int64_t start, bool backward, bool fold) {
    // Null pointers or a size or length that is not positive give -1 before any loop runs.
    // NothingToSearchGivesMinusOne expects the same from every path.
    if (data == nullptr || size <= 0 || pattern == nullptr || length <= 0) {
        return -1;
    }
    // Compares the length bytes at p, folding both sides with FoldByte when fold is set. Both
    // loops keep p within 0..size - length, so data[p + k] stays inside the buffer.
    const auto agrees = [&](std::int64_t p) {
        for (std::int64_t k = 0; k < length; ++k) {
            const std::uint8_t d = fold ? FoldByte(data[p + k]) : data[p + k];
            const std::uint8_t c = fold ? FoldByte(pattern[k]) : pattern[k];
            if (d != c) {
                return false;
            }
        }
        return true;
    };
    if (backward) {
        // The first candidate is the smaller of start and size - length. For example, with size 5,
        // length 3 and start 4, p begins at 2. A negative start, or a pattern longer than the
        // data, makes p negative at once and gives -1.
        for (std::int64_t p = std::min(start, size - length); p >= 0; --p) {
            if (agrees(p)) {
                return p;
            }
        }
    } else {
        // A negative start counts from 0, and the loop stops at size - length. With size 2 and
        // length 3 it never runs, and a start of Huge already exceeds the bound.
        for (std::int64_t p = std::max<std::int64_t>(start, 0); p <= size - length; ++p) {
            if (agrees(p)) {
                return p;
            }
        }
    }
    return -1;
}

// FindPattern, with every other way the processor runs expected to agree with it.
std::int64_t FindOnEveryPath(const std::uint8_t* data, std::int64_t size,
                             const std::uint8_t* pattern, std::int64_t length, std::int64_t start,
                             bool backward, bool fold) {
    // FindPattern's answer is the reference for the paths, and each mismatch is a non-fatal EXPECT
    // failure. Callers compare the returned value with their own expectation as well.
    const std::int64_t found = FindPattern(data, size, pattern, length, start, backward, fold);
    for (const TPath path : Paths) {
        if (FindPatternPaths::Available(path)) {
            EXPECT_EQ(FindPatternPaths::FindWith(path, data, size, pattern, length, start, backward,
                                                 fold),
                      found)
                << NameOf(path) << " search";
        }
    }
    return found;
}

// --- the cases of the definition ---

struct TCase {
    // PrintTo writes only this name when a parameter is shown in test output.
    const char* Name;
    // Data and Pattern are hexadecimal text for Hex. Start, Backward and Fold go to the search
    // unchanged. Expected is the position the definition gives, or -1 when there is no hit.
    const char* Data;
    const char* Pattern;
    std::int64_t Start;
    bool Backward;
    bool Fold;
    std::int64_t Expected;
};

// The forward cases cover overlapping hits and start clamping. The backward cases check that the
// first candidate is min(start, size - length). The fold cases check which byte pairs FoldByte
// joins and which it keeps apart, and the unfolded cases confirm that the same pairs differ.
const TCase Cases[] = {
    {"overlapping hits, start 0", "41 41 41 41", "41 41", 0, false, false, 0},
    {"overlapping hits, start 1", "41 41 41 41", "41 41", 1, false, false, 1},
    {"overlapping hits, start 2", "41 41 41 41", "41 41", 2, false, false, 2},
    {"overlapping hits, start 3 leaves no room", "41 41 41 41", "41 41", 3, false, false, -1},
    {"a negative start counts from 0", "41 42", "41 42", -5, false, false, 0},
    {"smallest negative start", "41 42", "41 42", Tiny, false, false, 0},
    {"pattern at the very end", "10 20 30 41 42 43", "41 42 43", 0, false, false, 3},
    {"pattern as long as the data", "41 42 43", "41 42 43", 0, false, false, 0},
    {"pattern longer than the data", "41 42", "41 42 43", 0, false, false, -1},
    {"start beyond the last candidate", "41 42 43", "42 43", 2, false, false, -1},
    {"start beyond the data", "41 42 43", "43", 10, false, false, -1},
    {"largest start", "41 42 43", "43", Huge, false, false, -1},
    {"backward from the end first tries size - length", "41 41 41 41 41", "41 41 41", 4, true,
     false, 2},
    {"backward: a hit ends at the last byte", "10 41 42 43", "41 42 43", 3, true, false, 1},
    {"backward from the largest start", "41 42 41", "41", Huge, true, false, 2},
    {"backward from the middle", "41 42 41 42 41 42", "41 42", 3, true, false, 2},
    {"backward from a hit", "41 42 41 42 41 42", "41 42", 2, true, false, 2},
    {"backward from 0", "41 42 41 42", "41 42", 0, true, false, 0},
    {"backward from -1", "41 41", "41", -1, true, false, -1},
    {"backward, pattern longer than the data", "41 42", "41 42 43", 5, true, false, -1},
    {"backward, pattern as long as the data", "41 42 43", "41 42 43", 0, true, false, 0},
    {"fold: 61 62 63 finds 41 42 43", "41 42 43", "61 62 63", 0, false, true, 0},
    {"fold: 61 62 63 finds 61 42 63", "10 61 42 63", "61 62 63", 0, false, true, 1},
    {"fold: 41 42 43 finds 61 62 63", "61 62 63", "41 42 43", 0, false, true, 0},
    {"fold: E4 finds C4", "C4", "E4", 0, false, true, 0},
    {"fold: E4 finds E4", "E4", "E4", 0, false, true, 0},
    {"fold: C4 E4 finds E4 C4", "E4 C4", "C4 E4", 0, false, true, 0},
    {"fold: DF does not find 53 53", "53 53", "DF", 0, false, true, -1},
    {"fold: DF stays as it is", "BF", "DF", 0, false, true, -1},
    {"fold: DF finds DF", "DF DF", "DF DF", 0, false, true, 0},
    {"fold: F7 does not find D7", "D7 D7", "F7 F7", 0, false, true, -1},
    {"fold: D7 does not find F7", "F7", "D7", 0, false, true, -1},
    {"fold: FF does not find DF", "DF DF", "FF FF", 0, false, true, -1},
    {"fold: DF does not find FF", "FF", "DF", 0, false, true, -1},
    {"fold: 40 and 60 stay apart", "60 40 5B 7B", "40 60", 0, false, true, -1},
    {"fold: 5B and 7B stay apart", "60 40 5B 7B", "7B 5B", 0, false, true, -1},
    {"without fold 61 does not find 41", "41", "61", 0, false, false, -1},
    {"without fold E4 does not find C4", "C4 C4", "E4 E4", 0, false, false, -1},
    {"fold, backward", "61 62 41 42 10", "41 42", 4, true, true, 2},
};

// Without this overload gtest would print the struct's raw bytes for a failing parameter. This
// prints its name instead.
void PrintTo(const TCase& c, std::ostream* out) {
    *out << c.Name;
}

class FindPatternCase : public testing::TestWithParam<TCase> {};

// Running each case through FindOnEveryPath holds FindPattern and every available path to the one
// expected answer.
TEST_P(FindPatternCase, GivesTheDefinedPosition) {
    const TCase& c = GetParam();
    const std::vector<std::uint8_t> data = Hex(c.Data);
    const std::vector<std::uint8_t> pattern = Hex(c.Pattern);
    const auto size = static_cast<std::int64_t>(data.size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    EXPECT_EQ(
        FindOnEveryPath(data.data(), size, pattern.data(), length, c.Start, c.Backward, c.Fold),
        c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Definition, FindPatternCase, testing::ValuesIn(Cases), TCaseName());

TEST(FindPattern, NothingToSearchGivesMinusOne) {
    const std::uint8_t bytes[] = {0x41, 0x41};
    for (const bool backward : {false, true}) {
        for (const bool fold : {false, true}) {
            SCOPED_TRACE(testing::Message() << "backward " << backward << ", fold " << fold);
            // Each call breaks exactly one precondition: null data, zero or negative size, null
            // pattern, or zero or negative length. Every combination of direction and fold must
            // give -1.
            EXPECT_EQ(FindOnEveryPath(nullptr, 2, bytes, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindOnEveryPath(bytes, 0, bytes, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindOnEveryPath(bytes, -1, bytes, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindOnEveryPath(bytes, 2, nullptr, 1, 0, backward, fold), -1);
            EXPECT_EQ(FindOnEveryPath(bytes, 2, bytes, 0, 0, backward, fold), -1);
            EXPECT_EQ(FindOnEveryPath(bytes, 2, bytes, -1, 0, backward, fold), -1);
        }
    }
}

// --- random data against the definition ---

// Read-write memory between two inaccessible pages.
class TGuarded {
public:
    // Rounds capacity up to whole pages and maps one extra page on each side with no access. It
    // then opens only the inner pages for reading and writing. For example, with 4096-byte pages
    // and capacity 1024, Inner is 4096 and the whole mapping is 12288 bytes.
    explicit TGuarded(std::size_t capacity) {
        Page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        Inner = (capacity + Page - 1) / Page * Page;
        void* base =
            ::mmap(nullptr, Inner + 2 * Page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED || ::mprotect(static_cast<std::uint8_t*>(base) + Page, Inner,
                                             PROT_READ | PROT_WRITE) != 0) {
            // Without working guards, a read past either end would go unnoticed, so any failure to
            // set them up ends the process.
            std::abort();
        }
        Base = static_cast<std::uint8_t*>(base);
    }
    // Unmaps the inner pages together with both guards. Copying is deleted so that two objects
    // never unmap the same range.
    ~TGuarded() { ::munmap(Base, Inner + 2 * Page); }
    TGuarded(const TGuarded&) = delete;
    TGuarded& operator=(const TGuarded&) = delete;

    // Room for size bytes that end right at the back guard.
    std::uint8_t* AgainstEnd(std::size_t size) { return Base + Page + Inner - size; }
    // Room that begins offset bytes after the front guard.
    std::uint8_t* AfterStart(std::size_t offset) { return Base + Page + offset; }

private:
    // Base is the start of the front guard, not of the usable room. Page and Inner are kept to
    // compute the room's addresses and the length to unmap.
    std::uint8_t* Base = nullptr;
    std::size_t Page = 0;
    std::size_t Inner = 0;
};

// The variable is read as a decimal number, and text that does not parse gives 0. When the
// variable is unset, the fixed default makes every run repeat the same cases.
std::uint64_t Seed() {
    const char* text = std::getenv("VKO_FIND_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 20240611;
}

// Bytes for one random case: a few values (hits and near hits everywhere, case pairs among
// them), any byte, or letters of both cases with their neighbours 40, 5B, 60, 7B, D7, DF, F7
// and FF.
struct TAlphabet {
    std::vector<std::uint8_t> Bytes;

    // Chooses one of three alphabets. The first is two or three draws from few; draws may repeat,
    // so it can hold a single distinct value. The second is all 256 bytes. The third is the ranges
    // 0x40..0x7B and 0xC0..0xFF.
    static TAlphabet Random(std::mt19937_64& rng) {
        TAlphabet a;
        switch (rng() % 3) {
        case 0: {
            const std::uint8_t few[] = {0x41, 0x61, 0x42, 0x62, 0xC4, 0xE4,
                                        0xDF, 0xFF, 0xF7, 0xD7, 0x00, 0x20};
            const std::size_t n = 2 + rng() % 2;
            while (a.Bytes.size() < n) {
                a.Bytes.push_back(few[rng() % std::size(few)]);
            }
            break;
        }
        case 1:
            for (int b = 0; b < 256; ++b) {
                a.Bytes.push_back(static_cast<std::uint8_t>(b));
            }
            break;
        default:
            for (int b = 0x40; b <= 0x7B; ++b) {
                a.Bytes.push_back(static_cast<std::uint8_t>(b));
            }
            for (int b = 0xC0; b <= 0xFF; ++b) {
                a.Bytes.push_back(static_cast<std::uint8_t>(b));
            }
            break;
        }
        return a;
    }
    // Bytes is never empty, because every branch of Random pushes at least two entries, so the
    // modulo is well defined.
    std::uint8_t Pick(std::mt19937_64& rng) const { return Bytes[rng() % Bytes.size()]; }
};

// A pattern that is mostly a piece of the data, some of its letters in the other case and
// sometimes one byte changed, so that hits and late misses are common; else random bytes.
void MakePattern(std::mt19937_64& rng, const TAlphabet& alphabet, const std::uint8_t* data,
                 std::int64_t size, std::uint8_t* pattern, std::int64_t length) {
    // When the data is at least as long as the pattern, three rounds in four copy the pattern from
    // a random offset in 0..size - length, so it starts as an exact hit. The size check also keeps
    // the modulo above zero.
    if (size >= length && rng() % 4 != 0) {
        std::memcpy(pattern, data + rng() % (size - length + 1), static_cast<std::size_t>(length));
        for (std::int64_t k = 0; k < length; ++k) {
            // Flipping bit 0x20 is kept only where FoldByte maps both bytes to the same value. The
            // flipped copy therefore still matches with fold and misses without it.
            const std::uint8_t other = pattern[k] ^ 0x20;
            if (rng() % 3 == 0 && FoldByte(other) == FoldByte(pattern[k])) {
                pattern[k] = other;
            }
        }
        if (rng() % 2 == 0) {
            // Half the time one byte becomes any alphabet byte. This may turn the hit into a late
            // miss or leave it unchanged.
            pattern[rng() % length] = alphabet.Pick(rng);
        }
        return;
    }
    for (std::int64_t k = 0; k < length; ++k) {
        pattern[k] = alphabet.Pick(rng);
    }
}

// One time in sixteen the start is Tiny and one time Huge. Otherwise it falls in -4..size + 3,
// just outside both ends. For size 0 that range is -4..3.
std::int64_t RandomStart(std::mt19937_64& rng, std::int64_t size) {
    switch (rng() % 16) {
    case 0:
        return Tiny;
    case 1:
        return Huge;
    default:
        return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(size + 8)) - 4;
    }
}

// Compares every path with the definition for both directions and both kinds of comparison;
// false after the first difference, which it reports.
bool MatchesDefinition(std::uint64_t seed, int round, std::mt19937_64& rng,
                       const std::uint8_t* data, std::int64_t size, const std::uint8_t* pattern,
                       std::int64_t length, int starts) {
    // The reference answer is computed once for each start, direction and fold, then every
    // available path and FindPattern are held to it.
    for (int s = 0; s < starts; ++s) {
        const std::int64_t start = RandomStart(rng, size);
        for (const bool backward : {false, true}) {
            for (const bool fold : {false, true}) {
                const std::int64_t expected =
                    Reference(data, size, pattern, length, start, backward, fold);
                for (const TPath path : Paths) {
                    if (!FindPatternPaths::Available(path)) {
                        continue;
                    }
                    const std::int64_t found = FindPatternPaths::FindWith(
                        path, data, size, pattern, length, start, backward, fold);
                    if (found != expected) {
                        ADD_FAILURE()
                            << "seed " << seed << ", round " << round << ", " << NameOf(path)
                            << " search: size " << size << ", length " << length << ", start "
                            << start << (backward ? ", backward" : ", forward")
                            << (fold ? ", fold" : "") << ": found " << found << ", expected "
                            << expected;
                        // The function stops at the first difference so that only one message is
                        // reported. The caller then ends the test, and the seed and round in the
                        // message let VKO_FIND_SEED replay it.
                        return false;
                    }
                }
                // FindOnEveryPath is not used here, so FindPattern is checked against the
                // definition separately.
                if (FindPattern(data, size, pattern, length, start, backward, fold) != expected) {
                    ADD_FAILURE() << "seed " << seed << ", round " << round
                                  << ": FindPattern differs from the definition";
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(FindPattern, AgreesWithTheDefinitionOnRandomData) {
    const std::uint64_t seed = Seed();
    std::mt19937_64 rng(seed);
    // A size of up to 600 bytes at an offset of up to 63 fits in 1024. Patterns are at most 200
    // bytes and fit in 256.
    TGuarded dataRoom(1024);
    TGuarded patternRoom(256);
    for (int round = 0; round < 6000; ++round) {
        const TAlphabet alphabet = TAlphabet::Random(rng);
        // One round in ten the length is 129..200, otherwise 1..70. With sizes from 0 to 600, the
        // pattern is sometimes longer than the data.
        const auto size = static_cast<std::int64_t>(rng() % 601);
        const std::int64_t length = rng() % 10 == 0 ? 129 + static_cast<std::int64_t>(rng() % 72)
                                                    : 1 + static_cast<std::int64_t>(rng() % 70);
        // Against the back guard (every alignment as the sizes vary) or at any of 64 offsets
        // from the front one.
        std::uint8_t* data = rng() % 2 == 0 ? dataRoom.AgainstEnd(static_cast<std::size_t>(size))
                                            : dataRoom.AfterStart(rng() % 64);
        for (std::int64_t i = 0; i < size; ++i) {
            data[i] = alphabet.Pick(rng);
        }
        // The pattern ends at the back guard, so reading past its last byte faults.
        std::uint8_t* pattern = patternRoom.AgainstEnd(static_cast<std::size_t>(length));
        MakePattern(rng, alphabet, data, size, pattern, length);
        if (!MatchesDefinition(seed, round, rng, data, size, pattern, length, 2)) {
            return;
        }
    }
}

// Long data, with the pattern's period or a few values throughout, so that the vector loops
// run long and candidates that fail late add up until the search turns linear.
TEST(FindPattern, AgreesWithTheDefinitionOnLongRepetitiveData) {
    // The + 1 makes this test draw different numbers from the random-data test under the same
    // VKO_FIND_SEED.
    const std::uint64_t seed = Seed() + 1;
    std::mt19937_64 rng(seed);
    constexpr std::size_t Room = 256 * 1024;
    TGuarded dataRoom(Room);
    TGuarded patternRoom(256);
    for (int round = 0; round < 16; ++round) {
        // Sizes run from Room / 2 up to Room - 65. Even at an offset of 63, the data stays within
        // Room.
        const auto size = static_cast<std::int64_t>(Room / 2 + rng() % (Room / 2 - 64));
        std::uint8_t* data = round % 2 == 0 ? dataRoom.AgainstEnd(static_cast<std::size_t>(size))
                                            : dataRoom.AfterStart(rng() % 64);
        const std::uint8_t unit[] = {0x41, 0x62, 0x41, 0x42, 0x61};
        // period is 1 to 3 and the round adds 0 or 1, so the index i % period + round % 2 stays
        // within 0..3 of unit's five entries.
        const std::size_t period = 1 + rng() % 3;
        for (std::int64_t i = 0; i < size; ++i) {
            data[i] = unit[static_cast<std::size_t>(i) % period + round % 2];
        }
        // A few stray bytes, some of which make hits.
        for (int k = 0; k < 6; ++k) {
            // size is always positive here, so the modulo is defined. Six bytes at random places
            // break the period.
            data[rng() % size] = unit[rng() % std::size(unit)];
        }
        // Alternate pairs of rounds use lengths 8..67 and 129..200.
        const std::int64_t length = round % 4 < 2 ? 8 + rng() % 60 : 129 + rng() % 72;
        std::uint8_t* pattern = patternRoom.AgainstEnd(static_cast<std::size_t>(length));
        // The copy comes from an offset in 0..size - length - 1, so before it is changed the
        // pattern occurs in the data.
        std::memcpy(pattern, data + rng() % (size - length), static_cast<std::size_t>(length));
        // The last byte (or one near it) changed, so that most candidates fail late.
        pattern[length - 1 - rng() % 3] = unit[rng() % std::size(unit)];
        if (!MatchesDefinition(seed, round, rng, data, size, pattern, length, 2)) {
            return;
        }
    }
}

// Data that repeats "Zt" with one hit, and a pattern whose probes pass at every other position
// while the comparison fails late (at byte 60): the search soon turns linear. Wherever the hit
// lies, before, right at or after that turn, it is the one found.
TEST(FindPattern, FindsTheSameHitAfterTurningLinear) {
    constexpr std::int64_t Size = 4096;
    std::vector<std::uint8_t> pattern;
    for (int k = 0; k < 32; ++k) {
        pattern.push_back('Z');
        pattern.push_back('t');
    }
    // Byte 60 of the pattern is an even index, where the pattern holds 'Z'. At every even offset,
    // the first 60 bytes match the periodic data and byte 60 fails. At odd offsets the first byte
    // already fails.
    pattern[60] = 'e';
    const auto length = static_cast<std::int64_t>(pattern.size());
    for (const bool fold : {false, true}) {
        std::vector<std::uint8_t> periodic;
        // With fold, the data is written in the other case, so every match depends on folding.
        for (std::int64_t i = 0; i < Size; i += 2) {
            periodic.push_back(fold ? 'z' : 'Z');
            periodic.push_back(fold ? 'T' : 't');
        }
        // Writing the replacement at hit + 60 makes hit the only offset where byte 60 agrees, so
        // exactly one hit exists. The step of 2 keeps that offset aligned with the period.
        for (std::int64_t hit = 0; hit + length <= Size; hit += 2) {
            std::vector<std::uint8_t> data = periodic;
            data[hit + 60] = fold ? 'E' : 'e';
            SCOPED_TRACE(testing::Message() << "hit at " << hit << (fold ? ", fold" : ""));
            // Searching forward from 0 and backward from Size (which counts from Size - length)
            // must both reach that single hit.
            ASSERT_EQ(FindOnEveryPath(data.data(), Size, pattern.data(), length, 0, false, fold),
                      hit);
            ASSERT_EQ(FindOnEveryPath(data.data(), Size, pattern.data(), length, Size, true, fold),
                      hit);
        }
    }
}

// Positions past 2^31: a read-only mapping of zero pages, with the pattern written near its end.
TEST(FindPattern, CountsPositionsBeyondTwoGibibytes) {
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    // The mapping is 2 GiB plus 64 pages, read-only and anonymous, so it reads as zeros.
    // MAP_NORESERVE avoids reserving backing memory for it.
    const std::int64_t size = (std::int64_t{1} << 31) + 64 * page;
    void* room = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        GTEST_SKIP() << "no room for 2 GiB of address space";
    }
    auto* data = static_cast<std::uint8_t*>(room);
    // at lies past 2^31, beyond the range of a 32-bit signed integer. Only the page that holds it
    // is made writable, so the memcpy can store the pattern there.
    const std::int64_t at = (std::int64_t{1} << 31) + 10 * page + 77;
    ASSERT_EQ(::mprotect(data + (at / page) * page, static_cast<std::size_t>(page),
                         PROT_READ | PROT_WRITE),
              0);
    // None of these bytes is zero, so the zero data around the copy never matches. The copy at at
    // is the only hit.
    const std::vector<std::uint8_t> pattern = Hex("41 62 43 64 45 66 47 68 49");
    std::memcpy(data + at, pattern.data(), pattern.size());
    const auto length = static_cast<std::int64_t>(pattern.size());

    for (const bool fold : {false, true}) {
        SCOPED_TRACE(fold ? "fold" : "without fold");
        // Only FindPattern scans from 0 across more than 2 GiB. The paths start 5000 bytes before
        // the hit.
        EXPECT_EQ(FindPattern(data, size, pattern.data(), length, 0, false, fold), at);
        EXPECT_EQ(FindOnEveryPath(data, size, pattern.data(), length, at - 5000, false, fold), at);
        // Every later candidate lies in zero bytes, so a start one past the hit finds nothing.
        EXPECT_EQ(FindOnEveryPath(data, size, pattern.data(), length, at + 1, false, fold), -1);
        // Huge counts from size - length, so the backward scan covers only the roughly 54 pages
        // above the hit.
        EXPECT_EQ(FindOnEveryPath(data, size, pattern.data(), length, Huge, true, fold), at);
        // From at - 1, the backward search scans all the zero data below the hit and must give -1.
        // This long scan is run with FindPattern alone.
        EXPECT_EQ(FindPattern(data, size, pattern.data(), length, at - 1, true, fold), -1);
    }
    ::munmap(room, static_cast<std::size_t>(size));
}

} // namespace
