/*
 * Draws a byte document as a grid in a scroll area. Each line holds one number cell per byte (two
 * hex or three decimal digits) followed by a character area, coloured by each byte's mark and by
 * the cursor, which sits either in the number cells or in the characters. PaintView draws a line
 * whose bytes share one mark as a single text run, and builds the cursor's line and mixed lines
 * cell by cell. Cursor moves and blinks reach the screen through a synchronous repaint of the
 * cursor's cells, steered by the Immediate pointer, so even that drawing happens inside a paint
 * event. Mouse and file-drop events go to the On callbacks when they are set.
 */
#include "view/lumo_box.h"

#include "core/display_char.h"
#include "core/editor_state.h"
#include "files/file_names.h"
#include "widgets/paint_cells.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

QRgb ToQRgb(TRgb c) {
    return qRgb(c.R, c.G, c.B);
}

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

// The number text of a byte into out (2 or 3 characters).
void NumberText(std::uint8_t value, bool hex, char16_t* out) {
    // A byte becomes two hex digits or three decimal digits with leading zeros: 200 gives "C8" or
    // "200", 7 gives "07" or "007"; in decimal mode out needs room for three characters.
    if (hex) {
        out[0] = HexDigits[value >> 4];
        out[1] = HexDigits[value & 15];
    } else {
        out[0] = static_cast<char16_t>(u'0' + value / 100);
        out[1] = static_cast<char16_t>(u'0' + value / 10 % 10);
        out[2] = static_cast<char16_t>(u'0' + value % 10);
    }
}

// Longest line of the grid: 16 bytes of two digits, or 10 of three.
constexpr int MaxBytesPerLine = 16;
constexpr int MaxCellChars = 3;
// 1 + 16 * 4 + 16 + 1 = 82, enough for a uniform line in either layout, since 16 * 3 and 10 * 4
// both stay within 16 * 4.
constexpr int MaxLineText = 1 + MaxBytesPerLine * (MaxCellChars + 1) + MaxBytesPerLine + 1;

// The bytes and marks of one line (Count of them, fewer at the document's end).
struct TLine {
    std::array<std::uint8_t, MaxBytesPerLine> Bytes{};
    std::array<std::uint8_t, MaxBytesPerLine> Marks{};
    int Count = 0;
};

TLine ReadLine(const TByteDocument& d, std::int64_t start, int n) {
    TLine line;
    // Count is the number of bytes left, clamped to 0..n: with 20 bytes, start 16 and n 16 it is
    // 4; a start at or past the end gives 0.
    line.Count = static_cast<int>(std::clamp<std::int64_t>(d.Size() - start, 0, n));
    d.CopyOut(start, line.Count, line.Bytes.data(), line.Marks.data());
    return line;
}

} // namespace

std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    // The raw list keeps names that are no UTF-8; QUrl would turn their bytes into U+FFFD.
    const QByteArray uriList = data->data(QStringLiteral("text/uri-list"));
    if (!uriList.isEmpty()) {
        return LocalFilesOfUriList(uriList.toStdString());
    }
    // Without a raw list, QUrl is used: only local files are kept, each name encoded to the local
    // 8-bit form.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return files;
}

TLumoBox::TLumoBox(TEditorState& state, TCellPainter& cells, QWidget* parent)
    : QAbstractScrollArea(parent), VScrollBar(*this, Qt::Vertical, &state.Geo.TopLine),
      State(state), Cells(cells) {
    // Qt's own bars stay off; the vertical bar is shown through VScrollBar, which OuterSize asks
    // about.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Paints cover the whole client area, so nothing is erased first and scrolling can move
    // the pixels already shown.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    // Keys go to the window, never to the grid.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    SetBorderStyle(TBorderStyle::Single);
    resize(185, 41);
}

TLumoBox::~TLumoBox() = default;

