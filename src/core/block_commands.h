#pragma once

#include "core/goto_form_data.h"
#include "core/insert_bytes_form_data.h"

#include <cstdint>

class TDialogHost;
class TEditorState;

// The commands that ask for a number first: Goto, Delete bytes, Insert bytes and Append bytes.
// They keep the two dialogs' data for the whole run, so each dialog offers what it held last
// time: the goto position, the delete count, the insert count and the fill pattern.
class TBlockCommands {
public:
    TBlockCommands(TEditorState& state, TDialogHost& dialogs) : S(state), Dialogs(dialogs) {}

    void DoGoto();
    void DeleteBytesMainMenuItemClick();
    void InsertBytesMainMenuItemClick();
    void AppendBytesMainMenuItemClick();

    TGotoFormData GotoData;
    TInsertBytesFormData InsertData;
    std::int32_t LastGotoPosition = 0;
    std::int32_t LastDeleteCount = 0;

private:
    void InsertRun(std::int32_t position, bool inCharArea);
    bool CursorUsable() const;

    TEditorState& S;
    TDialogHost& Dialogs;
};
