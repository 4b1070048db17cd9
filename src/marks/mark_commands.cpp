/*
 * Carries out the Mark menu's commands on the shared editor state S: the document's bytes and
 * marks, the cursor geometry, the undo history and the host window. Marking one byte adds a single
 * TMarkAction to the history. Unmark all runs a TMarkBatch over the document a percent at a time
 * and commits it as one undo step. The goto commands share one pattern: FirstHit or LastHit walks
 * the document's spans from the cursor's neighbour, a per-span finder answers an index within the
 * span, and GoToOrBeep moves the cursor there or beeps.
 */
#include "marks/mark_commands.h"

#include "core/editor_state.h"
#include "marks/mark_batch.h"
#include "marks/mark_scan.h"
#include "marks/progress_steps.h"
#include "platform/host.h"

#include <memory>

namespace {

// The first (last) index of a span whose mark is code (-1: any mark), -1 when none. A span
// without marks is passed over at once, and every position of it is unmarked.
std::int64_t FindMark(const TSpan& s, int code) {
    if (s.Marks == nullptr) {
        return code == 0 ? 0 : -1;
    }
    // Code -1 looks for any non-zero mark; any other code, 0 included, looks for that exact mark
    // value.
    return code < 0 ? MarkScan::FindNonZero(s.Marks, 0, s.Length)
                    : MarkScan::FindByte(s.Marks, 0, s.Length, static_cast<std::uint8_t>(code));
}

std::int64_t FindLastMark(const TSpan& s, int code) {
    // Backward counterpart: a span without marks answers its last index when code 0 is sought,
    // since a backward walk enters it from its end.
    if (s.Marks == nullptr) {
        return code == 0 ? s.Length - 1 : -1;
    }
    return code < 0 ? MarkScan::FindLastNonZero(s.Marks, 0, s.Length)
                    : MarkScan::FindLastByte(s.Marks, 0, s.Length, static_cast<std::uint8_t>(code));
}

// The document position of the first hit find(span) answers over the spans of [from, to),
// walked forward (LastHit: backward, find answering the last index); -1 when none.
template <class Find>
std::int64_t FirstHit(const TByteDocument& d, std::int64_t from, std::int64_t to, Find&& find) {
    // The callback answers i < 0, so the walk goes on through spans without a hit and ends at the
    // first span that has one; a span at 4096 with a hit at index 7 gives 4103.
    std::int64_t hit = -1;
    d.Forward(from, to, [&](const TSpan& s) {
        const std::int64_t i = find(s);
        if (i >= 0) {
            hit = s.Position + i;
        }
        return i < 0;
    });
    return hit;
}

template <class Find>
std::int64_t LastHit(const TByteDocument& d, std::int64_t from, std::int64_t to, Find&& find) {
    std::int64_t hit = -1;
    // The spans come from the end of the range, so the first one with a hit, where the walk stops,
    // holds the hit nearest to `to`.
    d.Backward(from, to, [&](const TSpan& s) {
        const std::int64_t i = find(s);
        if (i >= 0) {
            hit = s.Position + i;
        }
        return i < 0;
    });
    return hit;
}

} // namespace

bool TMarkCommands::InChars() const {
    // Keeps a moved cursor, or a recorded action, in the same area (characters or hex) as the
    // cursor is now.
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
    // Nothing is recorded when the byte has the code already, so repeating a colour adds no undo
    // step; code 0 is recorded as an unmark.
    if (i >= 0 && i < S.Doc.Size() && S.Doc.MarkAt(i) != code) {
        S.Actions.AddAction(std::make_unique<TMarkAction>(code == 0 ? akUnmark : akMark,
                                                          S.NextGroup(), i, InChars(), code),
                            true);
    }
    S.Host.RefreshCommandState();
}

void TMarkCommands::DoUnmarkAll() {
    TByteDocument& d = S.Doc;
    if (d.HasData()) {
        const std::int64_t size = d.Size();
        TMarkBatch batch(S, akUnmark, S.NextGroup());
        TProgressSteps progress(S.Host, size, 0);
        // Percent by percent: the panel shows each new value as the walk reaches it.
        for (std::int64_t from = 0; from < size;) {
            progress.Pass(from);
            const std::int64_t to = std::min(size, progress.Threshold());
            batch.Clear(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
            from = to;
        }
        // Committing once makes the whole unmark a single undo step, however many marks it
        // cleared.
        batch.Commit();
        S.Actions.UpdateView();
    }
    // The view is repainted and the command state refreshed even when the document has no data.
    S.Host.InvalidateView();
    S.Host.PaintPendingUpdates();
    S.Host.RefreshCommandState();
}

void TMarkCommands::Walk(int code, bool forward) {
    const TByteDocument& d = S.Doc;
    const std::int64_t cursor = S.Geo.CursorByteIndex();
    const std::int64_t size = d.Size();
    const auto find = [code](const TSpan& s) { return FindMark(s, code); };
    const auto findLast = [code](const TSpan& s) { return FindLastMark(s, code); };
    std::int64_t hit = -1;
    if (forward) {
        // Example: cursor 9 in a 10-byte document gives from 10, which is not below size, so no
        // walk runs and the command beeps.
        const std::int64_t from = cursor + 1;
        if (from >= 0 && from < size) {
            hit = FirstHit(d, from, size, find);
        }
    } else {
        const std::int64_t to = cursor; // the walk starts at cursor - 1
        // The walk covers [0, cursor); a cursor on byte 0 has nothing before it, so to - 1 is -1
        // and the command beeps.
        if (to - 1 >= 0 && to - 1 < size) {
            hit = LastHit(d, 0, to, findLast);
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
    if (i >= 0 && i < S.Doc.Size()) {
        // The cursor byte's own mark is the code sought; an unmarked cursor byte gives 0, which
        // walks to the next unmarked byte.
        GotoNextMarkOfColor(S.Doc.MarkAt(i));
    }
}

void TMarkCommands::MarkGotoPreviousIdenticalMainMenuItemClick() {
    const std::int32_t i = S.Geo.CursorByteIndex();
    if (i >= 0 && i < S.Doc.Size()) {
        GotoPreviousMarkOfColor(S.Doc.MarkAt(i));
    }
}

void TMarkCommands::GotoNextIdenticalByteMainMenuItemClick() {
    const TByteDocument& d = S.Doc;
    const std::int32_t i = S.Geo.CursorByteIndex();
    std::int64_t hit = -1;
    if (i >= 0 && i < d.Size()) {
        const std::uint8_t v = d.ByteAt(i);
        // Searches the data bytes, not the marks, for the cursor byte's value from the byte after
        // it to the end.
        hit = FirstHit(d, i + 1, d.Size(), [v](const TSpan& s) {
            return MarkScan::FindByte(s.Bytes, 0, s.Length, v);
        });
    }
    GoToOrBeep(hit);
}

void TMarkCommands::GotoPreviousIdenticalByteMainMenuItemClick() {
    const TByteDocument& d = S.Doc;
    const std::int32_t i = S.Geo.CursorByteIndex();
    std::int64_t hit = -1;
    if (i >= 0 && i < d.Size()) {
        const std::uint8_t v = d.ByteAt(i);
        // Walks [0, i) from its end, so the nearest earlier byte with the same value is the one
        // found.
        hit = LastHit(d, 0, i, [v](const TSpan& s) {
            return MarkScan::FindLastByte(s.Bytes, 0, s.Length, v);
        });
    }
    GoToOrBeep(hit);
}
