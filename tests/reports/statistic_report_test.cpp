// The statistic report as data: the counts against a plain loop, the percentage text, and the
// report's lines in both languages.

#include "reports/statistic_report.h"
#include "support/document_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A bar of n StatisticBarChar characters; the largest count gets 20 of them, as the tests below
// expect.
std::u16string Bar(int n) {
    return std::u16string(static_cast<std::size_t>(n), StatisticBarChar);
}

// Counts two parallel vectors, then renders the lines; marks must be at least as long as data.
std::vector<std::u16string> Report(const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& marks,
                                   const TStatisticHead& head) {
    return StatisticLines(
        CountBytes(data.data(), marks.data(), static_cast<std::int64_t>(data.size())), head);
}

// The value line of v.
const std::u16string& ValueLine(const std::vector<std::u16string>& lines, int v) {
    return lines.at(static_cast<std::size_t>(19 + v));
}

// --- counting ---

TByteStatistic PlainCount(const std::uint8_t* data, const std::uint8_t* marks, std::int64_t n) {
    // The reference count: one pass, each byte adds to Values, and a mark code at or past the size
    // of Marks is skipped rather than used as an index.
    TByteStatistic s;
    s.Size = n;
    for (std::int64_t i = 0; i < n; ++i) {
        ++s.Values[data[i]];
        if (marks[i] < s.Marks.size()) {
            ++s.Marks[marks[i]];
        }
    }
    return s;
}

TEST(CountBytes, AgreesWithAPlainLoop) {
    enum TMarks { None, Stretches, Everywhere };
    // A fixed seed makes every run use the same bytes and marks.
    std::mt19937 random(7);
    // Returns a value from 0 to below - 1.
    const auto byte = [&random](int below) {
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, below - 1)(random));
    };
    // Sizes of one byte, on either side of 8 and 16384, and a few large odd ones.
    for (const std::int64_t n : {1, 7, 8, 9, 4095, 16383, 16385, 65536 * 3 + 11, 200003}) {
        for (const TMarks kind : {None, Stretches, Everywhere}) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", marks " << kind);
            std::vector<std::uint8_t> data(static_cast<std::size_t>(n));
            std::vector<std::uint8_t> marks(data.size(), 0);
            // In every 1000 bytes the first 300 are 0xAA, so Values gets long equal runs next to
            // random bytes.
            for (std::size_t i = 0; i < data.size(); ++i) {
                // Random bytes with runs of one value in between.
                data[i] = i % 1000 < 300 ? 0xAA : byte(256);
            }
            if (kind == Stretches) {
                // A few marked stretches, codes the document never holds among them, and the
                // first and last byte marked.
                for (int s = 0; s < 5; ++s) {
                    const auto at = static_cast<std::size_t>(random() % data.size());
                    // A stretch may run up to 40000 bytes but is cut at the vector's end.
                    const std::size_t end = std::min(data.size(), at + random() % 40000);
                    for (std::size_t i = at; i < end; ++i) {
                        marks[i] = byte(8);
                    }
                }
                // Both ends carry a mark, one of them a code far past those the report lists.
                marks.front() = 3;
                marks.back() = 255;
            } else if (kind == Everywhere) {
                for (std::uint8_t& m : marks) {
                    // Codes 0 to 9 on every byte, so unmarked, marked and uncounted codes
                    // alternate byte by byte.
                    m = byte(10);
                }
            }
            // Offset 3 starts both pointers three bytes in; it is skipped where it would leave
            // nothing to count, as for n = 1.
            for (const std::int64_t offset : {0, 3}) {
                if (offset >= n) {
                    continue;
                }
                const TByteStatistic got =
                    CountBytes(data.data() + offset, marks.data() + offset, n - offset);
                const TByteStatistic want =
                    PlainCount(data.data() + offset, marks.data() + offset, n - offset);
                // Size is the length handed in.
                EXPECT_EQ(got.Size, n - offset);
                EXPECT_EQ(got.Values, want.Values);
                EXPECT_EQ(got.Marks, want.Marks);
            }
        }
    }
}

