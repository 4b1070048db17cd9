/*
 * Implements the reversible one-byte changes that the history records. Each DoAction saves what it
 * overwrites or removes: the byte in Value and its mark in PrevValue. UndoAction puts that back,
 * and both skip a position that is no longer inside the document. Inserting a byte can throw
 * std::bad_alloc, which the actions catch: they show the memory message and answer false, and the
 * history then forgets every action. The cursor methods run after a step and place the cursor on
 * the byte the step touched. The file also supplies the menu names of action kinds and the memory
 * error box.
 */
#include "core/action.h"

#include "core/editor_state.h"
#include "platform/host.h"

#include <algorithm>
#include <cstring>
#include <new>

// The enum has no codes 4 and 10, so those and any other unlisted kind fall through to "?".
const char* ActionKindName(std::uint8_t kind, int language) {
    switch (kind) {
    case akMark:
        return Tr(language, "Markierung", "Mark");
    case akChangeValue:
        return Tr(language, "Wert ändern", "Change value");
    case akBack:
        return Tr(language, "Rück", "Back");
    case akDelete:
        return Tr(language, "Löschen", "Delete");
    case akUnmark:
        return Tr(language, "Markierung aufheben", "Unmark");
    case akInsert:
        return Tr(language, "Einfügen", "Insert");
    case akInsertBytes:
        return Tr(language, "Bytes einfügen", "Insert bytes");
    case akLoadMark:
        return Tr(language, "Markierung laden", "Load mark");
    case akAppend:
        return Tr(language, "Anfügen", "Append");
    case akReplace:
        return Tr(language, "Ersetzen", "Replace");
    default:
        return "?";
    }
}

// The language is read when the failure happens, so the box follows a language switch made after
// the action was recorded.
void ShowMemoryError(TEditorState& s, const char* german, const char* english) {
    s.Host.MessageDialog(Tr(s.Language, german, english), TMsgDlgType::Error, mbOKOnly, 0);
}

namespace {

// A single byte that cannot be opened: the document is unchanged (growth comes first), so the
// window is brought back in line and the user is told. The history then drops what it recorded.
bool FailSingleByteGrowth(TEditorState& s) {
    s.Host.RequestRelayout();
    s.Host.PaintPendingUpdates();
    ShowMemoryError(s, MemoryText::FailedDe, MemoryText::FailedEn);
    return false;
}

// Valid byte indices run from 0 to Size - 1, so Size itself, the append position, counts as
// outside.
bool Inside(const TByteDocument& d, std::int32_t p) {
    return p >= 0 && p < d.Size();
}

} // namespace

bool TAction::DoAction(TEditorState&) {
    return true;
}
bool TAction::UndoAction(TEditorState&) {
    return true;
}

// For example, deleting the last byte of a 10-byte document at Position 9 leaves Size 9, and the
// cursor goes to byte 8 instead of past the end.
void TAction::CursorToPositionOrLast(TEditorState& s) {
    s.Geo.SetCursorToByte(
        static_cast<std::int32_t>(std::min<std::int64_t>(Position, s.Doc.Size() - 1)),
        WasInCharArea, false);
}

void TAction::SetDoActionCursorPos(TEditorState& s) {
    CursorToPositionOrLast(s);
}
void TAction::SetUndoActionCursorPos(TEditorState& s) {
    CursorToPositionOrLast(s);
}

// --- TMarkAction ---

TMarkAction::TMarkAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                         bool inCharArea, std::uint8_t markCode)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
    // For example, a markCode of 9 is stored as 1.
    Value = markCode & 7; // marks files keep three bits a code
}

bool TMarkAction::DoAction(TEditorState& s) {
    if (Inside(s.Doc, Position)) {
        PrevValue = s.Doc.MarkAt(Position);
        // Setting a mark can allocate, so on false the history drops every action.
        try {
            s.Doc.SetMark(Position, Value);
        } catch (const std::bad_alloc&) {
            ShowMemoryError(s, MemoryText::FailedDe, MemoryText::FailedEn);
            return false;
        }
    }
    return true;
}

bool TMarkAction::UndoAction(TEditorState& s) {
    if (Inside(s.Doc, Position)) {
        try {
            s.Doc.SetMark(Position, PrevValue);
        } catch (const std::bad_alloc&) {
            ShowMemoryError(s, MemoryText::FailedDe, MemoryText::FailedEn);
            return false;
        }
    }
    return true;
}

