// The program icon, read back pixel by pixel at every size it is installed in.

#include "widgets/program_icon.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

namespace C = ProgramIconColors;

bool Is(QRgb pixel, const QColor& color) {
    return pixel == color.rgba();
}

bool InPalette(QRgb pixel) {
    for (const QColor* c :
         {&C::Frame, &C::Sheet, &C::Cell, &C::Mark, &C::Cursor, &C::Digit, &C::CursorDigit}) {
        if (Is(pixel, *c)) {
            return true;
        }
    }
    return false;
}

// Every pixel of a cell that is not one of its digit bars.
template <typename F>
void ForCellBackground(const TProgramIconLayout& l, int column, int row, F f) {
    const QRect cell = l.CellRect(column, row);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (!l.DigitRect(column, row, 0).contains(x, y) &&
                !l.DigitRect(column, row, 1).contains(x, y)) {
                f(x, y);
            }
        }
    }
}

class ProgramIconSize : public ::testing::TestWithParam<int> {};

TEST_P(ProgramIconSize, IsSharpOutsideTheRoundedCorners) {
    const int s = GetParam();
    const QImage image = ProgramIcon(s).convertToFormat(QImage::Format_ARGB32);
    const TProgramIconLayout l = ProgramIconLayout(s);
    ASSERT_EQ(image.size(), QSize(s, s));
    ASSERT_TRUE(image.hasAlphaChannel());

    // Only the corners are smoothed; every other pixel is one of the icon's colours exactly,
    // so no edge of the frame, a cell or a digit falls between two pixels.
    int blended = 0;
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const bool corner =
                (x < l.Radius || x >= s - l.Radius) && (y < l.Radius || y >= s - l.Radius);
            if (!corner && !InPalette(image.pixel(x, y))) {
                ++blended;
            }
        }
    }
    EXPECT_EQ(blended, 0);

    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255) << "the corners are rounded";
    for (const QPoint edge :
         {QPoint(s / 2, 0), QPoint(0, s / 2), QPoint(s - 1, s / 2), QPoint(s / 2, s - 1)}) {
        EXPECT_TRUE(Is(image.pixel(edge), C::Frame)) << edge.x() << "," << edge.y();
    }
    EXPECT_TRUE(Is(image.pixel(s / 2, l.Border), C::Sheet));
}

TEST_P(ProgramIconSize, ShowsOneMarkedCellAndTheCursorInAGridOfCells) {
    const int s = GetParam();
    const QImage image = ProgramIcon(s).convertToFormat(QImage::Format_ARGB32);
    const TProgramIconLayout l = ProgramIconLayout(s);

    // The grid sits on the sheet with white around it and between the cells.
    const QRect grid = l.CellRect(0, 0).united(l.CellRect(3, 3));
    EXPECT_GT(grid.left(), l.Border);
    EXPECT_GT(grid.top(), l.Border);
    EXPECT_LT(grid.right(), s - 1 - l.Border);
    EXPECT_LT(grid.bottom(), s - 1 - l.Border);
    EXPECT_TRUE(Is(image.pixel(l.CellRect(1, 0).left() - 1, l.CellRect(1, 0).top()), C::Sheet));
    EXPECT_TRUE(Is(image.pixel(l.CellRect(0, 1).left(), l.CellRect(0, 1).top() - 1), C::Sheet));

    for (int row = 0; row < TProgramIconLayout::Cells; ++row) {
        for (int column = 0; column < TProgramIconLayout::Cells; ++column) {
            const bool mark =
                column == TProgramIconLayout::MarkColumn && row == TProgramIconLayout::MarkRow;
            const bool cursor =
                column == TProgramIconLayout::CursorColumn && row == TProgramIconLayout::CursorRow;
            const QColor& expected = cursor ? C::Cursor : mark ? C::Mark : C::Cell;
            int wrong = 0;
            ForCellBackground(l, column, row, [&](int x, int y) {
                wrong += Is(image.pixel(x, y), expected) ? 0 : 1;
            });
            EXPECT_EQ(wrong, 0) << "cell " << column << "," << row;
        }
    }

    // Large enough cells carry two digits, light on the cursor and dark elsewhere.
    EXPECT_EQ(l.HasDigits(), s >= 48);
    if (l.HasDigits()) {
        const QRect cursorDigit =
            l.DigitRect(TProgramIconLayout::CursorColumn, TProgramIconLayout::CursorRow, 1);
        const QRect markDigit =
            l.DigitRect(TProgramIconLayout::MarkColumn, TProgramIconLayout::MarkRow, 0);
        EXPECT_TRUE(Is(image.pixel(cursorDigit.center()), C::CursorDigit));
        EXPECT_TRUE(Is(image.pixel(markDigit.center()), C::Digit));
        EXPECT_FALSE(l.DigitRect(0, 0, 0).intersects(l.DigitRect(0, 0, 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledSizes, ProgramIconSize,
                         ::testing::Values(16, 32, 48, 64, 128, 256));

TEST(ProgramIcon, SmallerThanTheGridIsTheSmallestPictureShrunk) {
    const QImage image = ProgramIcon(8);
    EXPECT_EQ(image.size(), QSize(8, 8));
    EXPECT_GT(qAlpha(image.pixel(4, 4)), 0);
}

} // namespace
