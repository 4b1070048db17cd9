/*
 * Searches for the form's pattern from a start byte, one hit at a time, on a fresh copy of the
 * document each time. It can ask at each hit, and it records every replacement, or every byte
 * whose mark changes, as its own action in one history group. Before the first unprompted
 * replacement it counts the hits still ahead and may warn with a time estimate. Step then undoes
 * or redoes every adjacent action of that group, one by one, and places the cursor from the last
 * of them.
 */
#pragma once

// The replace and find-and-mark run done the plain way, hit by hit: every hit is searched in the
// document as it stands and recorded as its own action through the history, and undo and redo
// take the actions one at a time. The one-pass run of the commands must leave everything
// exactly as this does.

#include "core/block_actions.h"
#include "core/editor_state.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "search/find_form_data.h"
#include "search/find_pattern.h"
#include "search/run_figures.h"

#include <memory>
#include <string>
#include <vector>

namespace ReplaceReference {

inline void Run(TEditorState& s, const TFindFormData& form, TClock& clock, bool replace,
                bool allMode) {
    const std::vector<std::uint8_t> pattern = form.FindData.Bytes;
    const std::vector<std::uint8_t> replacement = form.ReplaceData.Bytes;
    const auto L = static_cast<std::int64_t>(pattern.size());
    const auto R = static_cast<std::int64_t>(replacement.size());
    // Every action of the run shares this group, which is what lets Step take them back together.
    const std::int32_t group = s.NextGroup();
    bool all = allMode;
    bool prompting = form.ConfirmCB;
    const bool backward = form.DirectionUpRB;
    const bool area = s.Geo.InCharArea(s.Geo.CursorColumn);
    std::int64_t start = 0;
    if (form.BeginCursorRB) {
        start = s.Geo.CursorByteIndex();
    } else {
        // Without a cursor start, a backward search begins at the last byte and a forward one at
        // byte 0.
        start = backward ? s.Doc.Size() - 1 : 0;
    }
    const std::int64_t start0 = start;
    // Each search on a flat copy of the document as it stands.
    const auto find = [&](std::int64_t from) {
        const std::vector<std::uint8_t> bytes = s.Doc.BytesOf(0, s.Doc.Size());
        return FindPattern(bytes.data(), static_cast<std::int64_t>(bytes.size()), pattern.data(), L,
                           from, backward, !form.CaseCB);
    };
    const auto areaNow = [&] { return s.Geo.InCharArea(s.Geo.CursorColumn); };
    std::int64_t hits = 0;
    std::int64_t last = -1;
    std::int64_t shown = 0;
    bool asked = false;
    bool counted = false;
    std::int64_t ahead = 0;
    std::int64_t countedAt = 0;
    std::int64_t countedTick = 0;
    bool recorded = false;
    bool end = false;
    // Shows the percentage of the way from start0 toward the document end in the search direction,
    // and only when it changes. For example, forward from 0 in a 201-byte document gives e = 200,
    // and hit 50 shows "25%". It returns early when e equals start0 so that it never divides by
    // zero.
    const auto progress = [&](std::int64_t hit) {
        const std::int64_t e = backward ? 0 : s.Doc.Size() - 1;
        if (e == start0) {
            return;
        }
        const std::int64_t p = RoundHalfEven(100 * (backward ? start0 - hit : hit - start0),
                                             backward ? start0 - e : e - start0);
        if (p != shown) {
            s.Host.ShowProgress(std::to_string(p) + "%");
            shown = p;
        }
    };
    do {
        const std::int64_t hit = find(start);
        if (hit < 0) {
            break;
        }
        ++hits;
        last = hit;
        bool doIt = true;
        if (prompting) {
            // The cursor moves to the hit before the question is asked. The dialog goes to a sixth
            // of the screen height when the cursor line lies in the lower half, otherwise to four
            // sixths, so it stays off the hit. For example, with height 1024 and top 600, y is
            // 170.
            s.Geo.SetCursorToByte(static_cast<std::int32_t>(hit), areaNow(), true);
            const TScreenPlace screen = s.Host.ScreenPlace();
            const int top = screen.ViewTop + (s.Geo.CursorLine - s.Geo.TopLine) * s.Geo.LineHeight;
            const int y = top > screen.ScreenHeight / 2 ? screen.ScreenHeight / 6
                                                        : screen.ScreenHeight * 4 / 6;
            const std::string question = replace ? (s.Language == 7 ? "Ersetzen?" : "Replace?")
                                                 : (s.Language == 7 ? "Markieren?" : "Mark?");
            const int answer =
                s.Host.MessageDialogPos(question, TMsgDlgType::Confirmation, mbYesNoCancelAll, 0,
                                        screen.ScreenWidth / 6, y);
            // No skips only this hit. All stops asking and turns on all mode. Any other answer
            // skips the hit and ends the run.
            if (answer == mrNo) {
                doIt = false;
            } else if (answer == mrAll) {
                prompting = false;
                all = true;
            } else if (answer != mrYes) {
                doIt = false;
                end = true;
            }
        }
        // This is asked at most once, and only for unprompted replacing. The hits ahead are
        // counted once from the current start, stepping L past each one, and countedAt and
        // countedTick fix the base that EstimateMinutes measures from.
        if (replace && doIt && !prompting && !asked) {
            if (!counted) {
                for (std::int64_t t = start, d = find(t); d >= 0; d = find(t)) {
                    ++ahead;
                    t = backward ? d - L : d + L;
                }
                countedAt = hits;
                countedTick = clock.TickCount();
                counted = true;
            }
            const std::int64_t minutes =
                EstimateMinutes(hits - countedAt, ahead, clock.TickCount() - countedTick);
            if (minutes > 1) {
                s.Host.RequestRelayout();
                s.Geo.SetCursorToByte(static_cast<std::int32_t>(hit), areaNow(), true);
                const std::string m = std::to_string(minutes);
                std::string text;
                // An estimate of exactly 60 gets the several-hours text instead of a number.
                if (minutes == 60) {
                    text = s.Language == 7
                               ? "Geschätzte Zeit für diese Operation: Mehrere Stunden. Fortfahren?"
                               : "Estimated time for this operation: Several hours. Continue?";
                } else {
                    text = s.Language == 7
                               ? "Geschätzte Zeit für diese Operation: " + m + " min. Fortfahren?"
                               : "Estimated time for this operation: " + m + " min. Continue?";
                }
                asked = true;
                if (s.Host.MessageDialog(text, TMsgDlgType::Warning, mbYesNoCancel, 0) != mrYes) {
                    doIt = false;
                    end = true;
                }
            }
        }
        if (doIt) {
            const auto p = static_cast<std::int32_t>(hit);
            if (replace) {
                // A replacement that would grow the document past MaxSize records nothing and ends
                // the run after the error message.
                if (s.Doc.Size() + R - L > TByteDocument::MaxSize) {
                    s.Host.MessageDialog(s.Language == 7
                                             ? "Vorgang fehlgeschlagen! Vermutlich nicht genug "
                                               "Speicher."
                                             : "Operation failed! Possible reason: Not enough "
                                               "memory.",
                                         TMsgDlgType::Error, mbOKOnly, 0);
                    end = true;
                } else {
                    recorded = true;
                    // AddAction receives whether prompting is still on. A failed add ends the run.
                    const bool ok = s.Actions.AddAction(
                        std::make_unique<TReplaceAction>(s, akReplace, group, p, area,
                                                         static_cast<std::int32_t>(L), replacement),
                        prompting);
                    if (!ok) {
                        end = true;
                    } else if (!prompting) {
                        progress(hit);
                    }
                }
            } else {
                // One action is recorded per byte whose mark differs from MarkCode. A hit that
                // already carries the mark throughout records nothing.
                for (std::int32_t i = p; i < p + L; ++i) {
                    if (s.Doc.MarkAt(i) != form.MarkCode) {
                        recorded = true;
                        s.Actions.AddAction(
                            std::make_unique<TMarkAction>(akMark, group, i, area, form.MarkCode),
                            prompting);
                        if (!prompting) {
                            progress(hit);
                        }
                    }
                }
            }
        }
        // Backward, the next search starts at hit - L. Forward, it starts past the inserted
        // replacement when one was made, so the new text is not searched again, and otherwise past
        // the pattern. For example, with hit 10, L 3 and R 5, the next start is 15 after a
        // replacement and 13 after a skip.
        start = backward ? hit - L : hit + (doIt && replace ? R : L);
    } while (!end && all);
    if (hits > 0) {
        if (replace) {
            s.Host.RequestRelayout();
        }
        // The cursor ends on the last hit found, even when that hit was skipped.
        s.Geo.SetCursorToByte(static_cast<std::int32_t>(last), areaNow(), true);
    } else {
        s.Host.Beep();
    }
    // While prompting is still on, the view is not updated here and the progress panel is not
    // cleared.
    if (!prompting) {
        if (recorded) {
            s.Actions.UpdateView();
        }
        s.Host.ShowProgress("");
    }
}

// Undo or redo of one step, action by action.
inline void Step(TEditorState& s, bool undo) {
    TActions& h = s.Actions;
    if (undo ? !h.CanUndo() : !h.CanRedo()) {
        return;
    }
    // The group taken back is that of the action under UndoIndex for undo, or the one after it for
    // redo.
    const std::int32_t g = h.At(undo ? h.UndoIndex : h.UndoIndex + 1).Group;
    bool ok = true;
    TAction* last = nullptr;
    // The loop stops at the first action of another group, at the end of the history, or at the
    // first failing action.
    while (ok && (undo ? h.CanUndo() : h.CanRedo()) &&
           h.At(undo ? h.UndoIndex : h.UndoIndex + 1).Group == g) {
        if (undo) {
            last = const_cast<TAction*>(&h.At(h.UndoIndex));
            ok = last->UndoAction(s);
            --h.UndoIndex;
        } else {
            ++h.UndoIndex;
            last = const_cast<TAction*>(&h.At(h.UndoIndex));
            ok = last->DoAction(s);
        }
    }
    // A failed undo or redo drops the whole history.
    if (!ok) {
        h.Forget();
        s.Host.RequestRelayout();
        return;
    }
    // The cursor and any size relayout follow only the last action processed.
    if (last->SizeChanged()) {
        s.Host.RequestRelayout();
    }
    undo ? last->SetUndoActionCursorPos(s) : last->SetDoActionCursorPos(s);
    s.Host.RequestRelayout();
}

} // namespace ReplaceReference
