/*
 * Draws the program icon into a transparent square image. ProgramIconLayout derives every size
 * from the requested side. ProgramIcon then fills the rounded frame and sheet with antialiasing,
 * and paints the grid of cells and their digit bars as whole-pixel rectangles placed by CellRect
 * and DigitRect.
 */
#include "widgets/program_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Clamps the side to at least 16. For s = 16: border 1, radius 2, pad 1, gap 1, avail 12, pitch
// (12+1)/4 = 3, cell 2, grid 11, origin 1+1+(12-11)/2 = 2. Rounding the pitch down leaves
// avail-grid pixels over, and half of them go before the grid to centre it.
TProgramIconLayout ProgramIconLayout(int size) {
    TProgramIconLayout l;
    l.Size = std::max(size, MinimumProgramIconSize);
    const int s = l.Size;
    l.Border = std::max(1, s / 20);
    l.Radius = s / 8;
    const int pad = std::max(1, s / 10);
    const int gap = std::max(1, s / 24);
    const int avail = s - 2 * l.Border - 2 * pad;
    l.Pitch = (avail + gap) / TProgramIconLayout::Cells;
    l.Cell = l.Pitch - gap;
    const int grid = TProgramIconLayout::Cells * l.Pitch - gap;
    l.Origin = l.Border + pad + (avail - grid) / 2;
    return l;
}

QRect TProgramIconLayout::CellRect(int column, int row) const {
    return QRect(Origin + column * Pitch, Origin + row * Pitch, Cell, Cell);
}

bool TProgramIconLayout::HasDigits() const {
    // Below six pixels two bars and the space around them no longer read as two digits.
    return Cell >= 6;
}

QRect TProgramIconLayout::DigitRect(int column, int row, int digit) const {
    if (!HasDigits()) {
        return {};
    }
    const QRect c = CellRect(column, row);
    const int w = std::max(1, Cell / 6);
    const int h = Cell / 2;
    // The bars sit at a third and two thirds of the cell, Cell/6 wide (at least 1) and half the
    // cell high, centred vertically. For example, Cell 12 gives 2-by-6 bars centred 4 and 8 pixels
    // from the cell's left.
    const int centre = c.left() + (digit == 0 ? Cell / 3 : Cell - Cell / 3);
    return QRect(centre - w / 2, c.top() + (Cell - h) / 2, w, h);
}

QImage ProgramIcon(int size) {
    if (size < MinimumProgramIconSize) {
        // The grid needs a pixel between its cells; smaller pictures are the smallest one shrunk.
        return ProgramIcon(MinimumProgramIconSize)
            .scaled(std::max(size, 1), std::max(size, 1), Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation);
    }
    const TProgramIconLayout l = ProgramIconLayout(size);
    QImage image(l.Size, l.Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setPen(Qt::NoPen);

    // The frame and the sheet are filled, not stroked, on whole pixels: their straight edges
    // stay sharp while the antialiased corners stay round.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, l.Size, l.Size), l.Radius, l.Radius);
    p.fillPath(outer, ProgramIconColors::Frame);
    // The sheet's corner radius is the frame's radius less the frame width, so the frame band
    // keeps an even width around the corners; it is clamped at 0.
    const qreal inner = std::max(0, l.Radius - l.Border);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(l.Border, l.Border, l.Size - 2 * l.Border, l.Size - 2 * l.Border),
                         inner, inner);
    p.fillPath(sheet, ProgramIconColors::Sheet);

    // With antialiasing off, each cell and bar covers exact pixels. The cursor test comes before
    // the mark test, and only the cursor cell's bars use CursorDigit.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < TProgramIconLayout::Cells; ++row) {
        for (int column = 0; column < TProgramIconLayout::Cells; ++column) {
            const bool mark =
                column == TProgramIconLayout::MarkColumn && row == TProgramIconLayout::MarkRow;
            const bool cursor =
                column == TProgramIconLayout::CursorColumn && row == TProgramIconLayout::CursorRow;
            p.fillRect(l.CellRect(column, row), cursor ? ProgramIconColors::Cursor
                                                : mark ? ProgramIconColors::Mark
                                                       : ProgramIconColors::Cell);
            if (l.HasDigits()) {
                const QColor& digit =
                    cursor ? ProgramIconColors::CursorDigit : ProgramIconColors::Digit;
                p.fillRect(l.DigitRect(column, row, 0), digit);
                p.fillRect(l.DigitRect(column, row, 1), digit);
            }
        }
    }
    // Ends the painter before the image leaves the function.
    p.end();
    return image;
}
