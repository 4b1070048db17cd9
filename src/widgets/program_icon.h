#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// The program's icon: a sheet with a four by four grid of byte cells, one of them marked red and
// one under the black cursor. Drawn from whole-pixel rectangles, so it stays sharp from 16 to
// 256 pixels; only the rounded corners of the sheet are smoothed. Below 16 pixels it is the 16
// pixel picture scaled down.
QImage ProgramIcon(int size);

constexpr int MinimumProgramIconSize = 16;

// Where ProgramIcon puts its parts at one size.
struct TProgramIconLayout {
    static constexpr int Cells = 4; // columns and rows
    static constexpr int MarkColumn = 2;
    static constexpr int MarkRow = 1;
    static constexpr int CursorColumn = 1;
    static constexpr int CursorRow = 2;

    int Size = 0;
    int Border = 0; // width of the frame around the sheet
    int Radius = 0; // of the sheet's outer corners
    int Pitch = 0;  // from one cell to the next
    int Cell = 0;   // side of a cell
    int Origin = 0; // left and top edge of the first cell

    QRect CellRect(int column, int row) const;
    // The two bars that stand for a cell's digits; empty while the cells are too small for them.
    bool HasDigits() const;
    QRect DigitRect(int column, int row, int digit) const;
};

// For sizes of at least MinimumProgramIconSize.
TProgramIconLayout ProgramIconLayout(int size);

namespace ProgramIconColors {
inline const QColor Frame{0x2B, 0x3A, 0x55};
inline const QColor Sheet{0xFF, 0xFF, 0xFF};
inline const QColor Cell{0xD3, 0xDC, 0xE8};
inline const QColor Mark{0xFF, 0x00, 0x00}; // the grid's red mark
inline const QColor Cursor{0x00, 0x00, 0x00};
inline const QColor Digit{0x4A, 0x55, 0x68};
inline const QColor CursorDigit{0xFF, 0xFF, 0xFF};
} // namespace ProgramIconColors