// The whole document, span by span: spans without marks count as unmarked, and the counts are
// those of the bytes and marks in one piece.
TEST(CountBytes, ADocumentOfManySpansCountsAsOneRun) {
    std::mt19937 random(11);
    const int n = 50000;
    std::vector<std::uint8_t> data(n);
    std::vector<std::uint8_t> marks(n, 0);
    for (int i = 0; i < n; ++i) {
        data[i] = static_cast<std::uint8_t>(random());
    }
    // Marked stretches in a few places, one across the end of a span of 1000.
    for (const auto& [from, to] : {std::pair{10, 20}, std::pair{990, 1010}, std::pair{30000, 30001},
                                   std::pair{49990, 50000}}) {
        // With spans of 1000 bytes the stretch 990 to 1010 crosses the first span's end, and 49990
        // to 50000 marks the document's last bytes.
        for (int i = from; i < to; ++i) {
            marks[i] = static_cast<std::uint8_t>(1 + random() % 6);
        }
    }
    // One reference serves every chunk size: splitting the document must not change the counts.
    const TByteStatistic want = PlainCount(data.data(), marks.data(), n);
    // The default chunk size and two small ones; the smaller the chunk, the more span borders the
    // counts cross.
    for (const std::int64_t chunk : {TByteDocument::DefaultChunkSize, std::int64_t{1000},
                                     std::int64_t{7}}) {
        SCOPED_TRACE(chunk);
        TByteDocument doc;
        doc.SetChunkSize(chunk);
        ReplaceDocument(doc, data);
        for (int i = 0; i < n; ++i) {
            // Zero is never set, so the bytes left alone must still land in Marks[0] as in the
            // reference.
            if (marks[i] != 0) {
                doc.SetMark(i, marks[i]);
            }
        }
        // Confirms the chunk size took effect; with one span holding the whole document the test
        // would cross no border.
        ASSERT_LE(doc.SpanFrom(0).Length, chunk);
        const TByteStatistic got = CountBytes(doc);
        EXPECT_EQ(got.Size, n);
        EXPECT_EQ(got.Values, want.Values);
        EXPECT_EQ(got.Marks, want.Marks);
    }
    // A default document has no bytes: Size 0 and every mark count zero.
    const TByteDocument empty;
    EXPECT_EQ(CountBytes(empty).Size, 0);
    EXPECT_EQ(CountBytes(empty).Marks, decltype(want.Marks){});
}

TEST(CountBytes, AnEmptyRangeCountsNothing) {
    const std::uint8_t byte = 5;
    // Both pointers point at one byte, but a length of 0 gives the zeroed statistic.
    const TByteStatistic s = CountBytes(&byte, &byte, 0);
    EXPECT_EQ(s.Size, 0);
    EXPECT_EQ(s.Values, decltype(s.Values){});
    EXPECT_EQ(s.Marks, decltype(s.Marks){});
}

// --- the percentage ---

TEST(PercentText, RoundsToHundredthsHalfToEven) {
    // Worked: 12345 / 20000 is 61.725%, exactly halfway, and goes to the even 61.72; 5 / 20000 is
    // 0.025% and gives 0.02, while 7 / 20000 is 0.035% and gives 0.04.
    const struct {
        std::int64_t Count;
        std::int64_t Total;
        char16_t Point;
        const char16_t* Text;
    } cases[] = {
        {1, 3, u'.', u"33.33"},
        {2, 3, u'.', u"66.67"},
        {1, 2, u'.', u"50.00"},
        {7, 7, u'.', u"100.00"},
        {0, 9, u'.', u"0.00"},
        {1, 20001, u'.', u"0.00"}, // just below 0.005
        {1, 2000, u'.', u"0.05"},
        {1, 20000, u'.', u"0.00"}, // exact halves go to the even hundredth
        {3, 20000, u'.', u"0.02"},
        {5, 20000, u'.', u"0.02"},
        {7, 20000, u'.', u"0.04"},
        {12345, 20000, u'.', u"61.72"}, // 61.725
        {1, 3, u',', u"33,33"},
        {2, 3, u',', u"66,67"},
        // Totals beyond 32 bits, and counts whose product with 10000 leaves 64 bits.
        {std::int64_t{1} << 33, 3 * (std::int64_t{1} << 33), u'.', u"33.33"},
        {(std::int64_t{1} << 33) - 1, std::int64_t{1} << 33, u'.', u"100.00"},
        {3'000'000'000'000'000'000, 9'000'000'000'000'000'000, u'.', u"33.33"},
    };
    // In the last three cases 2^33 needs more than 32 bits, (2^33 - 1) / 2^33 is 99.99999998...%
    // and rounds to 100.00, and 3e18 times 10000 is above 2^63, yet the result stays 33.33.
    for (const auto& c : cases) {
        EXPECT_EQ(PercentText(c.Count, c.Total, c.Point), c.Text) << c.Count << " of " << c.Total;
    }
}

// --- the lines ---

