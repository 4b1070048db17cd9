// The printed listing as data: pages, the column header and data lines of both modes, the font
// size, the mark boxes and their hatch.

#include "core/display_char.h"
#include "core/grid_geometry.h"
#include "reports/print_layout.h"
#include "support/document_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A document of bytes shown in one of the two display modes, in spans of chunk bytes.
struct TListingDoc {
    TByteDocument Doc;

    // Sets the chunk size before the bytes are loaded, so the load splits them into spans of that
    // size. DataLines passes 3 so that one listed line draws its bytes from several spans.
    explicit TListingDoc(const std::vector<std::uint8_t>& bytes,
                         std::int64_t chunk = TByteDocument::DefaultChunkSize) {
        Doc.SetChunkSize(chunk);
        ReplaceDocument(Doc, bytes);
    }

    // Fills the listing fields by hand: 16 cells of 2 digits per line in hex mode, and 10 cells of
    // 3 digits in decimal mode. Document is assigned first because Size() is read from it when the
    // line count is worked out.
    TPrintListing Listing(bool hex, bool noUnknown = true) const {
        TPrintListing l;
        l.Document = &Doc;
        l.HexMode = hex;
        l.BytesPerLine = hex ? 16 : 10;
        l.CharsPerCell = hex ? 2 : 3;
        // Rounds up so that a partial last line counts as a line. For example, 20 bytes in hex
        // give (20 + 15) / 16 = 2 lines, and 13 bytes in decimal give (13 + 9) / 10 = 2.
        l.LineCount = static_cast<std::int32_t>((l.Size() + l.BytesPerLine - 1) / l.BytesPerLine);
        // For the small documents used here, the tests expect three address digits ("000", "010").
        l.AddressDigits = TGridGeometry::AddressDigitsFor(l.LineCount, l.BytesPerLine);
        l.NoUnknown = noUnknown;
        return l;
    }
};

// Gives n bytes counting up from `from`, wrapping past 255 through the uint8_t cast. For example,
// Ascending(20, 0x41) gives 'A' to 'T'.
std::vector<std::uint8_t> Ascending(int n, int from) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(from + i);
    }
    return v;
}

// Spells out the padding in expected lines, where cells and characters past the end of the
// document print as blanks.
std::u16string Blanks(int n) {
    return std::u16string(static_cast<std::size_t>(n), u' ');
}

// The expected counts show 68 data lines per page, with a count of lines / 68 rounded up: 69 lines
// give 2 pages and 137 give 3. Zero lines give no page.
TEST(PrintLayout, PagesOfSixtyEightLines) {
    const struct {
        std::int32_t Lines;
        int Pages;
    } counts[] = {{0, 0}, {1, 1}, {67, 1}, {68, 1}, {69, 2}, {100, 2}, {136, 2}, {137, 3}};
    for (const auto& c : counts) {
        EXPECT_EQ(PrintPageCount(c.Lines), c.Pages) << c.Lines << " lines";
    }
    // 2147483647 / 68 is 31580641.9, so the answer is 31580642. Rounding up by adding 67 to the
    // line count first would overflow int32 here.
    EXPECT_EQ(PrintPageCount(0x7FFFFFFF), 31580642) << "no overflow";
    const struct {
        std::int32_t Line;
        int Page;
    } cursor[] = {{0, 1}, {67, 1}, {68, 2}, {70, 2}, {136, 3}};
    for (const auto& c : cursor) {
        EXPECT_EQ(PrintPageOfLine(c.Line), c.Page) << "line " << c.Line;
    }
}

// The header starts with five blanks and puts each column number over the last digit of its cell.
// Hex mode adds an extra blank after every fourth cell; decimal mode adds one after the fifth. The
// header ends with the numbers over the character column.
TEST(PrintLayout, ColumnHeaderOfBothModes) {
    const TListingDoc doc{Ascending(20, 0x41)};
    EXPECT_EQ(PrintColumnHeader(doc.Listing(true)),
              u"     "
              u"  0  1  2  3   4  5  6  7   8  9  A  B   C  D  E  F"
              u"   0123456789ABCDEF");
    EXPECT_EQ(PrintColumnHeader(doc.Listing(false)), u"     "
                                                     u"   0   1   2   3   4    5   6   7   8   9"
                                                     u"   0123456789");
}

