/*
 * Paints and drives one field that edits a TBytesData, shown as two-digit hex cells, three-digit
 * decimal cells or a run of characters, depending on FieldKind. Keys, clicks and focus changes go
 * straight to the shared TBytesData, which holds the bytes and the caret. The widget keeps only
 * FirstByte, the first byte in view, and recomputes it at each paint. With no BytesData, every
 * handler does nothing and the field paints white.
 */
#include "dialogs/bytes_edit.h"

#include "core/display_char.h"
#include "core/grid_geometry.h"
#include "widgets/paint_cells.h"

#include <QPainter>

#include <vector>

namespace {

const TCellColors Plain{qRgb(0, 0, 0), qRgb(255, 255, 255)};
const TCellColors Caret{qRgb(255, 255, 255), qRgb(0, 0, 0)};
// Grey caret, for the caret byte while this field lacks the focus and d.OneIsFocused() holds.
const TCellColors PartnerCaret{qRgb(255, 255, 255), qRgb(128, 128, 128)};
const QRgb White = qRgb(255, 255, 255);

} // namespace

THexDataEdit::THexDataEdit(TEntryEnvironment& env, TBytesField kind, QWidget* parent)
    : TEntryControl(env, parent), FieldKind(kind) {}

TBytesFieldMetrics THexDataEdit::Metrics() const {
    return {Env.Geo.CharWidth, Env.Geo.GapLeft, Env.Geo.GapRight};
}

void THexDataEdit::KeyDown(int key) {
    if (BytesData == nullptr) {
        return;
    }
    TBytesData& d = *BytesData;
    switch (key) {
    case Qt::Key_End:
        d.DoEnd();
        break;
    case Qt::Key_Home:
        d.DoHome();
        break;
    case Qt::Key_Left:
        d.DoLeft(FieldKind);
        break;
    case Qt::Key_Right:
        d.DoRight(FieldKind);
        break;
    case Qt::Key_Insert:
        d.DoIns();
        break;
    case Qt::Key_Delete:
        d.DoDel();
        break;
    default:
        break;
    }
}

void THexDataEdit::KeyPress(char32_t c) {
    if (BytesData == nullptr) {
        return;
    }
    if (c == 8) {
        BytesData->DoBack();
        return;
    }
    // Every outcome other than Done beeps, provided the environment supplies a beep.
    if (BytesData->DoChar(FieldKind, c) != TKeyOutcome::Done && Env.Beep) {
        Env.Beep();
    }
}

void THexDataEdit::FocusChanged(bool in) {
    if (BytesData == nullptr) {
        return;
    }
    if (in) {
        BytesData->FocusSnap();
    } else {
        BytesData->DoUpdateAll();
    }
}

void THexDataEdit::MouseDown(int x) {
    if (BytesData != nullptr) {
        BytesData->PlaceFromClick(FieldKind, x, FirstByte, Metrics());
    }
}

QString THexDataEdit::ByteText(std::uint8_t b) const {
    if (FieldKind == TBytesField::Hex) {
        // Fixed width and zero-padded: 7 shows as 07 or 007, and 255 as FF or 255.
        return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0'));
}

void THexDataEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (BytesData == nullptr) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // FirstByte is worked out at each paint from the data, its previous value and the width, and
    // both views draw from it.
    FirstByte = ScrolledFirstByte(*BytesData, FieldKind, FirstByte, width(), Metrics());
    if (FieldKind == TBytesField::Char) {
        PaintCharsView(p);
    } else {
        PaintCellsView(p);
    }
}

void THexDataEdit::PaintCellsView(QPainter& p) {
    const TBytesData& d = *BytesData;
    const int w = CellWidth();
    const int chars = TBytesData::CellCharCount(FieldKind);
    const bool caretShown = hasFocus() && CursorVisible();
    const bool partnerCaret = !hasFocus() && d.OneIsFocused();
    // One colour for each character plus one on each side, so the caret's character sits at
    // CursorPosInByte()+1.
    std::vector<TCellColors> colors(static_cast<std::size_t>(chars) + 2);
    int end = 0; // right edge of the last cell drawn
    // Drawing starts one byte before FirstByte, at a negative x, so a sliver of that byte shows at
    // the left edge. It stops at the first cell past the width.
    for (std::int64_t i = std::max<std::int64_t>(0, FirstByte - 1); i < d.Count(); ++i) {
        const std::int64_t x = (i - FirstByte) * w;
        if (x > width()) {
            break;
        }
        std::fill(colors.begin(), colors.end(), Plain);
        if (i == d.CursorByte()) {
            if (partnerCaret) {
                std::fill(colors.begin(), colors.end(), PartnerCaret);
            } else if (caretShown) {
                colors[static_cast<std::size_t>(d.CursorPosInByte()) + 1] = Caret;
            }
        }
        Env.Cells.PaintCells(p, static_cast<int>(x), 0, true,
                             ByteText(d.Bytes[static_cast<std::size_t>(i)]), colors,
                             ButtonFaceColor());
        end = static_cast<int>(x) + w;
    }
    // At the append position, one past the last byte, an empty cell is drawn with the caret on its
    // first character.
    if (caretShown && d.AtAppendPosition()) {
        const int x = static_cast<int>((d.Count() - FirstByte) * w);
        std::fill(colors.begin(), colors.end(), Plain);
        colors[1] = Caret;
        Env.Cells.PaintCells(p, x, 0, true, QString(chars, QLatin1Char(' ')), colors, White);
        end = x + w;
    }
    // end is kept at 0 or above, so the blanking never starts left of the field.
    end = std::max(end, 0);
    if (end < width()) {
        p.fillRect(end, 0, width() - end, height(), Qt::white);
    }
}

void THexDataEdit::PaintCharsView(QPainter& p) {
    const TBytesData& d = *BytesData;
    const int cw = Env.Geo.CharWidth;
    const bool noUnknown = Env.NoUnknown && Env.NoUnknown();
    // Two bytes beyond the boxes that fit leave room for a partly shown box at the right.
    // Positions outside the data become spaces.
    const std::int64_t last = FirstByte + width() / cw + 2;
    QString text;
    for (std::int64_t i = FirstByte - 1; i <= last; ++i) {
        text += i >= 0 && i < d.Count()
                    ? QChar(DisplayChar(d.Bytes[static_cast<std::size_t>(i)], false, noUnknown))
                    : QLatin1Char(' ');
    }
    std::vector<TCellColors> colors(static_cast<std::size_t>(text.size()) + 2, Plain);
    // FirstByte 10 and caret byte 12 give 12-9+1=4. A caret byte before FirstByte-1 wraps to a
    // huge size_t and fails the test below.
    const std::size_t caret = static_cast<std::size_t>(d.CursorByte() - (FirstByte - 1)) + 1;
    if (caret < colors.size() - 1) {
        if (hasFocus() && CursorVisible()) {
            colors[caret] = Caret;
        } else if (!hasFocus() && d.OneIsFocused() && d.CursorByte() < d.Count()) {
            colors[caret] = PartnerCaret;
        }
    }
    // From one box left of the field, so that the byte before the first one shows as a sliver.
    Env.Cells.PaintCells(p, -cw, 0, true, text, colors, White);
    // The text starts at -cw, so its boxes end at text.size()*cw and the rest is blanked.
    const int right = (text.size() + 1) * cw - cw;
    if (right < width()) {
        p.fillRect(right, 0, width() - right, height(), Qt::white);
    }
}
