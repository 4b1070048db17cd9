// FindInDocument over a document of 256 MiB with the pattern absent, so that every row reads the
// whole document; each row beside the C library's memmem (memchr for a single byte) on the same
// bytes as one block with the same pattern, beside the memory floor (memchr for a byte the block
// does not hold), and beside FindPattern on that block, which shows what reading the document
// span by span costs. A table of the ratios and the goal each row has follows the usual output.
//
// The buffers: random bytes (every value but 'q' and 'Q', so that short patterns can be absent),
// English-like text, a run of 'A's, and "Zt" repeated, where the filter's candidates fail late
// and the search turns linear. Two more rows find every hit of a common word in the text, call
// after call, for what starting a search costs.

#include "core/byte_document.h"
#include "search/find_pattern.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// 256 MiB (256 shifted left by 20). Every buffer, every document built from one and every folded
// copy has this size.
constexpr std::size_t BufferSize = std::size_t{256} << 20;
// The pattern lengths for the absent-pattern rows of the random and text buffers. Each length
// gives one group of rows per buffer.
constexpr std::int64_t Lengths[] = {1, 2, 4, 8, 16, 64};

using TBytes = std::vector<std::uint8_t>;

// 256 MiB of fresh anonymous memory in ordinary pages, as the editor's own block of a file's
// bytes is.
class TBuffer {
public:
    // The whole block is mapped at construction, and a failed map aborts, so a TBuffer always
    // holds BufferSize writable bytes. Nothing unmaps it; the rows keep pointers to it until the
    // process ends.
    TBuffer() {
        void* p =
            ::mmap(nullptr, BufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            std::abort();
        }
        Bytes = static_cast<std::uint8_t*>(p);
    }
    // Copying is deleted because two copies would share, and could not each own, the one mapping.
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    // data, size and operator[] follow std::vector's names, so Folded and the generators take a
    // TBuffer as they would a TBytes.
    std::uint8_t* data() { return Bytes; }
    const std::uint8_t* data() const { return Bytes; }
    std::size_t size() const { return BufferSize; }
    std::uint8_t& operator[](std::size_t i) { return Bytes[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return Bytes[i]; }

private:
    std::uint8_t* Bytes = nullptr;
};

// The same bytes as a document, in the store's ordinary chunks, as a load leaves them.
const TByteDocument* DocumentOf(const TBuffer& data) {
    // The document is never freed: every row registered later holds this pointer for the whole
    // run.
    auto* doc = new TByteDocument;
    TContents contents = doc->NewContents();
    // The whole block goes in with one Append, and the store lays it out in its own chunks.
    contents.Append(data.data(), static_cast<std::int64_t>(data.size()));
    doc->Adopt(std::move(contents), false);
    return doc;
}

// --- deterministic data ---

void RandomBytes(TBuffer& data) {
    // 254 entries: all 256 byte values except 'q' and 'Q'.
    std::uint8_t values[254];
    int n = 0;
    for (int b = 0; b < 256; ++b) {
        if (b != 'q' && b != 'Q') {
            values[n++] = static_cast<std::uint8_t>(b);
        }
    }
    // A fixed seed gives the same bytes on every run.
    TRandom rng{1};
    // Each generator call supplies eight bytes. BufferSize is a multiple of 8, so i + k never
    // passes the end.
    for (std::size_t i = 0; i < data.size(); i += 8) {
        std::uint64_t x = rng.Next();
        for (int k = 0; k < 8; ++k, x >>= 8) {
            // (x & 0xFF) * 254 >> 8 maps 0..255 onto indices 0..253. For example, 255 * 254 =
            // 64770, and 64770 >> 8 = 253, the last entry; 0 maps to 0. So neither 'q' nor 'Q' is
            // ever written.
            data[i + k] = values[(x & 0xFF) * 254 >> 8];
        }
    }
}

// Common English words, most frequent first; a word's weight falls with its rank as in real text.
const char* const Vocabulary[] = {
    "the",    "of",      "and",   "to",     "a",      "in",     "is",    "it",     "you",
    "that",   "he",      "was",   "for",    "on",     "are",    "with",  "as",     "I",
    "his",    "they",    "be",    "at",     "one",    "have",   "this",  "from",   "or",
    "had",    "by",      "not",   "word",   "but",    "what",   "some",  "we",     "can",
    "out",    "other",   "were",  "all",    "there",  "when",   "up",    "use",    "your",
    "how",    "said",    "an",    "each",   "she",    "which",  "do",    "their",  "time",
    "if",     "will",    "way",   "about",  "many",   "then",   "them",  "write",  "would",
    "like",   "so",      "these", "her",    "long",   "make",   "thing", "see",    "him",
    "two",    "has",     "look",  "more",   "day",    "could",  "go",    "come",   "did",
    "number", "sound",   "no",    "most",   "people", "my",     "over",  "know",   "water",
    "than",   "call",    "first", "who",    "may",    "down",   "side",  "been",   "now",
    "find",   "any",     "new",   "work",   "open",   "take",   "get",   "place",  "made",
    "live",   "where",   "after", "back",   "little", "only",   "round", "man",    "year",
    "came",   "show",    "every", "good",   "me",     "give",   "our",   "under",  "name",
    "very",   "through", "just",  "form",   "great",  "think",  "say",   "help",   "low",
    "line",   "before",  "turn",  "cause",  "much",   "mean",   "move",  "right",  "boy",
    "old",    "too",     "same",  "tell",   "does",   "set",    "three", "want",   "air",
    "well",   "also",    "play",  "small",  "end",    "put",    "home",  "read",   "hand",
    "large",  "even",    "land",  "here",   "must",   "big",    "high",  "such",   "follow",
    "why",    "ask",     "men",   "change", "went",   "light",  "kind",  "off",    "need",
    "house",  "picture", "try",   "us",     "again",  "animal", "point", "mother", "world",
    "near",   "build",   "self",  "earth",  "father", "head",   "stand", "own",    "page",
    "should", "country", "found", "answer", "school", "grow",   "study", "still",  "learn",
    "plant",  "cover",   "food",  "sun",    "four",   "between"};

// Builds sentences of words drawn by weight from Vocabulary into a growing vector, breaking lines
// and paragraphs, and then copies the first BufferSize bytes into the buffer.
void EnglishText(TBuffer& buffer) {
    constexpr std::size_t words = std::size(Vocabulary);
    // Cumulative weights 1/(rank + 2), scaled to 2^32.
    std::vector<double> weight(words);
    // The weight of rank r is 1/(r + 2): "the" gets 1/2, "of" 1/3, "and" 1/4. total is their sum.
    double total = 0;
    for (std::size_t r = 0; r < words; ++r) {
        total += weight[r] = 1.0 / static_cast<double>(r + 2);
    }
    std::vector<std::uint32_t> upTo(words);
    double sum = 0;
    for (std::size_t r = 0; r < words; ++r) {
        sum += weight[r];
        // upTo[r] is the running share scaled to 2^32 - 1. A uniform 32-bit pick therefore falls
        // on rank r with probability weight[r] / total.
        upTo[r] = static_cast<std::uint32_t>(sum / total * 4294967295.0);
    }
    // Rounding can leave the last bound below the largest pick. Setting it to the maximum means
    // lower_bound never returns end().
    upTo.back() = 0xFFFFFFFF;

    TBytes data;
    data.reserve(BufferSize + 64);
    TRandom rng{2};
    std::size_t lineStart = 0;
    int sentencesInParagraph = 0;
    // The loop stops only once the size reaches BufferSize, so the last sentence may run past it.
    // The memcpy below takes only BufferSize bytes.
    while (data.size() < BufferSize) {
        // 4 + Below(16) gives 4 to 19 words per sentence. This local shadows the vocabulary count
        // above.
        const std::uint32_t words = 4 + rng.Below(16);
        for (std::uint32_t w = 0; w < words; ++w) {
            // The top 32 bits of the next value are the pick looked up in the cumulative table.
            const auto pick = static_cast<std::uint32_t>(rng.Next() >> 32);
            const std::size_t r = static_cast<std::size_t>(
                std::lower_bound(upTo.begin(), upTo.end(), pick) - upTo.begin());
            const char* word = Vocabulary[r];
            if (w > 0) {
                // Once the current line is longer than 72 bytes, the gap before the next word
                // becomes a newline, so lines end just past 72 columns.
                if (data.size() - lineStart > 72) {
                    data.push_back('\n');
                    lineStart = data.size();
                } else {
                    data.push_back(' ');
                }
            }
            const std::size_t at = data.size();
            data.insert(data.end(), word, word + std::strlen(word));
            if (w == 0) {
                // The first byte of each sentence's first word goes through FoldByte.
                data[at] = static_cast<std::uint8_t>(FoldByte(data[at]));
            }
            // About 7 words in 100 get a comma. The last word never does, because the sentence's
            // end mark follows it.
            if (w + 1 < words && rng.Below(100) < 7) {
                data.push_back(',');
            }
        }
        const std::uint32_t end = rng.Below(100);
        // The sentence ends in '.' for 85 of 100 values, '?' for 10 and '!' for 5.
        data.push_back(end < 85 ? '.' : end < 95 ? '?' : '!');
        // After the sixth sentence a blank line follows, and lineStart moves so the width count
        // starts again.
        if (++sentencesInParagraph == 6) {
            data.push_back('\n');
            data.push_back('\n');
            lineStart = data.size();
            sentencesInParagraph = 0;
        } else {
            data.push_back(' ');
        }
    }
    std::memcpy(buffer.data(), data.data(), BufferSize);
}

// Repeats unit across the whole buffer: "A" gives one long run of 'A's, and "Zt" alternates the
// two bytes.
void Repeated(TBuffer& data, const char* unit) {
    const std::size_t n = std::strlen(unit);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(unit[i % n]);
    }
}