// Each data line is the address and two blanks, then the cells (each a blank and its digits, with
// group gaps as in the header), three blanks, and the characters. Cells past the end are blanks,
// and the character column is padded to BytesPerLine.
TEST(PrintLayout, DataLines) {
    const struct {
        const char* Name;
        bool Hex;
        std::vector<std::uint8_t> Bytes;
        bool NoUnknown;
        std::int64_t Line;
        std::u16string Expected;
    } cases[] = {
        {"hex, a full line", true, Ascending(20, 0x41), true, 0,
         u"000   41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50   ABCDEFGHIJKLMNOP"},
        {"hex, blanks past the end", true, Ascending(20, 0x41), true, 1,
         u"010   51 52 53 54 " + Blanks(12) + u" " + Blanks(12) + u" " + Blanks(12) + u"   QRST" +
             Blanks(12)},
        {"decimal, zeros in front",
         false,
         {0, 9, 10, 99, 100, 255, 0x41, 0x7E, 0xE4, 0x80},
         true,
         0,
         u"000   000 009 010 099 100  255 065 126 228 128      cd\u00FFA~\u00E4 "},
        {"decimal, blanks past the end", false, Ascending(13, 0x61), true, 1,
         u"010   107 108 109" + Blanks(8) + u" " + Blanks(20) + u"   klm" + Blanks(7)},
        {"unknown values as the glyph",
         true,
         {0x00, 0x7F, 0x80, 0x81, 0x20},
         false,
         0,
         u"000   00 7F 80 81  20" + Blanks(9) + u" " + Blanks(12) + u" " + Blanks(12) +
             u"   \u25A1\u25A1\u20AC\u25A1 " + Blanks(11)},
        {"unknown values as blanks",
         true,
         {0x00, 0x7F, 0x80, 0x81, 0x20},
         true,
         0,
         u"000   00 7F 80 81  20" + Blanks(9) + u" " + Blanks(12) + u" " + Blanks(12) + u"   " +
             Blanks(16)},
    };
    for (const auto& c : cases) {
        // Also with the line's bytes in several spans.
        for (const std::int64_t chunk : {TByteDocument::DefaultChunkSize, std::int64_t{3}}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", chunks of " << chunk);
            const TListingDoc doc{c.Bytes, chunk};
            const TPrintListing listing = doc.Listing(c.Hex, c.NoUnknown);
            const std::u16string line = PrintDataLine(listing, c.Line);
            EXPECT_EQ(line, c.Expected);
            EXPECT_EQ(line.size(), PrintColumnHeader(listing).size()) << "every line centres alike";
        }
    }
}

TEST(PrintLayout, AddressDigitsAndLineLength) {
    const struct {
        bool Hex;
        int Digits;
        std::int64_t Line;
        const char16_t* Address;
        int Length;
        int FontColumns;
    } cases[] = {
        {true, 3, 1, u"010", 75, 78},
        {true, 4, 0xFFF, u"FFF0", 76, 78},
        {true, 6, 0xFFFFF, u"FFFFF0", 78, 78},
        // Past 16 MiB the hexadecimal line outgrows the 78 columns the font is sized for.
        {true, 7, 0x100000, u"1000000", 79, 79},
        {false, 3, 1, u"010", 59, 78},
        {false, 4, 999, u"9990", 60, 78},
        {false, 9, 12345678, u"123456780", 65, 78},
    };
    const TListingDoc doc{Ascending(3, 0x30)};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Hex ? "hex " : "decimal ") << c.Digits);
        TPrintListing listing = doc.Listing(c.Hex);
        // Overriding the digits after Listing lets a 3-byte document test wide addresses. Lines
        // past its end print blank cells.
        listing.AddressDigits = c.Digits;
        const std::u16string line = PrintDataLine(listing, c.Line);
        EXPECT_EQ(line.substr(0, static_cast<std::size_t>(c.Digits) + 2),
                  std::u16string(c.Address) + u"  ");
        EXPECT_EQ(static_cast<int>(line.size()), c.Length);
        EXPECT_EQ(PrintLineLength(listing), c.Length);
        EXPECT_EQ(PrintFontColumns(listing), c.FontColumns);
    }
}

