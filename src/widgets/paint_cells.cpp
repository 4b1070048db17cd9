/*
 * Draws rows of fixed-pitch character cells with Qt, either straight onto a target painter or
 * first in a one-line image that is then copied in one call. PaintCells checks the colour span and
 * picks the route, and PaintRun fills the gap and character boxes and draws the separator. Shape
 * turns text into cached glyph indexes and positions, which DrawShaped sends as one glyph run. The
 * line image, the glyph cache and the glyph and position vectors persist between calls;
 * LayoutChanged sizes the line image and EnsureLineImage grows it.
 */
#include "widgets/paint_cells.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>

namespace {

// Marks a GlyphCache slot whose character has not yet been looked up in the raw font; a looked-up
// character that the font lacks stores 0 instead, so it is not looked up again.
constexpr quint32 NotLookedUp = 0xFFFFFFFFu;

} // namespace

// The TypeWriter hint and fixed pitch steer font matching toward a monospaced substitute when the
// named family is absent.
QFont MakeGridFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// The advance of the digit 0 becomes the cell width and the font's line height becomes the cell
// height.
TFontMetrics MeasureFont(const QFont& font) {
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(QStringLiteral("0")), fm.height()};
}

// These colours are read from the application palette on every call, so they follow palette
// changes without being cached.
QRgb ButtonFaceColor() {
    return QGuiApplication::palette().color(QPalette::Button).rgb();
}

QRgb ButtonShadowColor() {
    return QGuiApplication::palette().color(QPalette::Dark).rgb();
}

// GlyphCache has one slot per UTF-16 code unit, 65536 in all, each starting as NotLookedUp; Ascent
// is kept so drawing from a cell's top edge can find the baseline.
TCellPainter::TCellPainter(const TGridGeometry& geo, const QFont& font)
    : Geo(geo), GridFont(font), Raw(QRawFont::fromFont(font)), Measured(MeasureFont(font)),
      Ascent(QFontMetrics(font).ascent()), GlyphCache(0x10000, NotLookedUp) {}

// A width of 0 or less means the primary screen's width, and with no screen it ends up as 1. The
// image is dropped first so that EnsureLineImage rebuilds it, and the new image can then be
// narrower than the old one.
void TCellPainter::LayoutChanged(int screenWidth) {
    if (screenWidth <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        screenWidth = screen != nullptr ? screen->geometry().width() : 0;
    }
    Line = QImage();
    EnsureLineImage(std::max(screenWidth, 1));
}

// Keeps the image while its height equals LineHeight and it is at least width wide; otherwise it
// rebuilds it at the larger of width and the current width, so between LayoutChanged calls the
// image only grows. A LineHeight of 0 still gives one row.
void TCellPainter::EnsureLineImage(int width) {
    const int height = std::max(Geo.LineHeight, 1);
    if (Line.height() == height && Line.width() >= width) {
        return;
    }
    Line = QImage(std::max(width, Line.width()), height, QImage::Format_RGB32);
    Line.fill(Qt::white);
}

// Grows Glyphs and Positions only when text is longer than on any earlier call. Each non-blank
// unit takes its glyph from GlyphCache and an x of its index times CharWidth. For example, "a b"
// puts glyphs at 0 and 2*CharWidth and returns 2.
int TCellPainter::Shape(QStringView text) {
    const auto n = static_cast<std::size_t>(text.size());
    if (Glyphs.size() < n) {
        Glyphs.resize(n);
        Positions.resize(n);
    }
    int count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const char16_t c = text[static_cast<qsizetype>(k)].unicode();
        if (c == u' ') {
            continue; // blank: the background already shows it
        }
        quint32& glyph = GlyphCache[c];
        if (glyph == NotLookedUp) {
            const QChar ch(c);
            quint32 index = 0;
            int found = 1;
            // A failed lookup, or a character with no glyph, is stored as glyph 0.
            if (!Raw.glyphIndexesForChars(&ch, 1, &index, &found) || found != 1) {
                index = 0;
            }
            glyph = index;
        }
        Glyphs[count] = glyph;
        Positions[count] = QPointF(static_cast<qreal>(k) * Geo.CharWidth, 0);
        ++count;
    }
    return count;
}