// --- absent patterns ---

template <typename Bytes> TBytes Folded(const Bytes& bytes) {
    // A copy with FoldByte applied to each byte. It serves as the haystack when checking that a
    // pattern is absent without case.
    TBytes folded(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        folded[i] = FoldByte(bytes[i]);
    }
    return folded;
}

// True only if memmem misses the raw pattern in the raw bytes and also the folded pattern in the
// folded bytes, so the pattern is absent both with and without case.
bool Absent(const TBuffer& data, const TBytes& folded, const TBytes& pattern) {
    const TBytes foldedPattern = Folded(pattern);
    return memmem(data.data(), data.size(), pattern.data(), pattern.size()) == nullptr &&
           memmem(folded.data(), folded.size(), foldedPattern.data(), foldedPattern.size()) ==
               nullptr;
}

// A piece of the data from its middle (text: from a word's start) with its middle byte replaced
// by the first of `replacements` that leaves it absent, with and without case.
TBytes AbsentPattern(const TBuffer& data, const TBytes& folded, std::int64_t length, bool text,
                     const TBytes& replacements) {
    // The search starts at the middle and moves 1000 bytes further after each failed attempt.
    // After 100 failed attempts the program aborts.
    std::size_t at = data.size() / 2;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (text) {
            // For text, the start moves forward to the first letter of a word: a byte that is
            // neither space nor newline and follows a space. at - 1 is valid because at starts at
            // the middle.
            while (data[at] == ' ' || data[at] == '\n' || data[at - 1] != ' ') {
                ++at;
            }
        }
        TBytes pattern(data.data() + at, data.data() + at + length);
        // The byte to replace sits in the middle: index 0 for length 1, 4 for length 8, 32 for
        // length 64.
        const std::size_t k = static_cast<std::size_t>(length / 2);
        const std::uint8_t original = pattern[k];
        for (const std::uint8_t r : replacements) {
            // A replacement equal to the original under FoldByte would leave the piece findable
            // without case, so it is skipped.
            if (FoldByte(r) == FoldByte(original)) {
                continue;
            }
            pattern[k] = r;
            if (Absent(data, folded, pattern)) {
                return pattern;
            }
        }
        at += 1000;
    }
    std::fprintf(stderr, "no absent pattern of length %lld\n", static_cast<long long>(length));
    std::abort();
}