// The cases show four blanks before the date, the document name passed through as given (including
// non-ASCII), and four blanks after the page number.
TEST(PrintLayout, PageHeaderAndProgressText) {
    TListingDoc doc{Ascending(3, 0x30)};
    TPrintListing listing = doc.Listing(true);
    listing.DateText = u"03.02.2025 14:05:09";
    listing.DocumentName = u"/tmp/b\u00E4r.bin";
    const TPrintPageHeader h = PrintPageHeader(listing, 12);
    EXPECT_EQ(h.Left, u"    03.02.2025 14:05:09");
    EXPECT_EQ(h.Centre, u"/tmp/b\u00E4r.bin");
    EXPECT_EQ(h.Right, u"12    ");
    // Language 7 gives the German wording, while 9 and 12 give the English.
    EXPECT_EQ(PrintPageText(7, 3), "Seite: 3");
    EXPECT_EQ(PrintPageText(9, 3), "Page: 3");
    EXPECT_EQ(PrintPageText(12, 40), "Page: 40");
}

// A font whose W and height of "0" grow linearly with the size.
struct TLinearFont {
    int WidthPerPoint;
    int HeightPerPoint;
    std::vector<int> Measured;

    TFontMetrics operator()(int points) {
        Measured.push_back(points);
        return {WidthPerPoint * points, HeightPerPoint * points};
    }
};

// The growth stops at the first size whose 78-column width or 73-line height overflows the page,
// and the size before it is chosen. "too small for 2 points": 78 × 2 = 156 exceeds 155, so the
// answer falls back to 1. "past 100 pixels": 73 × 30 × 46 = 100740 overflows the height, so the
// answer is 45.
TEST(PrintLayout, FontGrowsUntilTheListingNoLongerFits) {
    const struct {
        const char* Name;
        int PageWidth;
        int PageHeight;
        int Columns;
        TLinearFont Font;
        int Points;
    } cases[] = {
        // 78 * 10 = 780 still fits, 78 * 11 does not.
        {"width", 780, 100000, 78, {1, 1, {}}, 10},
        {"width just short", 779, 100000, 78, {1, 1, {}}, 9},
        // 73 * 9 * 6 = 3942 fits, 73 * 9 * 7 does not.
        {"height", 100000, 3942, 78, {1, 9, {}}, 6},
        // 100 pixels stop the loop although the page has room.
        {"a line of exactly 100 pixels", 100000, 100000, 78, {1, 10, {}}, 9},
        {"past 100 pixels without hitting it", 100000, 100000, 78, {1, 30, {}}, 45},
        {"too small for 2 points", 155, 100000, 78, {1, 1, {}}, 1},
        // 79 columns: 79 * 10 = 790 overflows 785, which 78 columns would have taken.
        {"the longest line", 785, 100000, 79, {1, 1, {}}, 9},
        {"78 columns on the same page", 785, 100000, 78, {1, 1, {}}, 10},
    };
    // Copies each case so that Measured starts empty for every run and collects only this call's
    // sizes.
    for (auto c : cases) {
        SCOPED_TRACE(c.Name);
        const TPrintFont font =
            ChoosePrintFont(c.PageWidth, c.PageHeight, c.Columns, std::ref(c.Font));
        EXPECT_EQ(font.Points, c.Points);
        EXPECT_EQ(font.Metrics.CharWidth, c.Font.WidthPerPoint * c.Points);
        EXPECT_EQ(font.Metrics.CharHeight, c.Font.HeightPerPoint * c.Points);
        // The first size tried is 2. The size that failed is measured next to last, and the chosen
        // size is measured once more at the end.
        ASSERT_GE(c.Font.Measured.size(), 2u);
        EXPECT_EQ(c.Font.Measured.front(), 2);
        EXPECT_EQ(c.Font.Measured.back(), c.Points) << "the chosen size is selected last";
        EXPECT_EQ(c.Font.Measured[c.Font.Measured.size() - 2], c.Points + 1);
    }
}

