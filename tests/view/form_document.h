#pragma once

#include "core/editor_state.h"
#include "support/document_bytes.h"
#include "view/main_form.h"

#include <cstdint>
#include <vector>

// Replaces the document of a shown main window as a load does: the new bytes and marks, an
// empty history, the cursor and the view at the start, and the commands and layout brought up
// to date.
inline void LoadIntoForm(TEditorState& state, TVkoEditorMainForm& form,
                         const std::vector<std::uint8_t>& bytes,
                         const std::vector<std::uint8_t>& marks = {}) {
    ReplaceDocument(state.Doc, bytes, marks);
    state.Actions.Forget();
    state.Geo.PlaceCursor(0, 0, false);
    form.SetScrollPosition(0);
    form.RequestRelayout();
    form.RefreshCommandState();
}