// --- rows ---

enum class TWay { Forward, ForwardFold, Backward, BackwardFold };
// The order in which the four ways are registered for each pattern.
constexpr TWay Ways[] = {TWay::Forward, TWay::ForwardFold, TWay::Backward, TWay::BackwardFold};

const char* NameOf(TWay way) {
    switch (way) {
    case TWay::Forward:
        return "forward";
    case TWay::ForwardFold:
        return "forward-fold";
    case TWay::Backward:
        return "backward";
    case TWay::BackwardFold:
        return "backward-fold";
    }
    return "?";
}

// PrintTable checks each row's median against the bound given beside its goal.
enum class TGoal {
    Plain,       // forward with case: 0.7 of the reference, or 1.1 of the floor
    Harder,      // without case or backward: 1.0 of the reference, or 1.2 of the floor
    Adversarial, // 2.0 of the reference
    None,        // shown for what it costs
};

// One line of the ratio table: the name of the timed row and the names of the rows it is divided
// by. All four are looked up in the reporter's medians.
struct TRow {
    std::string Name;
    std::string Reference;
    std::string Floor;
    std::string Flat;
    TGoal Goal;
};

// Register and RegisterEveryHit fill this before the run, and PrintTable reads it afterwards.
std::vector<TRow>& Rows() {
    static std::vector<TRow> rows;
    return rows;
}

