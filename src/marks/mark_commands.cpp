#include "marks/mark_commands.h"

#include "core/editor_state.h"
#include "marks/mark_batch.h"
#include "marks/mark_scan.h"
#include "marks/progress_steps.h"
#include "platform/host.h"

#include <memory>

bool TMarkCommands::InChars() const {
    return S.Geo.InCharArea(S.Geo.CursorColumn);
}

void TMarkCommands::GoToOrBeep(std::int64_t hit) {
    if (hit >= 0) {
        S.Geo.SetCursorToByte(static_cast<std::int32_t>(hit), InChars(), true);
    } else {
        S.Host.Beep();
    }
}

void TMarkCommands::MarkCursorByte(std::uint8_t code) {
    const std::int32_t i = S.Geo.CursorByteIndex();
    if (S.Doc.Marks != nullptr && i >= 0 && i < S.Doc.Size && S.Doc.Marks[i] != code) {
        S.Actions.AddAction(std::make_unique<TMarkAction>(code == 0 ? akUnmark : akMark,
                                                          S.NextGroup(), i, InChars(), code),
                            true);
    }
    S.Host.RefreshCommandState();
}

void TMarkCommands::DoUnmarkAll() {
    TByteDocument& d = S.Doc;
    if (d.Size > 0 && d.Marks != nullptr) {
        TMarkBatch batch(S, akUnmark, S.NextGroup());
        TProgressSteps progress(S.Host, d.Size, 0);
        // Percent by percent: the panel shows each new value as the walk reaches it.
        for (std::int64_t from = 0; from < d.Size;) {
            progress.Pass(from);
            const std::int64_t to = std::min<std::int64_t>(d.Size, progress.Threshold());
            batch.Clear(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
            from = to;
        }
        batch.Commit();
        S.Actions.UpdateView();
    }
    S.Host.InvalidateView();
    S.Host.PaintPendingUpdates();
    S.Host.RefreshCommandState();
}

void TMarkCommands::Walk(int code, bool forward) {
    const TByteDocument& d = S.Doc;
    const std::int64_t cursor = S.Geo.CursorByteIndex();
    std::int64_t hit = -1;
    if (d.Marks != nullptr) {
        const std::int64_t size = d.Size;
        if (forward) {
            const std::int64_t from = cursor + 1;
            if (from >= 0 && from < size) {
                hit = code < 0 ? MarkScan::FindNonZero(d.Marks, from, size)
                               : MarkScan::FindByte(d.Marks, from, size,
                                                    static_cast<std::uint8_t>(code));
            }
        } else {
            const std::int64_t to = cursor; // the walk starts at cursor - 1
            if (to - 1 >= 0 && to - 1 < size) {
                hit = code < 0 ? MarkScan::FindLastNonZero(d.Marks, 0, to)
                               : MarkScan::FindLastByte(d.Marks, 0, to,
                                                        static_cast<std::uint8_t>(code));
            }
        }
    }
    GoToOrBeep(hit);
    S.Host.RefreshCommandState();
}

void TMarkCommands::DoGotoNextMark() {
    Walk(-1, true);
}
void TMarkCommands::DoGotoPreviousMark() {
    Walk(-1, false);
}
void TMarkCommands::GotoNextMarkOfColor(std::uint8_t code) {
    Walk(code, true);
}
void TMarkCommands::GotoPreviousMarkOfColor(std::uint8_t code) {
    Walk(code, false);
}

void TMarkCommands::MarkGotoNextIdenticalMainMenuItemClick() {
    const std::int32_t i = S.Geo.CursorByteIndex();
    if (i < S.Doc.Size && S.Doc.Marks != nullptr) {
        GotoNextMarkOfColor(S.Doc.Marks[i]);
    }
}

void TMarkCommands::MarkGotoPreviousIdenticalMainMenuItemClick() {
    const std::int32_t i = S.Geo.CursorByteIndex();
    if (i < S.Doc.Size && S.Doc.Marks != nullptr) {
        GotoPreviousMarkOfColor(S.Doc.Marks[i]);
    }
}

void TMarkCommands::GotoNextIdenticalByteMainMenuItemClick() {
    const TByteDocument& d = S.Doc;
    const std::int32_t i = S.Geo.CursorByteIndex();
    std::int64_t hit = -1;
    if (d.Data != nullptr && i >= 0 && i < d.Size) {
        hit = MarkScan::FindByte(d.Data, i + 1, d.Size, d.Data[i]);
    }
    GoToOrBeep(hit);
}

void TMarkCommands::GotoPreviousIdenticalByteMainMenuItemClick() {
    const TByteDocument& d = S.Doc;
    const std::int32_t i = S.Geo.CursorByteIndex();
    std::int64_t hit = -1;
    if (d.Data != nullptr && i >= 0 && i < d.Size) {
        hit = MarkScan::FindLastByte(d.Data, 0, i, d.Data[i]);
    }
    GoToOrBeep(hit);
}
