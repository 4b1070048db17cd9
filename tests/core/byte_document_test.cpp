// The document store against a plain model: two vectors, bytes and mark codes.

#include "core/byte_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The reference the document is checked against: Bytes holds the content and Marks one code per
// byte, 0 meaning unmarked. Every edit below changes both vectors by the same amount, so they
// always have equal length.
struct TModel {
    TBytes Bytes;
    TBytes Marks;
};

// Reads a decimal environment variable, so a failing seed or a longer run can be repeated without
// rebuilding. An unset variable gives the fallback; text that strtoull cannot read as a number
// gives 0.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

// Fills the document through a fresh TContents and adopts it with false as the second flag, the
// same flag case 8 uses when the model's marks all become 0, so a loaded document starts unmarked.
void Load(TByteDocument& d, const TBytes& bytes) {
    TContents c = d.NewContents();
    c.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    d.Adopt(std::move(c), false);
}

// Every way of reading the document agrees with the model.
void ExpectSame(const TByteDocument& d, const TModel& m, std::mt19937_64& rng) {
    // The document API takes signed 64-bit positions and lengths, so the model's size is converted
    // once here.
    const auto size = static_cast<std::int64_t>(m.Bytes.size());
    ASSERT_EQ(d.Size(), size);
    // The whole-range reads use ASSERT, so a wrong size or content stops this check before the
    // walks below index the model at positions it may not have.
    ASSERT_EQ(d.BytesOf(0, size), m.Bytes);
    ASSERT_EQ(d.MarksOf(0, size), m.Marks);
    // Forward and backward walks over a random range: contiguous, cut to the range, in order.
    const std::int64_t from = size > 0 ? static_cast<std::int64_t>(rng() % (size + 1)) : 0;
    // to is drawn from [from, size]. With size 10 and from 4, rng() % 7 gives a to from 4 to 10.
    // When from equals size the range is empty, and the walk must then produce no span at all,
    // because every span must have a positive length.
    const std::int64_t to =
        from + (size > from ? static_cast<std::int64_t>(rng() % (size - from + 1)) : 0);
    // next is where the following span has to start. A gap or an overlap between spans fails at
    // once, and after the walk next must have reached exactly to.
    std::int64_t next = from;
    d.Forward(from, to, [&](const TSpan& s) {
        EXPECT_EQ(s.Position, next);
        EXPECT_GT(s.Length, 0);
        for (std::int64_t i = 0; i < s.Length; ++i) {
            EXPECT_EQ(s.Bytes[i], m.Bytes[static_cast<std::size_t>(s.Position + i)]);
            // Marks are read through the span as well as through MarksOf, so both paths must agree
            // with the model byte by byte.
            EXPECT_EQ(s.MarkAt(i), m.Marks[static_cast<std::size_t>(s.Position + i)]);
        }
        next = s.End();
        return true;
    });
    EXPECT_EQ(next, to);
    // Spans of the backward walk arrive from the end downwards, so before tracks where the next
    // span must end; it has to come down to from.
    std::int64_t before = to;
    d.Backward(from, to, [&](const TSpan& s) {
        EXPECT_EQ(s.End(), before);
        EXPECT_GE(s.Position, from);
        for (std::int64_t i = 0; i < s.Length; ++i) {
            EXPECT_EQ(s.Bytes[i], m.Bytes[static_cast<std::size_t>(s.Position + i)]);
        }
        before = s.Position;
        return true;
    });
    EXPECT_EQ(before, from);
    if (size > 0) {
        // p lies in [0, size - 1]. SpanFrom(p) must start at p, and SpanTo(p + 1) must end right
        // after p, so the byte at p is the first byte of one span and the last byte of the other.
        const auto p = static_cast<std::int64_t>(rng() % size);
        EXPECT_EQ(d.ByteAt(p), m.Bytes[static_cast<std::size_t>(p)]);
        EXPECT_EQ(d.MarkAt(p), m.Marks[static_cast<std::size_t>(p)]);
        const TSpan s = d.SpanFrom(p);
        EXPECT_EQ(s.Position, p);
        EXPECT_EQ(s.Bytes[0], m.Bytes[static_cast<std::size_t>(p)]);
        const TSpan t = d.SpanTo(p + 1);
        EXPECT_EQ(t.End(), p + 1);
        EXPECT_EQ(t.Bytes[t.Length - 1], m.Bytes[static_cast<std::size_t>(p)]);
    }
    // At the two ends there is nothing to show, so SpanFrom(size) and SpanTo(0) must both give
    // empty spans.
    EXPECT_EQ(d.SpanFrom(size).Length, 0);
    EXPECT_EQ(d.SpanTo(0).Length, 0);
}

