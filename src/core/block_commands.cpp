/*
 * Runs the commands that first ask for a number through a dialog, then move the cursor or record a
 * byte action. Goto moves the cursor directly. Delete, Insert and Append build an action and hand
 * it to S.Actions, which makes the change. After each confirmed dialog the entered value is stored
 * back into a member, so the next dialog offers it again. The edit commands refresh the command
 * state whether or not the dialog was confirmed.
 */
#include "core/block_commands.h"

#include "core/block_actions.h"
#include "core/editor_state.h"
#include "platform/dialog_host.h"
#include "platform/host.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int DialogOk = 1;

} // namespace

bool TBlockCommands::CursorUsable() const {
    // Without a usable cursor, inserts go to position 0 and deletes are skipped.
    return S.Doc.HasData() && S.Geo.CursorOnByte();
}

void TBlockCommands::DoGoto() {
    GotoData.GotoMode = true;
    GotoData.NumberData.SetValue(LastGotoPosition, this);
    if (Dialogs.ExecuteGotoForm(GotoData) != DialogOk) {
        return;
    }
    LastGotoPosition = GotoData.NumberData.Value;
    // Example: size 100 and a request for 250 put the cursor on byte 99 and beep. On an empty
    // document last is -1, so the cursor stays where it is.
    const std::int32_t last = S.Doc.Size() - 1;
    if (last >= 0) {
        S.Geo.SetCursorToByte(std::min(LastGotoPosition, last),
                              S.Geo.InCharArea(S.Geo.CursorColumn), true);
    }
    if (LastGotoPosition > last) {
        S.Host.Beep();
    }
}

void TBlockCommands::DeleteBytesMainMenuItemClick() {
    GotoData.GotoMode = false;
    GotoData.NumberData.SetValue(LastDeleteCount, this);
    if (Dialogs.ExecuteGotoForm(GotoData) == DialogOk) {
        LastDeleteCount = GotoData.NumberData.Value;
        // A count reaching past the end is not cut here; the delete action cuts it at the
        // document's end.
        if (LastDeleteCount > 0 && CursorUsable()) {
            const std::int32_t group = S.NextGroup();
            S.Actions.AddAction(std::make_unique<TDeleteBytesAction>(
                                    S, akDelete, group, S.Geo.CursorByteIndex(), LastDeleteCount,
                                    S.Geo.InCharArea(S.Geo.CursorColumn)),
                                true);
        }
    }
    S.Host.RefreshCommandState();
}

void TBlockCommands::InsertRun(std::int32_t position, bool inCharArea) {
    const std::int32_t count = InsertData.CountData.Value;
    // A run that cannot fit is refused before anything is recorded, so nothing is forgotten.
    if (static_cast<std::int64_t>(S.Doc.Size()) + count > TByteDocument::MaxSize) {
        ShowMemoryError(S, MemoryText::FailedDe, MemoryText::FailedEn);
        return;
    }
    const TBytesData& fill = InsertData.FillData;
    const std::int32_t group = S.NextGroup();
    S.Actions.AddAction(
        std::make_unique<TInsertBytesAction>(akInsertBytes, group, position, inCharArea, count,
                                             fill.Data(), static_cast<std::int32_t>(fill.Count())),
        true);
}

void TBlockCommands::InsertBytesMainMenuItemClick() {
    InsertData.AppendMode = false;
    if (Dialogs.ExecuteInsertBytesForm(InsertData) == DialogOk && InsertData.CanConfirm()) {
        if (CursorUsable()) {
            InsertRun(S.Geo.CursorByteIndex(), S.Geo.InCharArea(S.Geo.CursorColumn));
        } else {
            // The run then goes to the document's start, with inCharArea false.
            InsertRun(0, false);
        }
    }
    S.Host.RefreshCommandState();
}

void TBlockCommands::AppendBytesMainMenuItemClick() {
    InsertData.AppendMode = true;
    if (Dialogs.ExecuteInsertBytesForm(InsertData) == DialogOk && InsertData.CanConfirm()) {
        // Append always goes to the end, wherever the cursor is, but keeps the area the cursor is
        // in.
        InsertRun(S.Doc.Size(), S.Geo.InCharArea(S.Geo.CursorColumn));
    }
    S.Host.RefreshCommandState();
}
