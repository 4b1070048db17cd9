/*
 * Draws and edits one number field over a TIntField model. Key and mouse events move the model's
 * caret or edit its digits, and a refused edit beeps through the environment. Painting lays the
 * model's digit string into grid-style cells, with inverted colours at the caret. SetIntData
 * attaches the shared value, and DataChanged, its change listener, repaints unless the change came
 * from this field's own model.
 */
#include "dialogs/int_edit.h"

#include "core/grid_geometry.h"
#include "widgets/paint_cells.h"

#include <QPainter>

#include <vector>

THexIntEdit::THexIntEdit(TEntryEnvironment& env, int base, QWidget* parent)
    : TEntryControl(env, parent), Digits(base) {}

QSize THexIntEdit::ClientSizeFor(const TGridGeometry& geo) {
    // Ten character cells between the grid's left and right gaps, one line high.
    return {geo.GapLeft + geo.GapRight + 10 * geo.CharWidth - 1, geo.LineHeight - 1};
}

void THexIntEdit::SetIntData(TIntData* data) {
    Digits.IntData = data;
    Digits.CalcDataStr();
    Digits.SetCursorPos(Digits.CursorPos);
    DoUpdate();
}

void THexIntEdit::DataChanged(const void* sender) {
    Digits.DataChanged(sender); // the field typed into keeps its text and repaints after the key
    if (sender != &Digits) {
        DoUpdate();
    }
}

// Only a refused edit (done false) beeps, and only when a beep handler is set.
void THexIntEdit::Refuse(bool done) {
    if (!done && Env.Beep) {
        Env.Beep();
    }
}

void THexIntEdit::KeyDown(int key) {
    switch (key) {
    case Qt::Key_End:
        Digits.DoEnd();
        break;
    case Qt::Key_Home:
        Digits.DoHome();
        break;
    case Qt::Key_Left:
        Digits.DoLeft();
        break;
    case Qt::Key_Right:
        Digits.DoRight();
        break;
    case Qt::Key_Insert:
        Refuse(Digits.DoIns());
        break;
    case Qt::Key_Delete:
        Refuse(Digits.DoDel());
        break;
    default:
        break;
    }
}

void THexIntEdit::KeyPress(char32_t c) {
    Refuse(Digits.KeyPress(c));
}

void THexIntEdit::MouseDown(int x) {
    // Truncated toward zero: a click left of the first digit gives 0.
    Digits.SetCursorPos((x - Env.Geo.GapLeft) / Env.Geo.CharWidth);
}

void THexIntEdit::paintEvent(QPaintEvent*) {
    QString text = QString::fromStdString(Digits.DataStr);
    // Padding to 11 leaves a cell for the caret behind a tenth digit; "FF" gets nine blanks.
    if (text.size() < 11) {
        text += QString(11 - text.size(), QLatin1Char(' '));
    }
    const TCellColors plain{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // The colour list is two longer than the text and is indexed one past the character position,
    // so a caret at position 0 colours entry 1.
    std::vector<TCellColors> colors(static_cast<std::size_t>(text.size()) + 2, plain);
    if (hasFocus() && CursorVisible()) {
        colors[static_cast<std::size_t>(Digits.CursorPos) + 1] = {qRgb(255, 255, 255),
                                                                  qRgb(0, 0, 0)};
    }
    QPainter p(this);
    // Ten boxes fit; the eleventh, a blank or the caret behind the tenth digit, is clipped.
    Env.Cells.PaintCells(p, 0, 0, true, text, colors, qRgb(255, 255, 255));
    // Whatever lies right of the last cell is filled white; 11 characters with CharWidth 8 end at
    // 96.
    const int right = (text.size() + 1) * Env.Geo.CharWidth;
    if (right < width()) {
        p.fillRect(right, 0, width() - right, height(), Qt::white);
    }
}
