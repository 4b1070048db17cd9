/*
 * Computes the printed listing as plain data and never touches the printer. The column header and
 * every data line are text laid out the same way: address, two spaces, one cell per byte with
 * group gaps, three spaces, then one character per byte. Mark boxes are derived from those
 * character positions in multiples of W. The font size comes from probing sizes through a
 * callback. A mark code becomes hatch segments clipped to the inside of its box.
 */
#include "reports/print_layout.h"

#include "core/display_char.h"
#include "i18n/language.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// value in base 16 or 10, with zeros in front up to width digits.
void AppendNumber(std::u16string& out, std::uint64_t value, bool hex, int width) {
    // Digits are collected least significant first and then written out in reverse; 24 slots hold
    // the 20 decimal digits of the largest 64-bit value. For example, 5 in decimal with width 3
    // gives "005", and 0x1F0 in hex with width 2 keeps all three digits, "1F0".
    const unsigned base = hex ? 16 : 10;
    char16_t digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(HexDigits[value % base]);
        value /= base;
    } while (value != 0);
    out.append(static_cast<std::size_t>(std::max(0, width - n)), u'0');
    while (n > 0) {
        out += digits[--n];
    }
}

// Whether a group gap follows the cell of byte column j.
bool GapAfter(const TPrintListing& listing, int j) {
    // Matches PrintGapsBefore: a gap after column 3 counts for every column from 4 on.
    return listing.HexMode ? (j == 3 || j == 7 || j == 11) : j == 4;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division truncates toward zero, so one is subtracted when the division is inexact and
    // the signs differ: -7 / 2 gives -3, then -4.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The pixels a hatch line may reach: the box inset by half the pen, inclusive edges.
struct TInner {
    int L, T, R, B;
    bool Empty() const { return L > R || T > B; }
};

TInner InnerOf(const TPrintRect& box, const THatchPen& pen) {
    // The inset is half the pen rounded up, so a stroke centred on an inner pixel stays inside the
    // box. A box from 100 to 130 with pen 3 gives L = 102 and R = 127.
    const int inset = (pen.Width + 1) / 2;
    return {box.Left + inset, box.Top + inset, box.Right - 1 - inset, box.Bottom - 1 - inset};
}

void AddHorizontal(const TPrintRect& box, const TInner& in, int spacing,
                   std::vector<TPrintSegment>& out) {
    // Lines start half a spacing below the box's top edge. Any that fall above the inset are
    // skipped, and an inner area without width yields none.
    for (int y = box.Top + spacing / 2; y <= in.B; y += spacing) {
        if (y >= in.T && in.L < in.R) {
            out.push_back({in.L, y, in.R, y});
        }
    }
}

void AddVertical(const TPrintRect& box, const TInner& in, int spacing,
                 std::vector<TPrintSegment>& out) {
    for (int x = box.Left + spacing / 2; x <= in.R; x += spacing) {
        if (x >= in.L && in.T < in.B) {
            out.push_back({x, in.T, x, in.B});
        }
    }
}

// Diagonals through the points (Left + step/2 + k * step, Top) of the top edge. falling: x - y
// is constant (top left to bottom right); otherwise x + y is (bottom left to top right).
void AddDiagonal(const TPrintRect& box, const TInner& in, int step, bool falling,
                 std::vector<TPrintSegment>& out) {
    // c0 is the line constant of the diagonal through the top-edge point Left + step/2: x - y for
    // falling lines, x + y for rising ones.
    const std::int64_t c0 = falling ? std::int64_t{box.Left} + step / 2 - box.Top
                                    : std::int64_t{box.Left} + step / 2 + box.Top;
    // The constants that still meet the inner rectangle run between its opposite corners. For
    // falling lines that is L - B (bottom left) to R - T (top right).
    const std::int64_t cMin = falling ? in.L - in.B : in.L + in.T;
    const std::int64_t cMax = falling ? in.R - in.T : in.R + in.B;
    // FloorDiv(a + step - 1, step) is a ceiling for a positive step, so k starts at the first
    // diagonal with c >= cMin. With step 6, a = -5 gives k = 0 and a = 7 gives k = 2.
    for (std::int64_t k = FloorDiv(cMin - c0 + step - 1, step); c0 + k * step <= cMax; ++k) {
        const auto c = static_cast<int>(c0 + k * step);
        // Clipping to the inner rectangle: a falling line y = x - c needs x between T + c and B +
        // c, and a rising line y = c - x needs x between c - B and c - T.
        const int xa = falling ? std::max(in.L, in.T + c) : std::max(in.L, c - in.B);
        const int xb = falling ? std::min(in.R, in.B + c) : std::min(in.R, c - in.T);
        // A diagonal that only grazes a corner, where xa equals xb, gives no segment.
        if (xa < xb) {
            out.push_back(falling ? TPrintSegment{xa, xa - c, xb, xb - c}
                                  : TPrintSegment{xa, c - xa, xb, c - xb});
        }
    }
}

} // namespace