TEST(StatisticLines, ThreeBytesInBothLanguages) {
    // Two zeros and a one; one byte green, one unmarked and one with a code the document never
    // holds, which no mark line counts.
    const std::vector<std::uint8_t> data = {0, 0, 1};
    // Code 2 lands on the Green line; for codes 1 to 6 the mark line is 7 + code, and code 0 is
    // Unmarked.
    const std::vector<std::uint8_t> marks = {2, 0, 9};
    const struct {
        TStatisticHead Head;
        std::vector<std::u16string> Lines; // the first 22: the head and the lines of 0, 1 and 2
    } cases[] = {
        {{u"/home/anna/a.bin", true, 9, false, u'.'},
         {u"",
          u" File: /home/anna/a.bin",
          u" Modified: Yes",
          u" Number of bytes: 3",
          u"",
          u"",
          u" Mark        Count",
          u"",
          u" Red:            0",
          u" Green:          1",
          u" Blue:           0",
          u" Cyan:           0",
          u" Magenta:        0",
          u" Yellow:         0",
          u" Unmarked:       1",
          u"",
          u"",
          u" Dec Hex Char       Bin    Count Percent",
          u"",
          u"   0  00       00000000        2  66.67%   " + Bar(20),
          u"   1  01    \u25A1  00000001        1  33.33%   " + Bar(10),
          u"   2  02    \u25A1  00000010        0   0.00%   "}},
        {{u"/home/anna/ä.bin", false, 7, true, u','},
         {u"",
          u" Datei: /home/anna/ä.bin",
          u" Geändert: Nein",
          u" Anzahl Bytes: 3",
          u"",
          u"",
          u" Markierung   Anzahl",
          u"",
          u" Rot:              0",
          u" Grün:             1",
          u" Blau:             0",
          u" Cyan:             0",
          u" Magenta:          0",
          u" Gelb:             0",
          u" Unmarkiert:       1",
          u"",
          u"",
          u" Dez Hex Char       Bin   Anzahl Prozent",
          u"",
          u"   0  00       00000000        2  66,67%   " + Bar(20),
          u"   1  01       00000001        1  33,33%   " + Bar(10),
          u"   2  02       00000010        0   0,00%   "}},
    };
    // The first head shows byte 1 as U+25A1 and uses a point; the second leaves that column blank
    // and uses a comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Head.Language);
        const std::vector<std::u16string> lines = Report(data, marks, c.Head);
        ASSERT_EQ(lines.size(), 276u);
        // Byte 0 holds the largest count, 2, and gets 20 bar characters; byte 1 with 1 gets 20 * 1
        // / 2 = 10; byte 2 with none ends after its three spaces.
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.Lines[i]) << "line " << i + 1;
        }
        EXPECT_EQ(ValueLine(lines, 'A'), c.Head.Language == 7
                                             ? u"  65  41    A  01000001        0   0,00%   "
                                             : u"  65  41    A  01000001        0   0.00%   ");
        // The last of the 276 lines is the closing empty one.
        EXPECT_EQ(lines.back(), u"");
    }
}

TEST(StatisticLines, OneByteGetsTheWholeShareAndTheColumnsLineUp) {
    // The default head gives English text and a point as decimal separator.
    const std::vector<std::u16string> lines = Report({65}, {0}, TStatisticHead{});
    ASSERT_EQ(lines.size(), 276u);
    EXPECT_EQ(lines[3], u" Number of bytes: 1");
    EXPECT_EQ(lines[14], u" Unmarked:       1");
    // One byte of one is 100.00%, a place wider than 0.00%, with the full bar of 20.
    EXPECT_EQ(ValueLine(lines, 65), u"  65  41    A  01000001        1  100.00%   " + Bar(20));
    // Right-aligned fields end where their heading ends: Dec, Hex, Bin, Count, Percent.
    const std::size_t columnEnds[] = {3, 7, 22, 31, 39};
    const std::u16string& header = lines[17];
    for (const std::size_t last : columnEnds) {
        EXPECT_NE(header[last], u' ') << last;
    }
    // Byte 65 is left out because its 100.00% puts the percent sign at 40, not 39.
    for (int v = 0; v < 256; ++v) {
        if (v == 65) {
            continue;
        }
        SCOPED_TRACE(v);
        const std::u16string& line = ValueLine(lines, v);
        // From index 23 each line holds a count of 0 ending at 31 and 0.00% ending at 39, then
        // three spaces and nothing after them.
        EXPECT_EQ(line.substr(23), u"        0   0.00%   ") << "no count, no share, no bar";
        for (const std::size_t last : columnEnds) {
            // Each field's last character is set and the next one is a space, so no field runs
            // into its neighbour.
            EXPECT_NE(line[last], u' ') << last;
            EXPECT_EQ(line[last + 1], u' ') << last;
        }
    }
}