// Zero metrics fit any page, so the call has to end through some limit other than the page size.
// The test passes only if it returns.
TEST(PrintLayout, FontLoopEndsOnAPrinterThatMeasuresNothing) {
    const TPrintFont font = ChoosePrintFont(1000, 1000, 78, [](int) { return TFontMetrics{}; });
    EXPECT_GT(font.Points, 1);
}

// The boxes are checked against the line's own text: around the digits of byte j from half a
// character before to half a character after, and exactly on its character.
TEST(PrintLayout, MarkBoxesSurroundTheDigitsAndTheCharacter) {
    const TFontMetrics font{9, 17}; // odd width: half a character rounds down
    const int x0 = 100;
    const int y = 50;
    for (const bool hex : {true, false}) {
        for (const int digits : {3, 7}) {
            SCOPED_TRACE(testing::Message() << (hex ? "hex " : "decimal ") << digits);
            const TListingDoc doc{Ascending(16, 'A')};
            TPrintListing listing = doc.Listing(hex);
            listing.AddressDigits = digits;
            const std::u16string line = PrintDataLine(listing, 0);
            // One more than CharsPerCell, because each cell starts with its blank.
            const int cell = listing.CharsPerCell + 1;
            for (int j = 0; j < listing.BytesPerLine; ++j) {
                char value[8];
                // Formats the cell as it appears in the line, with its leading blank, so find()
                // lands on that cell and not on digits in the address.
                std::snprintf(value, sizeof value, hex ? " %02X" : " %03d", 'A' + j);
                const std::string cellText = value;
                const auto digit = static_cast<int>(
                    line.find(std::u16string(cellText.begin(), cellText.end())) + 1);
                // Uses rfind because hex cells such as "4A" to "4F" also contain letters, and the
                // last occurrence is in the character column.
                const auto ch = static_cast<int>(line.rfind(static_cast<char16_t>('A' + j)));
                const TPrintMarkBoxes b = PrintMarkBoxes(listing, j, x0, y, font);
                // Half of the odd width 9 is 4. For example, a first digit at column 6 gives 100 +
                // 54 − 4 = 150, and a hex cell of 3 characters ends at 150 + 27 = 177.
                const int left = x0 + digit * 9 - 4;
                EXPECT_EQ(b.Number, (TPrintRect{left, y, left + cell * 9, y + 17})) << "byte " << j;
                EXPECT_EQ(b.Char, (TPrintRect{x0 + ch * 9, y, x0 + ch * 9 + 9, y + 17}))
                    << "byte " << j;
            }
        }
    }
}

// Right and Bottom are exclusive, and the inset shrinks the rect on every side by the distance a
// stroke of the pen's width needs.
bool Inside(const TPrintSegment& s, const TPrintRect& r, int inset) {
    const auto in = [&](int x, int y) {
        return x >= r.Left + inset && x < r.Right - inset && y >= r.Top + inset &&
               y < r.Bottom - inset;
    };
    return in(s.X1, s.Y1) && in(s.X2, s.Y2);
}

enum class TDir { Horizontal, Vertical, Falling, Rising };

// Segments must run left to right or top to bottom. Falling goes down to the right at 45°, and
// Rising goes up to the right. Any other shape fails the check before the Rising return.
TDir DirectionOf(const TPrintSegment& s) {
    if (s.Y1 == s.Y2 && s.X1 < s.X2) {
        return TDir::Horizontal;
    }
    if (s.X1 == s.X2 && s.Y1 < s.Y2) {
        return TDir::Vertical;
    }
    if (s.X2 - s.X1 == s.Y2 - s.Y1 && s.X2 > s.X1) {
        return TDir::Falling;
    }
    EXPECT_TRUE(s.X2 - s.X1 == s.Y1 - s.Y2 && s.X2 > s.X1)
        << "(" << s.X1 << "," << s.Y1 << ")-(" << s.X2 << "," << s.Y2 << ")";
    return TDir::Rising;
}