// Draws the first count entries that the latest Shape call left. Here y is the top of the cell, so
// the ascent is added to reach the baseline.
void TCellPainter::DrawShaped(QPainter& p, int x, int y, int count, QRgb fg) {
    if (count == 0) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(Raw);
    run.setRawData(Glyphs.data(), Positions.data(), count);
    p.setPen(QColor(fg));
    p.drawGlyphRun(QPointF(x, y + Ascent), run);
}

// Fills the background for every box, blanks included, CharHeight rows high, and then draws the
// glyphs over it.
void TCellPainter::DrawText(QPainter& target, int x, int y, QStringView text, QRgb fg, QRgb bg) {
    target.fillRect(x, y, static_cast<int>(text.size()) * Geo.CharWidth, Geo.CharHeight,
                    QColor(bg));
    DrawShaped(target, x, y, Shape(text), fg);
}

// Fills only LineHeight-1 rows so that the last row is left for the bottom separator. For example,
// with n=3, CharWidth 8, GapLeft 2 and GapRight 3: textLeft=ox+2 and xr=ox+29, and the right
// separator column sits at xr.
void TCellPainter::PaintRun(QPainter& p, int ox, int oy, QStringView text,
                            std::span<const TCellColors> colors, QRgb separator) {
    const int n = static_cast<int>(text.size());
    const int cw = Geo.CharWidth;
    const int rows = Geo.LineHeight - 1;
    const int textLeft = ox + Geo.GapLeft;
    const int xr = textLeft + n * cw + Geo.GapRight;

    // Uniform runs are the common case: one fill and one text call.
    bool uniform = true;
    for (int j = 1; j <= n && uniform; ++j) {
        uniform = colors[j].Fg == colors[1].Fg;
    }
    for (int j = 1; j <= n + 1 && uniform; ++j) {
        uniform = colors[j].Bg == colors[0].Bg;
    }
    if (uniform) {
        p.fillRect(ox, oy, xr - ox, rows, QColor(colors[0].Bg));
        if (n > 0) {
            DrawShaped(p, textLeft, oy, Shape(text), colors[1].Fg);
        }
    } else {
        p.fillRect(ox, oy, Geo.GapLeft, rows, QColor(colors[0].Bg));
        for (int j = 1; j <= n; ++j) {
            const int boxLeft = textLeft + (j - 1) * cw;
            p.fillRect(boxLeft, oy, cw, rows, QColor(colors[j].Bg));
            // A one-character slice is shaped at x = 0, so the glyph lands at the box's left edge;
            // a blank gives a count of 0 and draws nothing.
            DrawShaped(p, boxLeft, oy, Shape(text.sliced(j - 1, 1)), colors[j].Fg);
        }
        p.fillRect(textLeft + n * cw, oy, Geo.GapRight, rows, QColor(colors[n + 1].Bg));
    }

    const QColor sep(separator);
    p.fillRect(ox, oy + rows, xr - ox, 1, sep);
    p.fillRect(xr, oy, 1, Geo.LineHeight, sep);
}

void TCellPainter::PaintCells(QPainter& target, int x, int y, bool viaBitmap, QStringView text,
                              std::span<const TCellColors> colors, QRgb separator) {
    // There must be n+2 colours, one per gap and one per character, and LineHeight must be
    // positive.
    if (colors.size() < static_cast<std::size_t>(text.size()) + 2 || Geo.LineHeight <= 0) {
        return; // a caller bug; drawing garbage colours would hide it less well than nothing
    }
    if (!viaBitmap) {
        PaintRun(target, x, y, text, colors, separator);
        return;
    }
    // The copied area is (n+1)*CharWidth wide from the image's top-left corner. The painter's
    // scope ends before drawImage so that painting on Line is finished before Line is read.
    const int width = (static_cast<int>(text.size()) + 1) * Geo.CharWidth;
    EnsureLineImage(width);
    {
        QPainter p(&Line);
        PaintRun(p, 0, 0, text, colors, separator);
    }
    target.drawImage(QPoint(x, y), Line, QRect(0, 0, width, Geo.LineHeight));
}