void TMarkAction::SetDoActionCursorPos(TEditorState& s) {
    s.Geo.SetCursorToByte(Position, WasInCharArea, true);
}
// Undo places the cursor exactly as the do step does, on the marked byte.
void TMarkAction::SetUndoActionCursorPos(TEditorState& s) {
    SetDoActionCursorPos(s);
}

// --- TEditAction ---

TEditAction::TEditAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                         bool inCharArea, std::uint8_t value)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
    Value = value;
}

bool TEditAction::DoAction(TEditorState& s) {
    if (Inside(s.Doc, Position)) {
        PrevValue = s.Doc.ByteAt(Position);
        // Do counts +1 and undo counts -1, so a change followed by its undo leaves the change
        // count where it was.
        s.Doc.SetByte(Position, Value);
        s.Doc.CountChanges(1);
    }
    return true;
}

bool TEditAction::UndoAction(TEditorState& s) {
    if (Inside(s.Doc, Position)) {
        s.Doc.SetByte(Position, PrevValue);
        s.Doc.CountChanges(-1);
    }
    return true;
}

void TEditAction::SetDoActionCursorPos(TEditorState& s) {
    s.Geo.SetCursorToByte(Position, WasInCharArea, false);
}

// --- TBackspaceAction ---

TBackspaceAction::TBackspaceAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                                   bool inCharArea)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
}

bool TBackspaceAction::DoAction(TEditorState& s) {
    // Applied is reset on every run, so a redo that finds no byte to remove is not followed by an
    // undo that inserts one. Position 0 has no byte before it, so a backspace there does nothing.
    Applied = false;
    if (Position >= 1 && Position < s.Doc.Size()) {
        Value = s.Doc.ByteAt(Position - 1);
        PrevValue = s.Doc.MarkAt(Position - 1);
        s.Doc.Remove(Position - 1, 1);
        s.Doc.CountChanges(1);
        Applied = true;
    }
    return true;
}

bool TBackspaceAction::UndoAction(TEditorState& s) {
    if (!Applied) {
        return true;
    }
    try {
        // Puts the removed byte back together with its saved mark at Position - 1.
        s.Doc.Insert(Position - 1, &Value, &PrevValue, 1);
    } catch (const std::bad_alloc&) {
        return FailSingleByteGrowth(s);
    }
    s.Doc.CountChanges(-1);
    s.Host.PaintPendingUpdates();
    return true;
}

void TBackspaceAction::SetDoActionCursorPos(TEditorState& s) {
    // For example, a backspace at 5 removes byte 4, and the cursor goes to 4, which now holds the
    // former byte 5.
    s.Geo.SetCursorToByte(Position - 1, WasInCharArea, false);
}

// --- TDeleteAction ---

TDeleteAction::TDeleteAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                             bool inCharArea)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
}

// Delete keeps the base cursor placement, which clamps to the last byte when the deleted byte was
// the final one.
bool TDeleteAction::DoAction(TEditorState& s) {
    Applied = false;
    if (Inside(s.Doc, Position)) {
        Value = s.Doc.ByteAt(Position);
        PrevValue = s.Doc.MarkAt(Position);
        s.Doc.Remove(Position, 1);
        s.Doc.CountChanges(1);
        Applied = true;
    }
    return true;
}

bool TDeleteAction::UndoAction(TEditorState& s) {
    if (!Applied) {
        return true;
    }
    try {
        s.Doc.Insert(Position, &Value, &PrevValue, 1);
    } catch (const std::bad_alloc&) {
        return FailSingleByteGrowth(s);
    }
    s.Doc.CountChanges(-1);
    s.Host.PaintPendingUpdates();
    return true;
}

// --- TInsertAction ---

TInsertAction::TInsertAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                             bool inCharArea)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
}

bool TInsertAction::DoAction(TEditorState& s) {
    Applied = false;
    // Unlike the other actions, Position == Size is allowed here: with Size 10, Position 10
    // appends a byte and Position 11 does nothing.
    if (Position < 0 || Position > s.Doc.Size()) {
        return true; // a position outside the document (or just past it) has nothing to open
    }
    const std::uint8_t zero = 0;
    try {
        s.Doc.Insert(Position, &zero, nullptr, 1);
    } catch (const std::bad_alloc&) {
        return FailSingleByteGrowth(s);
    }
    s.Doc.CountChanges(1);
    Applied = true;
    return true;
}

bool TInsertAction::UndoAction(TEditorState& s) {
    // The byte is removed only if this action inserted it and Position still lies inside the
    // document.
    if (Applied && Inside(s.Doc, Position)) {
        s.Doc.Remove(Position, 1);
        s.Doc.CountChanges(-1);
    }
    return true;
}