int PrintPageCount(std::int32_t lineCount) {
    // Ceiling division in 64 bits: 68 lines make 1 page, 69 make 2, and 0 make 0.
    return static_cast<int>((std::int64_t{lineCount} + PrintLinesPerPage - 1) / PrintLinesPerPage);
}

int PrintPageOfLine(std::int32_t line) {
    return line / PrintLinesPerPage + 1;
}

int PrintGapsBefore(const TPrintListing& listing, int j) {
    if (listing.HexMode) {
        return (j > 3 ? 1 : 0) + (j > 7 ? 1 : 0) + (j > 11 ? 1 : 0);
    }
    return j > 4 ? 1 : 0;
}

int PrintGapsPerLine(const TPrintListing& listing) {
    return listing.HexMode ? 3 : 1;
}

int PrintLineLength(const TPrintListing& listing) {
    const int n = listing.BytesPerLine;
    // The terms follow the order PrintDataLine writes them: address, two spaces, a blank plus
    // CharsPerCell characters per byte, the gaps, three spaces, and one character per byte.
    return listing.AddressDigits + 2 + n * (listing.CharsPerCell + 1) + PrintGapsPerLine(listing) +
           3 + n;
}

int PrintFontColumns(const TPrintListing& listing) {
    return std::max(78, PrintLineLength(listing));
}

std::u16string PrintColumnHeader(const TPrintListing& listing) {
    std::u16string s;
    s.reserve(static_cast<std::size_t>(PrintLineLength(listing)));
    // Blanks stand in for the address and its two spaces. Each label is appended after
    // CharsPerCell blanks, so it lands in the last character of its cell.
    s.append(static_cast<std::size_t>(listing.AddressDigits) + 2, u' ');
    for (int a = 0; a < listing.BytesPerLine; ++a) {
        s.append(static_cast<std::size_t>(listing.CharsPerCell), u' ');
        // a % 16 makes the labels repeat from 0 after sixteen columns.
        s += static_cast<char16_t>(HexDigits[a % 16]);
        if (GapAfter(listing, a)) {
            s += u' ';
        }
    }
    s += u"   ";
    for (int a = 0; a < listing.BytesPerLine; ++a) {
        s += static_cast<char16_t>(HexDigits[a % 16]);
    }
    return s;
}

int PrintLineByteCount(const TPrintListing& listing, std::int64_t line) {
    const int n = listing.BytesPerLine;
    return static_cast<int>(std::clamp<std::int64_t>(listing.Size() - line * n, 0, n));
}

std::u16string PrintDataLine(const TPrintListing& listing, std::int64_t line) {
    const int n = listing.BytesPerLine;
    const std::int64_t first = line * n;
    // The line's bytes, copied out of the document.
    const int count = PrintLineByteCount(listing, line);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    if (count > 0) {
        // Only this line's bytes are copied, so the document is read one printed line at a time.
        listing.Document->CopyOut(first, count, bytes.data(), nullptr);
    }
    std::u16string s;
    s.reserve(static_cast<std::size_t>(PrintLineLength(listing)));
    AppendNumber(s, static_cast<std::uint64_t>(first), listing.HexMode, listing.AddressDigits);
    s += u"  ";
    for (int j = 0; j < n; ++j) {
        if (j < count) {
            s += u' ';
            AppendNumber(s, bytes[static_cast<std::size_t>(j)], listing.HexMode,
                         listing.HexMode ? 2 : 3);
        } else {
            // A byte past the end of the document fills its cell, including the leading blank,
            // with blanks.
            s.append(static_cast<std::size_t>(listing.CharsPerCell) + 1, u' ');
        }
        if (GapAfter(listing, j)) {
            s += u' ';
        }
    }
    s += u"   ";
    for (int j = 0; j < n; ++j) {
        s += j < count ? DisplayChar(bytes[static_cast<std::size_t>(j)], false, listing.NoUnknown)
                       : u' ';
    }
    return s;
}