// Times FindInDocument on the chunked document, starting at the end for backward and at 0 for
// forward. Any hit means the pattern was not absent, so the row reports an error instead of the
// time of a shortened scan.
void Ours(benchmark::State& st, const TByteDocument* doc, TBytes pattern, TWay way) {
    const bool backward = way == TWay::Backward || way == TWay::BackwardFold;
    const bool fold = way == TWay::ForwardFold || way == TWay::BackwardFold;
    const std::int64_t size = doc->Size();
    const std::int64_t start = backward ? size : 0;
    for (auto _ : st) {
        const std::int64_t found = FindInDocument(
            *doc, pattern.data(), static_cast<std::int64_t>(pattern.size()), start, backward, fold);
        if (found != -1) {
            st.SkipWithError("the pattern was found");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    // Each iteration counts as the whole document. That holds because an absent pattern makes
    // every call read all of it.
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * size);
}

// The same search through FindPattern on the flat block. Ours divided by this row is the cost of
// reading the document span by span.
void Flat(benchmark::State& st, const TBuffer* data, TBytes pattern, TWay way) {
    const bool backward = way == TWay::Backward || way == TWay::BackwardFold;
    const bool fold = way == TWay::ForwardFold || way == TWay::BackwardFold;
    const auto size = static_cast<std::int64_t>(data->size());
    const std::int64_t start = backward ? size : 0;
    for (auto _ : st) {
        const std::int64_t found =
            FindPattern(data->data(), size, pattern.data(),
                        static_cast<std::int64_t>(pattern.size()), start, backward, fold);
        if (found != -1) {
            st.SkipWithError("the pattern was found");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * size);
}

// The library baseline: memchr for a one-byte pattern, memmem otherwise. Both search only forward
// and with case, so one reference row serves all four ways of a pattern.
void Reference(benchmark::State& st, const TBuffer* data, TBytes pattern) {
    for (auto _ : st) {
        const void* found =
            pattern.size() == 1
                ? std::memchr(data->data(), pattern[0], data->size())
                : memmem(data->data(), data->size(), pattern.data(), pattern.size());
        if (found != nullptr) {
            st.SkipWithError("the pattern was found");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) *
                         static_cast<std::int64_t>(data->size()));
}

// memchr for a byte the buffer lacks must read every byte, which gives the cost of one pass over
// the memory. Checking once before timing matters: if the byte occurred, the scan would stop early
// and the floor would be too low.
void Floor(benchmark::State& st, const TBuffer* data, std::uint8_t absent) {
    if (std::memchr(data->data(), absent, data->size()) != nullptr) {
        st.SkipWithError("the floor's byte is in the buffer");
        return;
    }
    for (auto _ : st) {
        benchmark::DoNotOptimize(std::memchr(data->data(), absent, data->size()));
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) *
                         static_cast<std::int64_t>(data->size()));
}

// Each row runs 7 repetitions after a warm-up and reports only aggregates. The median is what
// TMedianReporter keeps.
void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.2)
        ->MinTime(0.15)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