// Dense output takes any byte value. Sparse output is 0 three times in four and otherwise a value
// from 0 to 6, the same range as the mark codes used below, so zero runs and small codes are
// mixed.
TBytes RandomBytes(std::mt19937_64& rng, std::int64_t n, bool sparse) {
    TBytes b(static_cast<std::size_t>(n));
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(sparse ? (rng() % 4 == 0 ? rng() % 7 : 0) : rng());
    }
    return b;
}

// Long random sequences of every edit at random places (the front, the end, next to chunk
// boundaries, an empty document), with refused memory now and then: after each step the
// document reads exactly as the model, and an edit that failed changed nothing.
TEST(ByteDocumentStore, RandomEditsMatchAPlainModel) {
    // Both defaults can be overridden with VKO_STORE_SEED and VKO_STORE_STEPS.
    const std::uint64_t seed = EnvNumber("VKO_STORE_SEED", 20261213);
    const std::uint64_t steps = EnvNumber("VKO_STORE_STEPS", 4000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set VKO_STORE_SEED to repeat)");
    // 4096: whole pages, which a chunk leaving a loaded slab gives back to the system.
    for (const std::int64_t chunk :
         {std::int64_t{1}, std::int64_t{7}, std::int64_t{64}, std::int64_t{4096}}) {
        SCOPED_TRACE("chunk size " + std::to_string(chunk));
        // Each chunk size draws from its own stream, seeded with seed + chunk, so a whole run can
        // still be replayed from the seed alone.
        std::mt19937_64 rng(seed + static_cast<std::uint64_t>(chunk));
        TByteDocument d;
        // The chunk size is set before any content exists. A chunk size of 1 puts every byte at a
        // chunk boundary.
        d.SetChunkSize(chunk);
        TModel m;
        bool refuse = false;
        // While refuse is set the hook answers false. The test expects each such refusal to come
        // out of the edit as std::bad_alloc, which the catch below turns into a rollback of the
        // model.
        d.AllocationHook = [&](std::size_t) { return !refuse; };
        for (std::uint64_t step = 0; step < steps; ++step) {
            const auto size = static_cast<std::int64_t>(m.Bytes.size());
            // Positions lean towards the ends and towards multiples of the chunk size.
            const auto position = [&](std::int64_t limit) -> std::int64_t {
                // The four cases are equally likely: 0, limit, a chunk multiple clamped to limit,
                // or any place. With limit 20 and chunk 7, rng() % 3 picks 0, 7 or 14. Callers
                // pass size as limit, so the append position can be chosen.
                switch (rng() % 4) {
                case 0:
                    return 0;
                case 1:
                    return limit;
                case 2:
                    return std::min(limit,
                                    static_cast<std::int64_t>(rng() % (limit / chunk + 1)) * chunk);
                default:
                    return static_cast<std::int64_t>(rng() % (limit + 1));
                }
            };
            const auto length = [&]() {
                // Lengths run from 0 to 3 * chunk + 2, so one edit can reach across about three
                // chunks. With chunk 1 that range is 0 to 5.
                return static_cast<std::int64_t>(rng() % (3 * chunk + 3));
            };
            // Roughly one step in eight runs with allocation refused.
            refuse = rng() % 8 == 0;
            // The snapshot restores the model if the edit throws, so the comparison afterwards
            // checks that a failed edit left the document exactly as it was.
            const TModel before = m;
            bool threw = false;
            // There are eleven choices. Cases 3 and 4 both fill marks, so fills come up about
            // twice as often as any other edit.
            const unsigned op = static_cast<unsigned>(rng() % 11);
            try {
                switch (op) {
                case 0: { // insert, unmarked or with marks
                    const std::int64_t p = position(size);
                    const TBytes b = RandomBytes(rng, length(), false);
                    const bool withMarks = rng() % 2 == 0;
                    const TBytes k =
                        withMarks ? RandomBytes(rng, static_cast<std::int64_t>(b.size()), true)
                                  : TBytes(b.size(), 0);
                    // Without marks a null pointer is passed, and the model inserts zero codes for
                    // those bytes, so bytes inserted that way must read as unmarked.
                    d.Insert(p, b.data(), withMarks ? k.data() : nullptr,
                             static_cast<std::int64_t>(b.size()));
                    m.Bytes.insert(m.Bytes.begin() + p, b.begin(), b.end());
                    m.Marks.insert(m.Marks.begin() + p, k.begin(), k.end());
                    break;
                }
                case 1: { // remove
                    if (size == 0) {
                        break;
                    }
                    // p is clamped to size - 1, and n is at least 1 but never more than what
                    // remains. With size 5 and a drawn p of 5, p becomes 4 and n becomes 1.
                    const std::int64_t p = std::min(position(size), size - 1);
                    const std::int64_t n = std::min(length() + 1, size - p);
                    d.Remove(p, n);
                    m.Bytes.erase(m.Bytes.begin() + p, m.Bytes.begin() + p + n);
                    m.Marks.erase(m.Marks.begin() + p, m.Marks.begin() + p + n);
                    break;
                }
                case 2: { // overwrite
                    if (size == 0) {
                        break;
                    }
                    const std::int64_t p = std::min(position(size), size - 1);
                    const TBytes b = RandomBytes(rng, std::min(length() + 1, size - p), false);
                    // Overwrite changes bytes only. The model's marks stay untouched, so marks
                    // must survive their bytes being overwritten.
                    d.Overwrite(p, b.data(), static_cast<std::int64_t>(b.size()));
                    std::copy(b.begin(), b.end(), m.Bytes.begin() + p);
                    break;
                }
                case 3:
                case 4: { // fill marks with a code (0 unmarks)
                    if (size == 0) {
                        break;
                    }
                    const std::int64_t p = std::min(position(size), size - 1);
                    const std::int64_t n = std::min(length() + 1, size - p);
                    // Case 3 fills with 0, which unmarks the range; case 4 fills with a code from
                    // 1 to 6.
                    const auto code = static_cast<std::uint8_t>(op == 3 ? 0 : 1 + rng() % 6);
                    d.FillMarks(p, n, code);
                    std::fill_n(m.Marks.begin() + p, n, code);
                    break;
                }
                case 5: { // write codes
                    if (size == 0) {
                        break;
                    }
                    const std::int64_t p = std::min(position(size), size - 1);
                    const TBytes k = RandomBytes(rng, std::min(length() + 1, size - p), true);
                    // Sparse codes include zeros, so writing 0 over a marked byte must make it
                    // read as unmarked.
                    d.WriteMarks(p, k.data(), static_cast<std::int64_t>(k.size()));
                    std::copy(k.begin(), k.end(), m.Marks.begin() + p);
                    break;
                }
                case 6: { // a repeated pattern
                    const std::int64_t p = position(size);
                    const TBytes pattern =
                        RandomBytes(rng, 1 + static_cast<std::int64_t>(rng() % 5), false);
                    const std::int64_t count = length();
                    // count may be 0. The pattern of 1 to 5 bytes repeats and is cut off at count:
                    // pattern {a, b, c} with count 7 gives a b c a b c a. The inserted run is
                    // unmarked.
                    d.InsertRepeated(p, pattern.data(), static_cast<std::int64_t>(pattern.size()),
                                     count);
                    TBytes run(static_cast<std::size_t>(count));
                    for (std::int64_t i = 0; i < count; ++i) {
                        run[static_cast<std::size_t>(i)] =
                            pattern[static_cast<std::size_t>(i) % pattern.size()];
                    }
                    m.Bytes.insert(m.Bytes.begin() + p, run.begin(), run.end());
                    m.Marks.insert(m.Marks.begin() + p, run.size(), 0);
                    break;
                }
                case 7: { // an exchange of runs at ascending places
                    // Runs of nothing (an undone replacement by nothing) may stand at the
                    // very end, and in an empty document.
                    const std::int64_t oldLength = static_cast<std::int64_t>(rng() % 4);
                    const std::int64_t newLength = static_cast<std::int64_t>(rng() % 5);
                    std::vector<std::int64_t> places;
                    // Places start at 0, 1 or 2 and step by at least max(oldLength, 1) plus a gap
                    // of up to 2 * chunk + 1, so runs never overlap. The condition keeps each run
                    // inside the document. With oldLength 0 a place may equal size, and an empty
                    // document can get one place at 0.
                    for (std::int64_t q = static_cast<std::int64_t>(rng() % 3);
                         q + oldLength <= size;
                         q += std::max<std::int64_t>(oldLength, 1) +
                              static_cast<std::int64_t>(rng() % (2 * chunk + 2))) {
                        places.push_back(q);
                    }
                    std::vector<TBytes> news;
                    for (std::size_t i = 0; i < places.size(); ++i) {
                        news.push_back(RandomBytes(rng, newLength, false));
                    }
                    // ExchangeRuns receives a function that hands each index and place to a
                    // callback f, then the run count and both lengths, and finally a source that
                    // gives the new bytes for each index.
                    d.ExchangeRuns(
                        [&](const auto& f) {
                            for (std::size_t i = 0; i < places.size(); ++i) {
                                f(static_cast<std::int64_t>(i), places[i]);
                            }
                        },
                        static_cast<std::int64_t>(places.size()), oldLength, newLength,
                        [&](std::int64_t i) { return news[static_cast<std::size_t>(i)].data(); });
                    // The model is edited from the last place back, because the places refer to
                    // the document as it was before the exchange.
                    for (std::size_t i = places.size(); i-- > 0;) {
                        const auto q = places[i];
                        // Each run keeps the codes of its first min(oldLength, newLength) bytes,
                        // and any further new bytes get 0. Old 3 with new 1 keeps one code; old 1
                        // with new 4 keeps one code and adds three zeros.
                        const std::int64_t kept = std::min(oldLength, newLength);
                        TBytes codes(m.Marks.begin() + q, m.Marks.begin() + q + kept);
                        codes.resize(static_cast<std::size_t>(newLength), 0);
                        m.Bytes.erase(m.Bytes.begin() + q, m.Bytes.begin() + q + oldLength);
                        m.Bytes.insert(m.Bytes.begin() + q, news[i].begin(), news[i].end());
                        m.Marks.erase(m.Marks.begin() + q, m.Marks.begin() + q + oldLength);
                        m.Marks.insert(m.Marks.begin() + q, codes.begin(), codes.end());
                    }
                    break;
                }
                case 8: { // a whole new document, keeping the marks or not
                    if (rng() % 4 != 0) {
                        break; // rarely: it throws most of the history away
                    }
                    const TBytes b =
                        RandomBytes(rng, static_cast<std::int64_t>(rng() % (8 * chunk + 8)), false);
                    const bool keep = rng() % 2 == 0;
                    TContents c = d.NewContents();
                    c.Append(b.data(), static_cast<std::int64_t>(b.size()));
                    d.Adopt(std::move(c), keep);
                    TBytes codes(b.size(), 0);
                    // With keep, codes carry over by position up to the shorter of the two
                    // lengths, and bytes past the old length start unmarked.
                    if (keep) {
                        std::copy_n(m.Marks.begin(), std::min(m.Marks.size(), b.size()),
                                    codes.begin());
                    }
                    m.Bytes = b;
                    m.Marks = codes;
                    break;
                }
                case 9: { // marks made for writing in place
                    if (size == 0) {
                        break;
                    }
                    const std::int64_t p = std::min(position(size), size - 1);
                    const auto code = static_cast<std::uint8_t>(1 + rng() % 6);
                    if (rng() % 2 == 0) { // a whole span written, its new marks not cleared
                        // n is the length of the span that starts at p, so the written range stays
                        // inside one span. The values (code + k) % 7 include 0.
                        const std::int64_t n = d.SpanFrom(p).Length;
                        std::uint8_t* w = d.MarksForWriting(p, n);
                        for (std::int64_t k = 0; k < n; ++k) {
                            w[k] = static_cast<std::uint8_t>((code + k) % 7);
                            m.Marks[static_cast<std::size_t>(p + k)] = w[k];
                        }
                        break;
                    }
                    // The model changes only position p, so the rest of that span must read as it
                    // did before.
                    d.MarksForWriting(p)[0] = code; // the span's other new marks cleared
                    m.Marks[static_cast<std::size_t>(p)] = code;
                    break;
                }
                default: { // everything unmarked
                    if (rng() % 4 == 0) {
                        // Nonzero codes are counted while the model is cleared. ClearAllMarks must
                        // return that same count and leave no mark memory at all.
                        std::int64_t marked = 0;
                        for (auto& x : m.Marks) {
                            marked += x != 0;
                            x = 0;
                        }
                        EXPECT_EQ(d.ClearAllMarks(), marked);
                        EXPECT_EQ(d.MarkMemory(), 0);
                    }
                    break;
                }
                }
            } catch (const std::bad_alloc&) {
                threw = true;
                m = before;
            }
            // A throw without a refusal fails the test. A refusal without a throw is accepted,
            // since several cases leave early without editing anything.
            if (threw) {
                EXPECT_TRUE(refuse) << "step " << step << ": failed without being refused";
            }
            // The trace is declared after the catch, so it labels the ExpectSame failures of this
            // step.
            SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
            // Refusal is lifted before the reads, so the comparison runs with allocation allowed.
            refuse = false;
            ExpectSame(d, m, rng);
            // The run stops at the first failure, so later steps on a document that has already
            // diverged add no noise.
            if (testing::Test::HasFatalFailure() || testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Memory for marks is only held where something is marked, whatever the edits before.
TEST(ByteDocumentStore, MarksStayUnallocatedWhereNothingIsMarked) {
    TByteDocument d;
    // 1 MiB of 0x5A is loaded unmarked. The edits that follow insert without marks, remove, insert
    // a run, and fill or write only zero codes, and none of them may allocate mark memory.
    Load(d, TBytes(1 << 20, 0x5A));
    EXPECT_EQ(d.MarkMemory(), 0);
    const std::uint8_t byte = 1;
    d.Insert(0, &byte, nullptr, 1);
    d.Insert(d.Size() / 2, &byte, nullptr, 1);
    d.Remove(10, 100000);
    d.InsertRepeated(5000, &byte, 1, 300000);
    d.FillMarks(0, d.Size(), 0);
    const TBytes zeros(4096, 0);
    d.WriteMarks(100, zeros.data(), 4096);
    EXPECT_EQ(d.MarkMemory(), 0);

    // One mark near the end costs the chunk that holds it, not the document.
    d.SetMark(d.Size() - 3, mcBlue);
    EXPECT_GT(d.MarkMemory(), 0);
    // A single mark may cost at most one default chunk of mark memory.
    EXPECT_LE(d.MarkMemory(), TByteDocument::DefaultChunkSize);
    EXPECT_EQ(d.MarkAt(d.Size() - 3), mcBlue);
    // After the mark is reset to mcNone and the last two default chunks are zero-filled, the mark
    // memory must be back at 0.
    d.SetMark(d.Size() - 3, mcNone);
    d.FillMarks(d.Size() - TByteDocument::DefaultChunkSize * 2, TByteDocument::DefaultChunkSize * 2,
                0);
    EXPECT_EQ(d.MarkMemory(), 0);
}

// Past the largest document an edit fails like missing memory, before anything changes.
TEST(ByteDocumentStore, GrowthBeyondTheLargestDocumentFails) {
    TByteDocument d;
    Load(d, TBytes(100, 7));
    const std::uint8_t b = 1;
    // Inserting MaxSize bytes into a 100-byte document would exceed MaxSize, so the call must
    // throw std::bad_alloc, and the check that follows confirms the content is unchanged.
    EXPECT_THROW(d.InsertRepeated(0, &b, 1, TByteDocument::MaxSize), std::bad_alloc);
    EXPECT_EQ(d.BytesOf(0, d.Size()), TBytes(100, 7));
}

// Reserved rooms take the bytes straight in; what is not committed is not part of the document.
TEST(ByteDocumentStore, ContentsTakeOnlyWhatWasCommitted) {
    TByteDocument d;
    // With chunk size 10, reserving 25 bytes must hand back three rooms, which are filled in order
    // with 0 to 24.
    d.SetChunkSize(10);
    TContents c = d.NewContents();
    std::vector<TContents::TRoom> rooms = c.Reserve(25);
    ASSERT_EQ(rooms.size(), 3u);
    std::uint8_t v = 0;
    for (const TContents::TRoom& r : rooms) {
        for (std::int64_t i = 0; i < r.Length; ++i) {
            r.Bytes[i] = v++;
        }
    }
    // Only 23 bytes are committed, so bytes 23 and 24 are dropped. The next Reserve starts right
    // after the committed bytes, and its first byte, 0xEE, becomes byte 23.
    c.Commit(23);
    rooms = c.Reserve(4);
    rooms[0].Bytes[0] = 0xEE;
    c.Commit(1);
    d.Adopt(std::move(c), false);
    TBytes expected;
    for (int i = 0; i < 23; ++i) {
        expected.push_back(static_cast<std::uint8_t>(i));
    }
    expected.push_back(0xEE);
    EXPECT_EQ(d.BytesOf(0, d.Size()), expected);

    d.AllocationHook = [](std::size_t) { return false; };
    TContents refused = d.NewContents();
    // With every allocation refused, Reserve throws and the contents stay empty.
    EXPECT_THROW(refused.Reserve(5), std::bad_alloc);
    EXPECT_EQ(refused.Size(), 0);
}

} // namespace