TPrintPageHeader PrintPageHeader(const TPrintListing& listing, int page) {
    const std::string number = std::to_string(page);
    return {u"    " + listing.DateText, listing.DocumentName,
            std::u16string(number.begin(), number.end()) + u"    "};
}

std::string PrintPageText(int language, int page) {
    return Tr(language, "Seite: ", "Page: ") + std::to_string(page);
}

TPrintFont ChoosePrintFont(int pageWidth, int pageHeight, int columns,
                           const std::function<TFontMetrics(int points)>& measure) {
    // A printer that measures nothing would never stop the loop.
    constexpr int MaxPoints = 1000;
    // The loop pre-increments, so 2 points is tried first. On a break, points is the first size
    // that failed, and the decrement steps back to the last one that fit: if 10 fails, 9 is
    // chosen; if 2 already fails, 1 is chosen. Without any break the result is 999.
    int points = 1;
    while (points < MaxPoints) {
        ++points;
        const TFontMetrics m = measure(points);
        if (pageWidth < columns * m.CharWidth || pageHeight < PrintRowsPerPage * m.CharHeight ||
            m.CharHeight == 100) {
            break;
        }
    }
    --points;
    return {points, measure(points)};
}

TPrintMarkBoxes PrintMarkBoxes(const TPrintListing& listing, int j, int x0, int y,
                               const TFontMetrics& font) {
    const int w = font.CharWidth;
    const int cell = listing.CharsPerCell + 1;
    const int d = listing.AddressDigits;
    const int bottom = y + font.CharHeight;
    // Cell j's blank is at index d + 2 + cell*j + gaps and its digits follow, so the box starts
    // half a W before the first digit. With d = 3, j = 0 and W = 20, the box spans x0 + 110 .. x0
    // + 170 around digits at 120 .. 160.
    const int x1 = x0 + (d + 3 + cell * j + PrintGapsBefore(listing, j)) * w - w / 2;
    // Character j sits at index d + 2 + cell*n + gaps + 3 + j, which is the same sum written as d
    // + 5.
    const int x2 = x0 + (d + 5 + cell * listing.BytesPerLine + PrintGapsPerLine(listing) + j) * w;
    return {{x1, y, x1 + cell * w, bottom}, {x2, y, x2 + w, bottom}};
}

THatchPen PrintHatchPen(int charHeight) {
    // Four lines across the box and a pen of a 24th of its height (about 0.17 mm at 10 points):
    // the pattern reads the same at every resolution and leaves the character legible.
    return {std::max(3, charHeight / 4), std::max(1, (charHeight + 12) / 24)};
}

std::vector<TPrintSegment> PrintHatch(const TPrintRect& box, std::uint8_t code,
                                      const THatchPen& pen) {
    std::vector<TPrintSegment> out;
    const TInner in = InnerOf(box, pen);
    // A box too small for the inset, or a zero spacing, gets no hatch lines.
    if (in.Empty() || pen.Spacing <= 0) {
        return out;
    }
    // The diagonals step further along the edges, so that they stand about as far apart as the
    // straight lines.
    const int step = pen.Spacing * 3 / 2;
    switch (code) {
    case mcRed:
        AddHorizontal(box, in, pen.Spacing, out);
        break;
    case mcGreen:
        AddVertical(box, in, pen.Spacing, out);
        break;
    case mcBlue:
        AddDiagonal(box, in, step, true, out);
        break;
    case mcCyan:
        AddDiagonal(box, in, step, false, out);
        break;
    case mcMagenta:
        AddHorizontal(box, in, pen.Spacing, out);
        AddVertical(box, in, pen.Spacing, out);
        break;
    case mcYellow:
        AddDiagonal(box, in, step, true, out);
        AddDiagonal(box, in, step, false, out);
        break;
    // mcNone and any unknown code give an empty list.
    default:
        break;
    }
    return out;
}