// One buffer's rows: its floor, then per pattern the reference and the four ways, each on the
// document and on the block.
void Register(const std::string& buffer, const TBuffer* data, const TByteDocument* doc,
              std::uint8_t absent, const std::vector<TBytes>& patterns, bool adversarial,
              bool informational) {
    // One floor row per buffer. Every table row of this buffer, including RegisterEveryHit's rows,
    // refers to it by this name.
    const std::string floor = buffer + "/floor";
    Configure(benchmark::RegisterBenchmark(floor.c_str(), Floor, data, absent));
    for (const TBytes& pattern : patterns) {
        const std::string group = buffer + "/" + std::to_string(pattern.size());
        // Each pattern is printed before the run: printable ASCII as characters, other bytes as
        // two hex digits.
        std::printf("%-12s pattern", group.c_str());
        for (const std::uint8_t b : pattern) {
            std::printf(b >= 0x20 && b < 0x7F ? " %c" : " %02X", b);
        }
        std::printf("\n");
        const std::string reference = group + (pattern.size() == 1 ? "/memchr" : "/memmem");
        Configure(benchmark::RegisterBenchmark(reference.c_str(), Reference, data, pattern));
        for (const TWay way : Ways) {
            const std::string name = group + "/" + NameOf(way);
            const std::string flat = name + "/flat";
            Configure(benchmark::RegisterBenchmark(name.c_str(), Ours, doc, pattern, way));
            Configure(benchmark::RegisterBenchmark(flat.c_str(), Flat, data, pattern, way));
            // Informational buffers get no goal, adversarial ones the 2.0 bound, the forward
            // search with case the Plain goal, and the other three ways the Harder goal.
            const TGoal goal = informational          ? TGoal::None
                               : adversarial          ? TGoal::Adversarial
                               : way == TWay::Forward ? TGoal::Plain
                                                      : TGoal::Harder;
            // Rows go into the table in registration order, which is the order PrintTable prints
            // them.
            Rows().push_back({name, reference, floor, flat, goal});
        }
    }
}

// Every hit of a common word, one call after the other from the position after (before) the
// last hit, as Find next does again and again: the cost of starting a search.
void OursEveryHit(benchmark::State& st, const TByteDocument* doc, TBytes pattern, bool backward) {
    const std::int64_t size = doc->Size();
    const auto length = static_cast<std::int64_t>(pattern.size());
    // Reset at each iteration, so the counter reports the hits of the last pass.
    std::int64_t hits = 0;
    for (auto _ : st) {
        hits = 0;
        // Each next call starts one byte past the last hit going forward, or one before it going
        // backward, so the next search begins right next to the previous hit.
        for (std::int64_t p =
                 FindInDocument(*doc, pattern.data(), length, backward ? size : 0, backward, false);
             p >= 0; p = FindInDocument(*doc, pattern.data(), length, backward ? p - 1 : p + 1,
                                        backward, false)) {
            ++hits;
        }
    }
    st.counters["hits"] = static_cast<double>(hits);
}

