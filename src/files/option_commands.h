#pragma once

class TEditorState;

// The options that only switch a setting and show it: unknown characters in the character
// column and how marks print.
class TOptionCommands {
public:
    explicit TOptionCommands(TEditorState& state) : S(state) {}

    void OptionNoUnknownMenuItemClick();
    void OptionPrintMarksHatchedMenuItemClick();
    void OptionPrintMarksUsingColorsMenuItemClick();
    void OptionDoNotPrintMarksMenuItemClick();

private:
    // The three print options form a group: each sets itself and clears the other two.
    void SetPrintMarks(bool hatched, bool colors, bool none);

    TEditorState& S;
};
