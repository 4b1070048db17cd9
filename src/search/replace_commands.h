#pragma once

class TClock;
class TDialogHost;
class TEditorState;
struct TFindFormData;

// Replace and Find and mark. Both take the pattern, the replacement, the colour and the options
// from the find dialog, stop after the first hit (OK) or run over all of them (All), ask before
// each hit or not, and record the whole run as one undo step.
//
// A run that asks works hit by hit. A run that does not ask (from the start, or after All was
// answered) is done in one pass: its hits are those the hit-by-hit loop would find (each search
// starts behind the previous hit), so they are all found first and then exchanged in a single
// move of the document, and the history, the progress texts, the time estimate and the cursor
// come out exactly as the loop would leave them. The clock is the one the estimate reads.
class TReplaceCommands {
public:
    TReplaceCommands(TEditorState& state, TFindFormData& form, TDialogHost& dialogs, TClock& clock)
        : S(state), Form(form), Dialogs(dialogs), Clock(clock) {}

    void ReplaceMainMenuItemClick();
    void FindAndMarkMainMenuItemClick();

private:
    void Run(bool replace);

    TEditorState& S;
    TFindFormData& Form;
    TDialogHost& Dialogs;
    TClock& Clock;
};