void FlatEveryHit(benchmark::State& st, const TBuffer* data, TBytes pattern, bool backward) {
    const auto size = static_cast<std::int64_t>(data->size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    std::int64_t hits = 0;
    for (auto _ : st) {
        hits = 0;
        for (std::int64_t p = FindPattern(data->data(), size, pattern.data(), length,
                                          backward ? size : 0, backward, false);
             p >= 0; p = FindPattern(data->data(), size, pattern.data(), length,
                                     backward ? p - 1 : p + 1, backward, false)) {
            ++hits;
        }
    }
    st.counters["hits"] = static_cast<double>(hits);
}

// Every hit that does not overlap the one before, in one walk, as replacing all or marking all
// finds them; beside it the calls one after the other from behind the last hit on the block.
void OursEachHit(benchmark::State& st, const TByteDocument* doc, TBytes pattern, bool backward) {
    const std::int64_t size = doc->Size();
    std::int64_t hits = 0;
    for (auto _ : st) {
        hits = 0;
        // FindEachInDocument calls the lambda once per hit. Returning true lets the walk go on.
        FindEachInDocument(*doc, pattern.data(), static_cast<std::int64_t>(pattern.size()),
                           backward ? size : 0, backward, false, [&hits](std::int64_t) {
                               ++hits;
                               return true;
                           });
    }
    st.counters["hits"] = static_cast<double>(hits);
}

void FlatEachHit(benchmark::State& st, const TBuffer* data, TBytes pattern, bool backward) {
    const auto size = static_cast<std::int64_t>(data->size());
    const auto length = static_cast<std::int64_t>(pattern.size());
    std::int64_t hits = 0;
    for (auto _ : st) {
        hits = 0;
        // The next start skips the whole length of the hit, so hits cannot overlap, as in one
        // FindEachInDocument walk. Only the forward form is registered.
        for (std::int64_t p = FindPattern(data->data(), size, pattern.data(), length,
                                          backward ? size : 0, backward, false);
             p >= 0; p = FindPattern(data->data(), size, pattern.data(), length,
                                     backward ? p - length : p + length, backward, false)) {
            ++hits;
        }
    }
    st.counters["hits"] = static_cast<double>(hits);
}

void ReferenceEveryHit(benchmark::State& st, const TBuffer* data, TBytes pattern) {
    std::int64_t hits = 0;
    for (auto _ : st) {
        hits = 0;
        const std::uint8_t* end = data->data() + data->size();
        // memmem restarts one byte past each hit, through the ++from, the same spacing as
        // OursEveryHit going forward.
        for (const std::uint8_t* from = data->data();; ++from) {
            from = static_cast<const std::uint8_t*>(
                memmem(from, static_cast<std::size_t>(end - from), pattern.data(), pattern.size()));
            if (from == nullptr) {
                break;
            }
            ++hits;
        }
    }
    st.counters["hits"] = static_cast<double>(hits);
}

// Registers a memmem reference plus forward and backward rows, on the document and on the block,
// and then the forward pair of one-walk rows. All of them have no goal. The table's floor name is
// the one Register gives, so a buffer without a Register call would leave these rows out of the
// table.
void RegisterEveryHit(const std::string& buffer, const TBuffer* data, const TByteDocument* doc,
                      const char* word) {
    const TBytes pattern(word, word + std::strlen(word));
    const std::string group = buffer + "/every '" + word + "'";
    const std::string reference = group + "/memmem";
    Configure(benchmark::RegisterBenchmark(reference.c_str(), ReferenceEveryHit, data, pattern));
    for (const bool backward : {false, true}) {
        const std::string name = group + (backward ? "/backward" : "/forward");
        const std::string flat = name + "/flat";
        Configure(benchmark::RegisterBenchmark(name.c_str(), OursEveryHit, doc, pattern, backward));
        Configure(
            benchmark::RegisterBenchmark(flat.c_str(), FlatEveryHit, data, pattern, backward));
        Rows().push_back({name, reference, buffer + "/floor", flat, TGoal::None});
    }
    const std::string each = buffer + "/each '" + word + "'/forward";
    const std::string flat = each + "/flat";
    Configure(benchmark::RegisterBenchmark(each.c_str(), OursEachHit, doc, pattern, false));
    Configure(benchmark::RegisterBenchmark(flat.c_str(), FlatEachHit, data, pattern, false));
    Rows().push_back({each, reference, buffer + "/floor", flat, TGoal::None});
}

// --- the table of ratios ---

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    // Coloured tabular output only when standard output is a terminal.
    TMedianReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    // Keyed by the run's function name, which matches the names registered and kept in Rows.
    std::map<std::string, double> Medians; // row name -> median milliseconds

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only the median aggregate of rows without an error is kept. A failed row has no
            // entry, and PrintTable then skips every table row that needs it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                Medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        // The runs are then printed as usual.
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintTable(const std::map<std::string, double>& medians) {
    const auto time = [&medians](const std::string& name) {
        const auto it = medians.find(name);
        return it == medians.end() ? -1.0 : it->second;
    };
    std::printf("\n%-32s %9s %9s %8s %9s %8s %9s %7s  %-28s %s\n", "row", "ours ms", "ref ms",
                "/ref", "floor ms", "/floor", "flat ms", "/flat", "goal", "met");
    for (const TRow& row : Rows()) {
        const double ours = time(row.Name);
        const double ref = time(row.Reference);
        const double floor = time(row.Floor);
        const double flat = time(row.Flat);
        // A row is skipped if any of its four medians is missing.
        if (ours < 0 || ref < 0 || floor < 0 || flat < 0) {
            continue; // left out by a filter, or failed
        }
        const char* goal = "";
        bool met = true;
        switch (row.Goal) {
        case TGoal::Plain:
            goal = "<= 0.7 ref or <= 1.1 floor";
            // Either bound is enough. For example, with ref 20 ms and floor 15 ms, ours at 16 ms
            // fails the reference bound (14) but passes the floor bound (16.5).
            met = ours <= 0.7 * ref || ours <= 1.1 * floor;
            break;
        case TGoal::Harder:
            goal = "<= 1.0 ref or <= 1.2 floor";
            met = ours <= 1.0 * ref || ours <= 1.2 * floor;
            break;
        case TGoal::Adversarial:
            goal = "<= 2.0 ref";
            met = ours <= 2.0 * ref;
            break;
        case TGoal::None:
            goal = "none";
            break;
        }
        std::printf("%-32s %9.1f %9.1f %8.2f %9.1f %8.2f %9.1f %7.2f  %-28s %s\n", row.Name.c_str(),
                    ours, ref, ours / ref, floor, ours / floor, flat, ours / flat, goal,
                    row.Goal == TGoal::None ? "-"
                    : met                   ? "yes"
                                            : "NO");
    }
}

} // namespace

