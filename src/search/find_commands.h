#pragma once

#include <cstdint>

class TDialogHost;
class TEditorState;
struct TFindFormData;

// Find, Find next and Find previous: the pattern and the options come from the find dialog's
// data, the hit puts the cursor on its first byte in the cursor's area, a miss beeps.
class TFindCommands {
public:
    TFindCommands(TEditorState& state, TFindFormData& form, TDialogHost& dialogs)
        : S(state), Form(form), Dialogs(dialogs) {}

    // The first hit of the dialog's pattern from start, with its case option; -1 when none.
    std::int64_t FindPattern(std::int64_t start, bool backward) const;

    void FindMainMenuItemClick();
    void FindNextMainMenuItemClick();
    void FindPreviousMainMenuItemClick();

private:
    void GoToOrBeep(std::int64_t hit);

    TEditorState& S;
    TFindFormData& Form;
    TDialogHost& Dialogs;
};
