#pragma once

#include "core/grid_geometry.h"
#include "reports/print_job.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The printed listing as plain data: pages, rows, the text of every line, the font size and the
// boxes and hatch lines of the marks. Positions are printer pixels; W is the width of "0".

constexpr int PrintLinesPerPage = 68;
constexpr int PrintColumnHeaderRow = 3;
constexpr int PrintFirstDataRow = 5;
// Rows 0 .. 72: the header row, the column header and 68 data lines.
constexpr int PrintRowsPerPage = PrintFirstDataRow + PrintLinesPerPage;

// Pages of a listing of lineCount grid lines.
int PrintPageCount(std::int32_t lineCount);
// The page (from 1) that holds grid line line.
int PrintPageOfLine(std::int32_t line);

// Group gaps before the cell of byte column j, and in a whole line (hexadecimal: after columns
// 3, 7 and 11; decimal: after column 4).
int PrintGapsBefore(const TPrintListing& listing, int j);
int PrintGapsPerLine(const TPrintListing& listing);
// Characters of a data line and of the column header: D + 72 in hexadecimal, D + 56 in decimal.
int PrintLineLength(const TPrintListing& listing);
// The characters the font must fit across the page: the longest line, and never fewer than 78.
int PrintFontColumns(const TPrintListing& listing);

std::u16string PrintColumnHeader(const TPrintListing& listing);
// How many bytes of the document grid line line shows (0 .. BytesPerLine).
int PrintLineByteCount(const TPrintListing& listing, std::int64_t line);
// Grid line line: address, number cells and characters; blanks past the end of the document.
std::u16string PrintDataLine(const TPrintListing& listing, std::int64_t line);

// Row 0 of a page: the date at the left edge, the document name centred, the page number at the
// right edge.
struct TPrintPageHeader {
    std::u16string Left;
    std::u16string Centre;
    std::u16string Right;
};
TPrintPageHeader PrintPageHeader(const TPrintListing& listing, int page);

// "Seite: 3" or "Page: 3".
std::string PrintPageText(int language, int page);

// The chosen listing font: its size and W and the height of "0" at that size.
struct TPrintFont {
    int Points = 1;
    TFontMetrics Metrics;
};
// Grows the font from 2 points until columns digits no longer fit across pageWidth, 73 lines no
// longer fit down pageHeight, or a line is exactly 100 pixels high, and takes one point less.
// measure selects a size and answers W and the height of "0"; its last call is the chosen size.
TPrintFont ChoosePrintFont(int pageWidth, int pageHeight, int columns,
                           const std::function<TFontMetrics(int points)>& measure);

// The two boxes of a marked byte in byte column j of a line printed at (x0, y): around the
// number cell from half a character before it to half a character after it, and exactly around
// the character.
struct TPrintMarkBoxes {
    TPrintRect Number;
    TPrintRect Char;
};
TPrintMarkBoxes PrintMarkBoxes(const TPrintListing& listing, int j, int x0, int y,
                               const TFontMetrics& font);

// How hatch lines are drawn for a font: the distance between neighbouring lines and the pen.
struct THatchPen {
    int Spacing = 0;
    int Width = 0;
};
THatchPen PrintHatchPen(int charHeight);

// A straight line from (X1, Y1) to (X2, Y2).
struct TPrintSegment {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    friend bool operator==(const TPrintSegment&, const TPrintSegment&) = default;
};
// The hatch of a box for a mark code: 1 horizontal, 2 vertical, 3 diagonal from top left to
// bottom right, 4 diagonal from bottom left to top right, 5 both of 1 and 2, 6 both of 3 and 4;
// nothing for other codes. Horizontal and \ lines run left to right, / lines upwards from the
// left, vertical ones downwards. The lines stay far enough inside the box that their strokes
// do, too.
std::vector<TPrintSegment> PrintHatch(const TPrintRect& box, std::uint8_t code,
                                      const THatchPen& pen);