// Arguments are checked before the four 256 MiB buffers are filled, so an unknown argument exits
// at once.
int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }

    // The registered rows keep pointers to these buffers.
    static TBuffer random, text, run, periodic;
    RandomBytes(random);
    EnglishText(text);
    Repeated(run, "A");
    Repeated(periodic, "Zt");

    {
        // The piece's middle byte becomes a small value, or 'q' where every other choice is in
        // the data (a single byte or a pair).
        const TBytes folded = Folded(random);
        // The first eight byte values from 1 upwards, skipping 'q' and 'Q', followed by 'q'.
        TBytes replacements;
        for (int b = 1; b < 256; ++b) {
            if (b != 'q' && b != 'Q') {
                replacements.push_back(static_cast<std::uint8_t>(b));
            }
            if (replacements.size() == 8) {
                break;
            }
        }
        // 'q' never occurs in the random bytes. With it in the middle, a piece is absent even when
        // every small value leaves it present.
        replacements.push_back('q');
        std::vector<TBytes> patterns;
        for (const std::int64_t length : Lengths) {
            patterns.push_back(AbsentPattern(random, folded, length, false, replacements));
        }
        // 'q' is the floor byte because RandomBytes never writes it.
        Register("random", &random, DocumentOf(random), 'q', patterns, false, false);
    }
    {
        const TBytes folded = Folded(text);
        // The letters in order of their frequency in English, tried in this order as the middle
        // byte.
        const std::string letters = "etaoinshrdlcumwfgypbvkjxqz";
        const TBytes replacements(letters.begin(), letters.end());
        std::vector<TBytes> patterns;
        for (const std::int64_t length : Lengths) {
            patterns.push_back(AbsentPattern(text, folded, length, true, replacements));
        }
        const TByteDocument* doc = DocumentOf(text);
        // '#' is the floor byte: EnglishText writes only vocabulary words, spaces, newlines,
        // commas and the three end marks.
        Register("text", &text, doc, '#', patterns, false, false);
        RegisterEveryHit("text", &text, doc, "the");
        RegisterEveryHit("text", &text, doc, "people");
    }
    {
        std::vector<TBytes> patterns;
        for (const std::size_t length : {std::size_t{8}, std::size_t{64}}) {
            // The patterns are 'A's ending in 'B'. They are absent from a buffer of 'A's alone,
            // yet the comparison fails only at the last byte.
            TBytes pattern(length, 'A');
            pattern.back() = 'B';
            patterns.push_back(pattern);
        }
        Register("all-A", &run, DocumentOf(run), 'B', patterns, true, false);
    }
    {
        // The filter passes every other position; the comparison fails at the fourth byte from
        // the end.
        std::vector<TBytes> patterns;
        for (const std::size_t length : {std::size_t{8}, std::size_t{64}}) {
            TBytes pattern;
            while (pattern.size() < length) {
                pattern.push_back('Z');
                pattern.push_back('t');
            }
            // Index length - 4 held a 'Z' and now holds 'e', a byte the buffer lacks, so the
            // pattern is absent.
            pattern[length - 4] = 'e';
            patterns.push_back(pattern);
        }
        // Informational: these rows get the goal None, and the table shows their ratios without a
        // verdict.
        Register("periodic", &periodic, DocumentOf(periodic), 'e', patterns, false, true);
    }

    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Once every row has run, the table is built from the medians the reporter collected.
    PrintTable(reporter.Medians);
    benchmark::Shutdown();
    return 0;
}