// Codes 0 and 7 draw nothing. Codes 1 to 4 draw a single direction, and 5 and 6 draw two, in the
// listed order.
TEST(PrintLayout, HatchPatternsPerMarkCode) {
    // A number box and a character box at the size a 600 dpi page gets.
    const int height = 94;
    const THatchPen pen = PrintHatchPen(height);
    // A wide box (165 pixels) and a narrow one (55 pixels), so that diagonal hatching is checked
    // where few strokes fit.
    const TPrintRect boxes[] = {{1000, 500, 1165, 500 + height}, {2000, 500, 2055, 500 + height}};
    const struct {
        std::uint8_t Code;
        std::vector<TDir> Directions;
    } cases[] = {
        {0, {}},
        {1, {TDir::Horizontal}},
        {2, {TDir::Vertical}},
        {3, {TDir::Falling}},
        {4, {TDir::Rising}},
        {5, {TDir::Horizontal, TDir::Vertical}},
        {6, {TDir::Falling, TDir::Rising}},
        {7, {}},
    };
    // Half the pen width, rounded up, keeps the whole stroke width inside the box.
    const int inset = (pen.Width + 1) / 2;
    for (const TPrintRect& box : boxes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << int{c.Code} << " box at " << box.Left);
            const std::vector<TPrintSegment> hatch = PrintHatch(box, c.Code, pen);
            std::vector<TDir> seen;
            for (const TPrintSegment& s : hatch) {
                EXPECT_TRUE(Inside(s, box, inset)) << "strokes stay in the box: (" << s.X1 << ","
                                                   << s.Y1 << ")-(" << s.X2 << "," << s.Y2 << ")";
                const TDir d = DirectionOf(s);
                // Keeps each direction's first appearance, so the comparison with Directions also
                // checks the order. For code 5, the horizontal lines must come before the vertical
                // ones.
                if (std::find(seen.begin(), seen.end(), d) == seen.end()) {
                    seen.push_back(d);
                }
                // Every line runs from edge to edge of the hatched area.
                const bool onEdge1 = s.X1 == box.Left + inset || s.Y1 == box.Top + inset ||
                                     s.Y1 == box.Bottom - 1 - inset;
                const bool onEdge2 = s.X2 == box.Right - 1 - inset || s.Y2 == box.Top + inset ||
                                     s.Y2 == box.Bottom - 1 - inset;
                EXPECT_TRUE(onEdge1 && onEdge2);
            }
            EXPECT_EQ(seen, c.Directions);
            if (c.Code == 1 || c.Code == 5) {
                const auto horizontal = std::count_if(hatch.begin(), hatch.end(), [](auto& s) {
                    return DirectionOf(s) == TDir::Horizontal;
                });
                EXPECT_EQ(horizontal, 4) << "four lines across the height";
            }
            if (c.Code == 3 || c.Code == 4) {
                EXPECT_GE(hatch.size(), 2u) << "even the narrow box";
            }
        }
    }
}

// The heights double with the resolution, and the box keeps a 3:2 shape. The line counts staying
// at 4 horizontal and 6 vertical show that the spacing scales with the height.
TEST(PrintLayout, HatchReadsAlikeAtEveryResolution) {
    // The height of "0" at 10 points on 300, 600 and 1200 dpi paper.
    for (const int height : {47, 94, 188}) {
        SCOPED_TRACE(height);
        const THatchPen pen = PrintHatchPen(height);
        const TPrintRect box{0, 0, height * 3 / 2, height};
        for (const std::uint8_t code : {1, 2}) {
            const auto lines = PrintHatch(box, code, pen);
            EXPECT_EQ(lines.size(), code == 1 ? 4u : 6u);
        }
        // The pen width is about height / 24; at 94 this is about 3.9 pixels.
        EXPECT_NEAR(pen.Width * 24.0 / height, 1.0, 0.3) << "the pen grows with the font";
    }
    // Even at a height of 2, the pen keeps at least a width of 1 and a spacing of 2. A 1 × 2 box
    // leaves no room once the inset is taken, so code 6 draws nothing.
    const THatchPen tiny = PrintHatchPen(2);
    EXPECT_GE(tiny.Width, 1);
    EXPECT_GE(tiny.Spacing, 2);
    EXPECT_TRUE(PrintHatch({0, 0, 1, 2}, 6, tiny).empty()) << "too small for any line";
}

} // namespace
