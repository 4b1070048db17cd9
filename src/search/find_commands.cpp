/*
 * Runs Find, Find next and Find previous: Find clears the replace and mark modes, shows the
 * dialog, then searches from the cursor or from the document's start (its end when backward). Each
 * command moves the cursor to a hit or beeps, then refreshes the command state.
 */
#include "search/find_commands.h"

#include "core/editor_state.h"
#include "platform/dialog_host.h"
#include "platform/host.h"
#include "search/find_form_data.h"
#include "search/find_pattern.h"

std::int64_t TFindCommands::FindPattern(std::int64_t start, bool backward) const {
    const TBytesData& pattern = Form.FindData;
    // Case-sensitive means no folding, hence the negated option.
    return FindInDocument(S.Doc, pattern.Data(), pattern.Count(), start, backward, !Form.CaseCB);
}

void TFindCommands::GoToOrBeep(std::int64_t hit) {
    if (hit >= 0) {
        S.Geo.SetCursorToByte(static_cast<std::int32_t>(hit), S.Geo.InCharArea(S.Geo.CursorColumn),
                              true);
    } else {
        S.Host.Beep();
    }
}

void TFindCommands::FindMainMenuItemClick() {
    Form.ReplaceMode = false;
    Form.MarkMode = false;
    if (Dialogs.ExecuteFindForm(Form) == frOk) {
        const bool backward = Form.DirectionUpRB;
        std::int64_t start = 0;
        if (Form.BeginCursorRB) {
            start = S.Geo.CursorByteIndex();
        } else {
            // Size() - 1 is lowered by the search to the last candidate.
            start = backward ? S.Doc.Size() - 1 : 0;
        }
        GoToOrBeep(FindPattern(start, backward));
    }
    S.Host.RefreshCommandState();
}

void TFindCommands::FindNextMainMenuItemClick() {
    // Starting one past the cursor skips the hit already under it; direction is fixed here, not
    // taken from the dialog.
    GoToOrBeep(FindPattern(static_cast<std::int64_t>(S.Geo.CursorByteIndex()) + 1, false));
    S.Host.RefreshCommandState();
}

void TFindCommands::FindPreviousMainMenuItemClick() {
    GoToOrBeep(FindPattern(static_cast<std::int64_t>(S.Geo.CursorByteIndex()) - 1, true));
    S.Host.RefreshCommandState();
}
