#pragma once

#include <cstdint>

class TEditorState;

// The Mark menu's commands: the six colours and Unmark on the cursor byte, Unmark all, and the
// walks to the next or previous marked byte (any colour, one colour, the cursor byte's colour)
// and to the next or previous byte of the cursor byte's value. Marking records TMarkActions;
// the walks only move the cursor, or beep when there is nowhere to go.
class TMarkCommands {
public:
    explicit TMarkCommands(TEditorState& state) : S(state) {}

    void MarkCursorByte(std::uint8_t code);
    void DoMarkRed() { MarkCursorByte(1); }
    void DoMarkGreen() { MarkCursorByte(2); }
    void DoMarkBlue() { MarkCursorByte(3); }
    void DoMarkCyan() { MarkCursorByte(4); }
    void DoMarkMagenta() { MarkCursorByte(5); }
    void DoMarkYellow() { MarkCursorByte(6); }
    void DoUnmark() { MarkCursorByte(0); }
    void DoUnmarkAll();

    void DoGotoNextMark();
    void DoGotoPreviousMark();
    void GotoNextMarkOfColor(std::uint8_t code);
    void GotoPreviousMarkOfColor(std::uint8_t code);
    void MarkGotoNextIdenticalMainMenuItemClick();
    void MarkGotoPreviousIdenticalMainMenuItemClick();
    void GotoNextIdenticalByteMainMenuItemClick();
    void GotoPreviousIdenticalByteMainMenuItemClick();

private:
    // The walk from the cursor's neighbour; code -1 looks for any mark.
    void Walk(int code, bool forward);
    bool InChars() const;
    // The cursor to the byte found, in its area; a beep when nothing was found (-1).
    void GoToOrBeep(std::int64_t hit);

    TEditorState& S;
};
