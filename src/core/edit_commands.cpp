/*
 * Turns keys and menu commands into cursor moves and recorded edits on the shared editor state S.
 * Cursor keys only work out a target column and line; S.Geo.PlaceCursor clamps it, redraws and
 * scrolls. Each edit builds an action for the byte at the cursor and hands it to S.Actions through
 * Record, under a fresh group number from S.NextGroup, and the host's command state is refreshed
 * after every edit.
 */
#include "core/edit_commands.h"

#include "core/action.h"
#include "core/cp1252.h"
#include "core/editor_state.h"
#include "platform/host.h"

#include <memory>

// A byte can be edited only when the document holds data and the cursor's column and line name one
// of its bytes.
bool TEditCommands::CursorUsable() const {
    return S.Doc.HasData() && S.Geo.CursorOnByte();
}

// Record takes ownership of the action, which every caller allocates with new.
void TEditCommands::Record(TAction* action) {
    S.Actions.AddAction(std::unique_ptr<TAction>(action), true);
}

// --- cursor movement ---

void TEditCommands::DoUp() {
    S.Geo.PlaceCursor(S.Geo.CursorColumn, S.Geo.CursorLine - 1, true);
}
void TEditCommands::DoDown() {
    S.Geo.PlaceCursor(S.Geo.CursorColumn, S.Geo.CursorLine + 1, true);
}

// PlaceCursor clamps a line above 0 or past the last line, so paging near either end lands on the
// first or the last line.
void TEditCommands::DoPageUp() {
    S.Geo.PlaceCursor(S.Geo.CursorColumn, S.Geo.CursorLine - S.Geo.VisibleLines, true);
}

void TEditCommands::DoPageDown() {
    S.Geo.PlaceCursor(S.Geo.CursorColumn, S.Geo.CursorLine + S.Geo.VisibleLines, true);
}

// Columns 0 to NumberColumns()-1 hold the digits, and the columns after them up to
// (CharsPerCell+1)*BytesPerLine-1 hold one character per byte. A step right from the last column
// of either area goes to that same area's first column on the next line, so the cursor never
// crosses between areas.
void TEditCommands::DoRight() {
    const TGridGeometry& g = S.Geo;
    const std::int32_t numberColumns = g.NumberColumns();
    const std::int32_t lastColumn = (g.CharsPerCell + 1) * g.BytesPerLine - 1;
    if (g.CursorColumn == numberColumns - 1) {
        S.Geo.PlaceCursor(0, g.CursorLine + 1, true);
    } else if (g.CursorColumn == lastColumn) {
        S.Geo.PlaceCursor(numberColumns, g.CursorLine + 1, true);
    } else {
        S.Geo.PlaceCursor(g.CursorColumn + 1, g.CursorLine, true);
    }
}

void TEditCommands::DoLeft() {
    const TGridGeometry& g = S.Geo;
    const std::int32_t numberColumns = g.NumberColumns();
    const bool inChars = g.InCharArea(g.CursorColumn);
    const std::int32_t firstColumn = inChars ? numberColumns : 0;
    if (g.CursorColumn == firstColumn) {
        if (g.CursorLine > 0) {
            const std::int32_t last =
                inChars ? (g.CharsPerCell + 1) * g.BytesPerLine - 1 : numberColumns - 1;
            S.Geo.PlaceCursor(last, g.CursorLine - 1, true);
        }
        return;
    }
    S.Geo.PlaceCursor(g.CursorColumn - 1, g.CursorLine, true);
}

void TEditCommands::DoHome() {
    S.Geo.PlaceCursor(S.Geo.InCharArea(S.Geo.CursorColumn) ? S.Geo.NumberColumns() : 0, 0, true);
}

void TEditCommands::DoEnd() {
    const TGridGeometry& g = S.Geo;
    const std::int32_t column = g.InCharArea(g.CursorColumn)
                                    ? (g.CharsPerCell + 1) * g.BytesPerLine - 1
                                    : g.NumberColumns() - 1;
    // Line LineCount lies one past the grid. PlaceCursor clamps it to the last line and pulls the
    // column back onto the last byte, so with 20 bytes in hex the cursor lands on byte 19's second
    // digit.
    S.Geo.PlaceCursor(column, g.LineCount, true);
}

// Switches area but keeps the byte: the character column NumberColumns()+k goes to that byte's
// first digit k*CharsPerCell, and hex digit column 7 goes to NumberColumns()+3.
void TEditCommands::DoTab() {
    const TGridGeometry& g = S.Geo;
    if (g.InCharArea(g.CursorColumn)) {
        S.Geo.PlaceCursor(g.CharsPerCell * (g.CursorColumn - g.NumberColumns()), g.CursorLine,
                          true);
    } else {
        S.Geo.PlaceCursor(g.NumberColumns() + g.CursorColumn / g.CharsPerCell, g.CursorLine, true);
    }
}

// --- editing ---