void TLumoBox::SetBorderStyle(TBorderStyle style) {
    Border = style;
    if (style == TBorderStyle::Single) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

void TLumoBox::DrawNumberCell(QPainter& target, std::int32_t index, bool viaBitmap) {
    const TGridGeometry& g = State.Geo;
    const TByteDocument& d = State.Doc;
    // Cells off the screen are skipped, so callers may pass any index.
    const TViewOrigin origin = g.CellOrigin(index);
    if (!origin.Visible) {
        return;
    }
    const int n = g.BytesPerLine;
    const int c = g.CharsPerCell;
    std::array<char16_t, MaxCellChars> text{u' ', u' ', u' '};
    std::array<TCellColors, MaxCellChars + 2> colors;
    if (index < d.Size()) {
        const std::uint8_t mark = d.MarkAt(index);
        NumberText(d.ByteAt(index), g.HexMode, text.data());
        colors.fill({Black, ToQRgb(MarkColor(mark))});
        const int col = g.CursorColumn;
        // On the cursor's line with the cursor in the numbers, only the digit under it is
        // inverted, and only while CursorVisible is on: n 16, c 2 and column 7 pick byte 3 and its
        // second digit, colors[2].
        if (col >= 0 && index / n == g.CursorLine) {
            if (!g.InCharArea(col)) {
                if (index % n == col / c && g.CursorVisible) {
                    colors[1 + col % c] = {White, Black};
                }
            } else if (index % n == col - g.NumberColumns()) {
                colors.fill({White, ToQRgb(MarkCursorColor(mark))});
            }
        }
    } else {
        // Past the document's end the cell is blank, black on white.
        colors.fill({Black, White});
    }
    // colors holds c + 2 entries: the digits use entries 1..c, and entries 0 and c + 1 lie at
    // either side of them.
    Cells.PaintCells(target, origin.X, origin.Y, viaBitmap, QStringView(text.data(), c),
                     std::span(colors.data(), c + 2), ButtonFaceColor());
}

void TLumoBox::DrawCharLine(QPainter& target, std::int32_t index, bool viaBitmap) {
    const TGridGeometry& g = State.Geo;
    const TByteDocument& d = State.Doc;
    const TViewOrigin origin = g.CharLineOrigin(index);
    if (!origin.Visible) {
        return;
    }
    const int n = g.BytesPerLine;
    // Any index of the line may be passed; s is the index of the line's first byte.
    const std::int32_t s = index - index % n;
    std::array<char16_t, MaxBytesPerLine> text;
    std::array<TCellColors, MaxBytesPerLine + 2> colors;
    const TLine line = ReadLine(d, s, n);
    // The two ends stay white whatever the marks, matching the gaps PaintUniformLine paints white.
    colors[0] = colors[n + 1] = {Black, White};
    for (int i = 0; i < n; ++i) {
        if (i < line.Count) {
            text[i] = DisplayChar(line.Bytes[i], false, State.Settings.NoUnknown);
            colors[i + 1] = {Black, ToQRgb(MarkColor(line.Marks[i]))};
        } else {
            text[i] = u' ';
            colors[i + 1] = {Black, White};
        }
    }
    const int col = g.CursorColumn;
    if (col >= 0 && s / n == g.CursorLine) {
        // The highlight mirrors DrawNumberCell: a number-area cursor shows its byte's character in
        // the mark's cursor colour at all times, while a char-area cursor inverts its character
        // only while CursorVisible is on.
        if (!g.InCharArea(col)) {
            const int b = col / g.CharsPerCell;
            if (b < line.Count) {
                colors[b + 1] = {White, ToQRgb(MarkCursorColor(line.Marks[b]))};
            }
        } else if (g.CursorVisible) {
            const int b = col - g.NumberColumns();
            if (b < line.Count) {
                colors[b + 1] = {White, Black};
            }
        }
    }
    Cells.PaintCells(target, origin.X, origin.Y, viaBitmap, QStringView(text.data(), n),
                     std::span(colors.data(), n + 2), ButtonFaceColor());
}

void TLumoBox::PaintUniformLine(QPainter& target, std::int32_t row, std::uint8_t mark) {
    const TGridGeometry& g = State.Geo;
    const TByteDocument& d = State.Doc;
    const int n = g.BytesPerLine;
    const int c = g.CharsPerCell;
    // s is the first byte of the screen row, counted from TopLine; it is 64-bit so that the
    // product cannot overflow.
    const std::int64_t s = (static_cast<std::int64_t>(g.TopLine) + row) * n;
    const int y = row * g.LineHeight;

    // A space, every number text followed by a space, every character, a final space: the
    // spaces fall exactly on the gaps and separators between the cells.
    std::array<char16_t, MaxLineText> text;
    const TLine line = ReadLine(d, s, n);
    int k = 0;
    text[k++] = u' ';
    for (int i = 0; i < n; ++i) {
        if (i < line.Count) {
            NumberText(line.Bytes[i], g.HexMode, &text[k]);
        } else {
            std::fill_n(&text[k], c, u' ');
        }
        k += c;
        text[k++] = u' ';
    }
    for (int i = 0; i < n; ++i) {
        text[k++] =
            i < line.Count ? DisplayChar(line.Bytes[i], false, State.Settings.NoUnknown) : u' ';
    }
    text[k++] = u' ';
    // The run starts one character width left of GapLeft, so its leading space covers the gap
    // before the first cell.
    Cells.DrawText(target, g.GapLeft - g.CharWidth, y, QStringView(text.data(), k), Black,
                   ToQRgb(MarkColor(mark)));

    const int charLeft = n * g.CellWidth;
    const int right = charLeft + g.CharAreaWidth - 1;
    // The text's background is the mark colour everywhere, so on a marked line the char area's
    // side gaps are painted white again, as DrawCharLine leaves them.
    if (mark != 0) {
        target.fillRect(charLeft, y, g.GapLeft, g.LineHeight - 1, Qt::white);
        target.fillRect(right - g.GapRight, y, g.GapRight + 1, g.LineHeight - 1, Qt::white);
    }
    const QColor face(ButtonFaceColor());
    // The separators follow in the button-face colour: one pixel at each cell's right edge, at the
    // char area's right edge and along the bottom row.
    for (int b = 1; b <= n; ++b) {
        target.fillRect(b * g.CellWidth - 1, y, 1, g.LineHeight, face);
    }
    target.fillRect(right, y, 1, g.LineHeight, face);
    target.fillRect(0, y + g.LineHeight - 1, right, 1, face);
}

void TLumoBox::PaintLineCells(QPainter& target, std::int32_t line) {
    const std::int32_t n = State.Geo.BytesPerLine;
    const std::int32_t s = line * n;
    // Every number cell of the line is drawn, then the char line once, reached through its last
    // byte.
    for (std::int32_t t = s; t < s + n; ++t) {
        DrawNumberCell(target, t, false);
    }
    DrawCharLine(target, s + n - 1, false);
}

void TLumoBox::PaintView(QPainter& target, const QRect& update) {
    const TGridGeometry& g = State.Geo;
    const TByteDocument& d = State.Doc;
    if (g.LineHeight <= 0 || g.CharWidth <= 0) {
        return; // no layout yet
    }
    const int n = g.BytesPerLine;
    for (int i = 0; i < g.VisibleLines; ++i) {
        const int top = i * g.LineHeight;
        // Lines wholly outside the update rectangle are skipped; both y ranges are inclusive.
        if (top > update.bottom() || top + g.LineHeight - 1 < update.top()) {
            continue;
        }
        const std::int64_t line = static_cast<std::int64_t>(g.TopLine) + i;
        const std::int64_t s = line * n;
        std::uint8_t mark = 0;
        bool uniform = true;
        if (s < d.Size()) {
            const TLine codes = ReadLine(d, s, n);
            mark = codes.Marks[0];
            // A line is uniform when all its Count marks equal the first; a line wholly past the
            // end stays uniform, with mark 0.
            uniform = std::all_of(codes.Marks.begin() + 1, codes.Marks.begin() + codes.Count,
                                  [mark](std::uint8_t m) { return m == mark; });
            // Positions past the end are white, so a marked last line is not one colour.
            uniform = uniform && (codes.Count == n || MarkColor(mark) == TRgb{255, 255, 255});
        }
        // The cursor's line always goes cell by cell, because the single-run path draws no cursor
        // colours.
        if (line == g.CursorLine || !uniform) {
            PaintLineCells(target, static_cast<std::int32_t>(line));
        } else {
            PaintUniformLine(target, i, mark);
        }
        // LinesPainted counts each line drawn by either path.
        ++LinesPainted;
    }
}

QRegion TLumoBox::CursorCellsArea(bool withCharLine) const {
    const TGridGeometry& g = State.Geo;
    QRegion area;
    // The area covers the cursor byte's number cell, plus its char line when withCharLine is set
    // or the cursor is in the characters.
    const std::int32_t b = g.ByteIndexAt(g.CursorColumn, g.CursorLine);
    const TViewOrigin cell = g.CellOrigin(b);
    if (cell.Visible) {
        area += QRect(cell.X, cell.Y, g.CellWidth, g.LineHeight);
    }
    const TViewOrigin chars = g.CharLineOrigin(b);
    if (chars.Visible && (withCharLine || g.InCharArea(g.CursorColumn))) {
        area += QRect(chars.X, chars.Y, g.CharAreaWidth, g.LineHeight);
    }
    return area;
}

void TLumoBox::RedrawCursorCells(QPainter& target, bool show, bool withCharLine) {
    TGridGeometry& g = State.Geo;
    const std::int32_t column = g.CursorColumn;
    const std::int32_t line = g.CursorLine;
    const std::int32_t b = g.ByteIndexAt(column, line);
    const bool inChars = g.InCharArea(column);
    // Hiding sets the cursor to -1, -1 for the draw calls, so they draw no cursor, and the cursor
    // is restored afterwards; b and inChars were taken before that.
    if (!show) {
        g.CursorColumn = -1;
        g.CursorLine = -1;
    }
    DrawNumberCell(target, b, true);
    if (inChars || withCharLine) {
        DrawCharLine(target, b, true);
    }
    g.CursorColumn = column;
    g.CursorLine = line;
}

void TLumoBox::RedrawCursorCells(bool show, bool withCharLine) {
    if (!viewport()->isVisible() || State.Geo.LineHeight <= 0) {
        return; // nothing on the screen; the next paint draws from the current state
    }
    const QRegion area = CursorCellsArea(withCharLine);
    if (area.isEmpty()) {
        return;
    }
    // Widgets draw only inside paint events: repaint runs one at once, and while Immediate is
    // set it copies the composed cells instead of painting lines.
    const TImmediate request{show, withCharLine};
    // Immediate points at a local object that is valid only during the synchronous repaint, so it
    // is cleared right after.
    Immediate = &request;
    viewport()->repaint(area);
    Immediate = nullptr;
}

void TLumoBox::InvalidateView() {
    viewport()->update();
}

void TLumoBox::BlinkCursor() {
    // Toggling CursorVisible changes only the blinking parts, yet the whole cursor area, char line
    // included, is redrawn.
    State.Geo.CursorVisible = !State.Geo.CursorVisible;
    RedrawCursorCells(true, true);
}

bool TLumoBox::PointerOutside(const QPoint& globalPos) const {
    const QWidget* client = viewport();
    // Another window over this point counts as outside, even when the point lies within the
    // viewport's rectangle.
    if (QApplication::widgetAt(globalPos) != client) {
        return true;
    }
    const QPoint p = client->mapFromGlobal(globalPos);
    return p.x() < 0 || p.y() < 0 || p.x() >= client->width() || p.y() >= client->height();
}

void TLumoBox::ScrollLines(std::int32_t lines) {
    // dy is in pixels: 3 lines of 16 pixels give 48, which in a viewport 40 high means a full
    // repaint; a smaller shift moves the shown pixels and repaints only the uncovered strip.
    const std::int64_t dy = static_cast<std::int64_t>(lines) * State.Geo.LineHeight;
    if (dy == 0) {
        return;
    }
    if (dy >= viewport()->height() || -dy >= viewport()->height()) {
        viewport()->update(); // nothing on the screen survives
        return;
    }
    viewport()->scroll(0, static_cast<int>(dy));
}

QSize TLumoBox::OuterSize(int clientWidth, int clientHeight) const {
    // The frame counts on both sides; the scroll bar's width counts only while VScrollBar shows
    // it.
    const int frame = 2 * frameWidth();
    const int bar = VScrollBar.Shown() ? verticalScrollBar()->sizeHint().width() : 0;
    return {clientWidth + frame + bar, clientHeight + frame};
}

void TLumoBox::SetClientSize(int width, int height) {
    resize(OuterSize(width, height));
}

void TLumoBox::SetAcceptFiles(bool on) {
    // Both the widget and its viewport take the flag, since the viewport receives the drag events.
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
}

void TLumoBox::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRegion region = event->region();
    if (Immediate != nullptr) {
        // The rest of the region is painted through its bounding rectangle, then the cursor cells
        // are drawn over it by the bitmap path.
        const QRegion rest = region - CursorCellsArea(Immediate->WithCharLine);
        if (!rest.isEmpty()) {
            PaintView(p, rest.boundingRect());
        }
        RedrawCursorCells(p, Immediate->Show, Immediate->WithCharLine);
    } else {
        PaintView(p, region.boundingRect());
    }
    // Beyond the lines (before the first layout, or a client area larger than the grid).
    const TGridGeometry& g = State.Geo;
    // The grid spans ViewWidth() + 1 pixels by the lines' height, each clamped at 0 for the time
    // before layout.
    const QRect grid(0, 0, std::max(g.ViewWidth() + 1, 0),
                     std::max(g.VisibleLines * g.LineHeight, 0));
    for (const QRect& r : region - QRegion(grid)) {
        p.fillRect(r, Qt::white);
    }
    // PaintedArea gathers every region painted, cursor repaints included.
    PaintedArea += region;
}

void TLumoBox::mousePressEvent(QMouseEvent* event) {
    // Mouse events only reach the callbacks, and only those that are set.
    if (OnMouseDown) {
        OnMouseDown(*event);
    }
}

void TLumoBox::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) {
        OnMouseMove(*event);
    }
}

void TLumoBox::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) {
        OnMouseUp(*event);
    }
}

void TLumoBox::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when a drop handler is set and the data names at least one local
    // file.
    if (OnDropFiles && !DroppedFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TLumoBox::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (OnDropFiles && !files.empty()) {
        event->acceptProposedAction();
        OnDropFiles(files);
    }
}