TEST(StatisticLines, CharColumnFollowsTheBlankOption) {
    const struct {
        std::uint8_t Value;
        char16_t Blank;   // with NoUnknown on
        char16_t Unknown; // with it off
    } cases[] = {
        {0, u' ', u' '},
        {1, u' ', u'\u25A1'},
        {31, u' ', u'\u25A1'},
        {'~', u'~', u'~'},
        {127, u' ', u'\u25A1'},
        {128, u' ', u'\u20AC'},
        {129, u' ', u'\u25A1'},
        {130, u'\u201A', u'\u201A'},
        {142, u' ', u'\u017D'},
        {144, u' ', u'\u25A1'},
        {157, u' ', u'\u25A1'},
        {158, u' ', u'\u017E'},
        {159, u'\u0178', u'\u0178'},
        {0xE4, u'\u00E4', u'\u00E4'},
    };
    // One zero byte is enough; only index 12 of each value line, the Char column, is checked.
    TByteStatistic statistic;
    statistic.Size = 1;
    statistic.Values[0] = 1;
    for (const bool noUnknown : {true, false}) {
        TStatisticHead head;
        head.NoUnknown = noUnknown;
        const std::vector<std::u16string> lines = StatisticLines(statistic, head);
        // With NoUnknown on, 1, 31, 127, 129, 144 and 157 turn blank, as do 128, 142 and 158,
        // which show a character when it is off; 0 is blank either way, and 0x7E, 130, 159 and
        // 0xE4 look the same in both.
        for (const auto& c : cases) {
            EXPECT_EQ(ValueLine(lines, c.Value)[12], noUnknown ? c.Blank : c.Unknown)
                << int(c.Value) << (noUnknown ? " blank" : " shown");
        }
    }
}

TEST(StatisticLines, TheHeadNamesTheFileAndTheChange) {
    const struct {
        int Language;
        const char16_t* FileName;
        bool Modified;
        const char16_t* File;
        const char16_t* Changed;
    } cases[] = {
        {9, u"", false, u" File: ", u" Modified: No"},
        {7, u"", true, u" Datei: ", u" Geändert: Ja"},
        {12, u"x", true, u" File: x", u" Modified: Yes"}, // every language but German is English
    };
    // One byte of value 7 suffices; only the file and modified lines are read.
    TByteStatistic statistic;
    statistic.Size = 1;
    statistic.Values[7] = 1;
    for (const auto& c : cases) {
        const std::vector<std::u16string> lines =
            StatisticLines(statistic, {c.FileName, c.Modified, c.Language, true, u'.'});
        // An empty file name leaves the file line ending after its colon and space.
        EXPECT_EQ(lines[1], c.File);
        EXPECT_EQ(lines[2], c.Changed);
    }
}

TEST(StatisticLines, BarsRoundHalfToEvenAgainstTheLargestCount) {
    const struct {
        std::int64_t Largest;
        std::int64_t Count;
        int Bar;
    } cases[] = {
        {8, 1, 2},               // 2.5
        {8, 3, 8},               // 7.5
        {40, 1, 0},              // 0.5
        {40, 3, 2},              // 1.5
        {40, 39, 20}, {3, 1, 7}, // 6.67
    };
    // The bar is Count * 20 / Largest rounded half to even: 1 * 20 / 8 = 2.5 gives 2, 3 * 20 / 8 =
    // 7.5 gives 8, 39 * 20 / 40 = 19.5 gives 20, and 1 * 20 / 3 = 6.67 gives 7.
    for (const auto& c : cases) {
        TByteStatistic statistic;
        statistic.Values[0] = c.Largest;
        statistic.Values[1] = c.Count;
        // Size is the sum of both counts, as a real count would set it; byte 0 holds the largest
        // count and gets the full 20.
        statistic.Size = c.Largest + c.Count;
        const std::vector<std::u16string> lines = StatisticLines(statistic, TStatisticHead{});
        EXPECT_TRUE(ValueLine(lines, 0).ends_with(u"%   " + Bar(20)));
        EXPECT_TRUE(ValueLine(lines, 1).ends_with(u"%   " + Bar(c.Bar)))
            << c.Count << " of at most " << c.Largest;
    }
}

TEST(StatisticLines, LongNumbersWidenTheirLines) {
    TByteStatistic statistic;
    statistic.Size = 3'000'000'000;
    statistic.Values[255] = 3'000'000'000;
    statistic.Marks[0] = 1'000'000'000;
    statistic.Marks[5] = 2'000'000'000;
    const std::vector<std::u16string> lines = StatisticLines(statistic, TStatisticHead{});
    // Three billion is past 32 bits; the byte count has no column, so it simply follows the label.
    EXPECT_EQ(lines[3], u" Number of bytes: 3000000000");
    // Mark lines are 18 characters for a one-digit count; these ten-digit counts widen them to 20,
    // leaving one space after Magenta's colon and none after Unmarked's.
    EXPECT_EQ(lines[12], u" Magenta: 2000000000");
    EXPECT_EQ(lines[14], u" Unmarked:1000000000");
    // The count column, which ends at 31 for one digit, takes all ten digits and pushes the
    // percent and bar to the right.
    EXPECT_EQ(ValueLine(lines, 255),
              u" 255  FF    \u00FF  11111111 3000000000  100.00%   " + Bar(20));
}

} // namespace