int TEditCommands::DigitValue(char32_t key, std::uint8_t v, bool& tooLarge) const {
    // Gives the byte value once the key replaces the digit under the cursor in v, or -1 for a
    // refused key.
    tooLarge = false;
    if (S.Geo.HexMode) {
        int d = -1;
        if (key >= '0' && key <= '9') {
            d = static_cast<int>(key - '0');
        } else if (key >= 'a' && key <= 'f') {
            d = static_cast<int>(key - 'a') + 10;
        } else if (key >= 'A' && key <= 'F') {
            d = static_cast<int>(key - 'A') + 10;
        }
        if (d < 0) {
            return -1;
        }
        // The even column of a hex cell is the high digit, so 'F' on the odd column of 0x3A gives
        // 0x3F.
        return S.Geo.CursorColumn % 2 == 0 ? d * 16 + v % 16 : v / 16 * 16 + d;
    }
    if (key < '0' || key > '9') {
        return -1;
    }
    const int d = static_cast<int>(key - '0');
    int h = v / 100;
    int t = v % 100 / 10;
    int o = v % 10;
    // The three columns of a decimal cell are hundreds, tens and ones. A digit that overshoots 255
    // on its own is refused. One that overshoots only because of the other digits passes, so 5
    // typed as the tens of 209 gives 259.
    switch (S.Geo.CursorColumn % 3) {
    case 0:
        if (d > 2) {
            return -1;
        }
        h = d;
        break;
    case 1:
        if (h > 1 && d > 5) {
            return -1;
        }
        t = d;
        break;
    default:
        if (h > 1 && t > 4 && d > 5) {
            return -1;
        }
        o = d;
        break;
    }
    const int value = h * 100 + t * 10 + o;
    // The overshoot is clamped to 255 and flagged, so the caller beeps but still writes 255.
    if (value > 255) {
        tooLarge = true;
        return 255;
    }
    return value;
}

void TEditCommands::FormKeyPress(char32_t key) {
    if (CursorUsable()) {
        const std::int32_t index = S.Geo.CursorByteIndex();
        const bool inChars = S.Geo.InCharArea(S.Geo.CursorColumn);
        int value = -1;
        bool tooLarge = false;
        if (inChars) {
            // A character the 8-bit set cannot hold is refused like a wrong digit.
            if (const auto code = EncodeCp1252(key)) {
                value = *code;
            }
        } else {
            value = DigitValue(key, S.Doc.ByteAt(index), tooLarge);
        }
        // A refused key beeps and records nothing. A value that was too large beeps and is written
        // anyway.
        if (value < 0 || tooLarge) {
            S.Host.Beep();
        }
        // On the last position of the last byte the cursor stays: the step to the right would
        // wrap a full last line back to its first byte, which the next key would overwrite.
        const bool lastPosition =
            index == S.Doc.Size() - 1 &&
            (inChars || S.Geo.CursorColumn % S.Geo.CharsPerCell == S.Geo.CharsPerCell - 1);
        if (value >= 0) {
            Record(new TEditAction(akChangeValue, S.NextGroup(), index, inChars,
                                   static_cast<std::uint8_t>(value)));
            if (!lastPosition) {
                DoRight();
            }
        }
    }
    // The refresh and the scroll also run when no byte could be used, so a key still brings the
    // cursor into view.
    S.Host.RefreshCommandState();
    S.Geo.ScrollCursorIntoView();
}

void TEditCommands::DoBackspace() {
    const std::int32_t i = S.Geo.CursorByteIndex();
    // Backspace needs a byte before the cursor, so it does nothing on byte 0 or past the end.
    if (S.Doc.HasData() && i >= 1 && i < S.Doc.Size()) {
        Record(
            new TBackspaceAction(akBack, S.NextGroup(), i, S.Geo.InCharArea(S.Geo.CursorColumn)));
    }
    S.Host.RefreshCommandState();
}

void TEditCommands::DoDelete() {
    const std::int32_t i = S.Geo.CursorByteIndex();
    if (S.Doc.HasData() && i >= 0 && i < S.Doc.Size()) {
        Record(new TDeleteAction(akDelete, S.NextGroup(), i, S.Geo.InCharArea(S.Geo.CursorColumn)));
    }
    S.Host.RefreshCommandState();
}

void TEditCommands::DoInsert() {
    const std::int32_t group = S.NextGroup();
    if (S.Doc.HasData() && CursorUsable()) {
        Record(new TInsertAction(akInsert, group, S.Geo.CursorByteIndex(),
                                 S.Geo.InCharArea(S.Geo.CursorColumn)));
    } else {
        // With no usable cursor, whether the document is empty or the cursor is off the bytes, the
        // new byte goes in at position 0 in the number area.
        Record(new TInsertAction(akInsert, group, 0, false));
    }
    S.Host.RefreshCommandState();
}

void TEditCommands::DoAppendByte() {
    // Appending records at Size(), one past the last byte, and needs no cursor on a byte.
    Record(new TInsertAction(akAppend, S.NextGroup(), S.Doc.Size(),
                             S.Geo.InCharArea(S.Geo.CursorColumn)));
    S.Host.RefreshCommandState();
}

void TEditCommands::EditUndoMainMenuItemClick() {
    S.Actions.Undo();
    S.Host.RefreshCommandState();
}

void TEditCommands::EditRedoMainMenuItemClick() {
    S.Actions.Redo();
    S.Host.RefreshCommandState();
}
