/*
 * Undoable byte edits for the editor's history: an insert of a repeated pattern, a delete that
 * keeps the removed bytes and their marks, and a replacement of one run by another, plus
 * ReplaceSteps, which undoes or redoes a chain of equal-length replacements in one exchange of
 * runs. Each action keeps its position, lengths and buffers in TAction fields. DoAction and
 * UndoAction check these against the current document size, set Applied on success and move the
 * change count by one. When memory fails, the action is voided and the user is shown a memory
 * message.
 */
#include "core/block_actions.h"

#include "core/editor_state.h"
#include "platform/host.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using namespace MemoryText;

// After a failed growth: the document is still the one from before, the blocks are fitted back
// to it, the window catches up and the action is void from now on.
void Recover(TEditorState& s, TAction& a, bool paint) {
    s.Host.RequestRelayout();
    if (paint) {
        s.Host.PaintPendingUpdates();
    }
    // With Length1 at 0, every later DoAction and UndoAction of any of these actions returns true
    // without touching the document, so a redo never retries the failed growth.
    a.Length1 = 0;
    a.Applied = false;
}

// Copies n document bytes (or their marks) from p into a buffer, asking the allocation hook
// first.
void CopyOut(const TByteDocument& d, std::int64_t p, std::int32_t n, std::vector<std::uint8_t>& to,
             bool marks) {
    // The hook is asked before the resize, so a refusal throws std::bad_alloc while the buffer is
    // still untouched.
    d.CheckAllocation(static_cast<std::size_t>(n));
    to.resize(static_cast<std::size_t>(n));
    // Only one destination is passed, so a call fills either the bytes or the codes; chunks
    // without marks give zero codes.
    d.CopyOut(p, n, marks ? nullptr : to.data(), marks ? to.data() : nullptr);
}

} // namespace

// --- TInsertBytesAction ---

TInsertBytesAction::TInsertBytesAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                                       bool inCharArea, std::int32_t count,
                                       const std::uint8_t* pattern, std::int32_t patternLength)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
    // Negative counts and pattern lengths become 0, which DoAction treats as a void action.
    Length1 = std::max(count, 0);
    Length2 = std::max(patternLength, 0);
    Buffer1.assign(pattern, pattern + Length2);
}

bool TInsertBytesAction::DoAction(TEditorState& s) {
    Applied = false;
    const std::int32_t p = Position;
    const std::int32_t k = Length1;
    const std::int32_t m = Length2;
    // Position may equal the size, which appends: size 10 and Position 10 inserts after the last
    // byte.
    if (k <= 0 || m <= 0 || p < 0 || p > s.Doc.Size()) {
        return true;
    }
    try {
        // InsertRepeated removes the part it already inserted before rethrowing, so the catch only
        // has to void the action.
        s.Doc.InsertRepeated(p, Buffer1.data(), m, k);
    } catch (const std::bad_alloc&) {
        Recover(s, *this, true);
        ShowMemoryError(s, FailedDe, FailedEn);
        return false;
    }
    s.Doc.CountChanges(1);
    Applied = true;
    return true;
}

bool TInsertBytesAction::UndoAction(TEditorState& s) {
    // Applied is false after a void or failed DoAction, so then nothing is removed.
    if (!Applied || Length1 <= 0 || s.Doc.Size() <= 0) {
        return true;
    }
    s.Doc.Remove(Position, Length1);
    s.Doc.CountChanges(-1);
    return true;
}

// --- TDeleteBytesAction ---

TDeleteBytesAction::TDeleteBytesAction(TEditorState& s, std::uint8_t kind, std::int32_t group,
                                       std::int32_t position, std::int32_t count, bool inCharArea)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
    const TByteDocument& d = s.Doc;
    // Position must name an existing byte; unlike an insert, a Position equal to the size is
    // refused.
    if (position < 0 || position >= d.Size() || count <= 0) {
        return; // nothing there to delete: a void action
    }
    // Example: size 10, position 7 and count 5 give Length1 3, the bytes 7 to 9.
    Length1 = static_cast<std::int32_t>(std::min<std::int64_t>(count, d.Size() - position));
    try {
        // Both copies are taken before anything is removed, so UndoAction can put the codes back
        // together with the bytes.
        CopyOut(d, position, Length1, Buffer1, false);
        CopyOut(d, position, Length1, Buffer2, true);
    } catch (const std::bad_alloc&) {
        Buffer1 = {};
        Buffer2 = {};
        Recover(s, *this, true);
        ShowMemoryError(s, FailedDe, FailedEn);
    }
}

bool TDeleteBytesAction::DoAction(TEditorState& s) {
    Applied = false;
    const std::int32_t p = Position;
    // The run is checked against the size at the time of doing, so a redo on a document that has
    // become too short skips the removal and leaves Applied false.
    if (Length1 > 0 && p >= 0 && p < s.Doc.Size() && Length1 <= s.Doc.Size() - p) {
        s.Doc.Remove(p, Length1);
        s.Doc.CountChanges(1);
        Applied = true;
    }
    return true;
}

bool TDeleteBytesAction::UndoAction(TEditorState& s) {
    if (!Applied || Length1 <= 0) {
        return true;
    }
    try {
        s.Doc.Insert(Position, Buffer1.data(), Buffer2.data(), Length1);
    } catch (const std::bad_alloc&) {
        Recover(s, *this, true);
        ShowMemoryError(s, UndoDeleteFailedDe, UndoDeleteFailedEn);
        return false;
    }
    s.Doc.CountChanges(-1);
    return true;
}

// --- TReplaceAction ---

TReplaceAction::TReplaceAction(TEditorState& s, std::uint8_t kind, std::int32_t group,
                               std::int32_t position, bool inCharArea, std::int32_t searchLength,
                               const std::vector<std::uint8_t>& replacement)
    : TAction(kind, group) {
    Position = position;
    WasInCharArea = inCharArea;
    const TByteDocument& d = s.Doc;
    // A replacement of length 0 is allowed; it turns the action into a plain removal of the run.
    if (searchLength <= 0 || position < 0 || position >= d.Size() ||
        searchLength > d.Size() - position) {
        return; // no run there to replace: a void action
    }
    Length1 = searchLength;
    Length2 = static_cast<std::int32_t>(replacement.size());
    try {
        CopyOut(d, position, Length1, Buffer1, false);
        d.CheckAllocation(replacement.size());
        Buffer2 = replacement;
    } catch (const std::bad_alloc&) {
        Buffer1 = {};
        Buffer2 = {};
        Length2 = 0;
        Recover(s, *this, false);
        ShowMemoryError(s, ReplaceFailedDe, ReplaceFailedEn);
    }
}

void TReplaceAction::Exchange(TEditorState& s, std::int32_t runLength,
                              const std::vector<std::uint8_t>& with, std::int32_t withLength) {
    // Gained positions start unmarked; the common part keeps its marks.
    const std::int32_t p = Position;
    const std::int32_t common = std::min(runLength, withLength);
    // The length change comes first and the overwrite last, so an insert that throws leaves every
    // byte of the run as it was. Example: replacing 3 bytes by 5 inserts with[3..4] at p+3, then
    // overwrites p..p+2; replacing 5 by 2 removes p+2..p+4, then overwrites p..p+1.
    if (runLength < withLength) {
        s.Doc.Insert(p + runLength, with.data() + runLength, nullptr, withLength - runLength);
    } else if (withLength < runLength) {
        s.Doc.Remove(p + withLength, runLength - withLength);
    }
    if (common > 0) {
        s.Doc.Overwrite(p, with.data(), common);
    }
}

bool TReplaceAction::DoAction(TEditorState& s) {
    Applied = false;
    if (Length1 == 0) {
        return true;
    }
    if (Position < 0 || Position > s.Doc.Size() || Length1 > s.Doc.Size() - Position) {
        return true;
    }
    try {
        Exchange(s, Length1, Buffer2, Length2);
    } catch (const std::bad_alloc&) {
        Recover(s, *this, false);
        ShowMemoryError(s, ReplaceFailedDe, ReplaceFailedEn);
        return false;
    }
    s.Doc.CountChanges(1);
    Applied = true;
    return true;
}

bool TReplaceAction::UndoAction(TEditorState& s) {
    if (!Applied || Length1 == 0) {
        return true;
    }
    try {
        // The roles are swapped: the Length2 bytes now in place give way to the Length1 old bytes
        // of Buffer1. Old positions past the common part come back unmarked.
        Exchange(s, Length2, Buffer1, Length1);
    } catch (const std::bad_alloc&) {
        Recover(s, *this, false);
        ShowMemoryError(s, ReplaceFailedDe, ReplaceFailedEn);
        return false;
    }
    s.Doc.CountChanges(-1);
    return true;
}

std::unique_ptr<TReplaceAction>
TReplaceAction::MakeDone(const TByteDocument& d, std::int32_t group, std::int32_t position,
                         bool inCharArea, std::int64_t source, std::int32_t length,
                         const std::vector<std::uint8_t>& replacement) {
    // The private constructor skips the range checks and copies that the public one makes.
    std::unique_ptr<TReplaceAction> a(new TReplaceAction(akReplace, group));
    a->Position = position;
    a->WasInCharArea = inCharArea;
    a->Length1 = length;
    a->Length2 = static_cast<std::int32_t>(replacement.size());
    // source is where the old bytes lie in d now, which may differ from position. If this throws,
    // the unique_ptr frees the action.
    CopyOut(d, source, length, a->Buffer1, false);
    d.CheckAllocation(replacement.size());
    a->Buffer2 = replacement;
    a->Applied = true;
    return a;
}

// --- ReplaceSteps ---

namespace {

// One exchange of a step, at its position in the document as it stood before the step.
struct TStepRun {
    std::int64_t Position;
    const std::vector<std::uint8_t>* Bytes;
};

// The replacements of sequence, in the order they are made, as ascending runs of the document
// before the first of them; false when they are no such chain of one run.
bool ChainRuns(const std::vector<TAction*>& sequence, bool undo, std::int64_t size,
               std::vector<TStepRun>& runs, std::int32_t& outLength, std::int32_t& inLength) {
    const TAction& first = *sequence.front();
    // On undo the roles swap: the Length2 replacement bytes go out and the Length1 old bytes come
    // back in.
    outLength = undo ? first.Length2 : first.Length1;
    inLength = undo ? first.Length1 : first.Length2;
    for (const TAction* a : sequence) {
        // A single voided, unapplied or differently sized action sends the whole step the
        // one-by-one way.
        if (a->Kind != akReplace || dynamic_cast<const TReplaceAction*>(a) == nullptr ||
            a->Length1 <= 0 || a->Length1 != first.Length1 || a->Length2 != first.Length2 ||
            (undo && !a->Applied)) {
            return false;
        }
    }
    const std::int64_t delta = static_cast<std::int64_t>(inLength) - outLength;
    const auto n = static_cast<std::int64_t>(sequence.size());
    const auto bytes = [&](const TAction* a) { return undo ? &a->Buffer1 : &a->Buffer2; };
    bool forward = true;
    bool backward = true;
    for (std::int64_t k = 1; k < n; ++k) {
        const std::int64_t p = sequence[static_cast<std::size_t>(k)]->Position;
        const std::int64_t previous = sequence[static_cast<std::size_t>(k - 1)]->Position;
        // In the forward case each run starts at or after the end of the previous one's result, so
        // its recorded position includes the growth of all earlier runs. In the backward case each
        // run ends before the previous one starts, so the earlier runs never moved it.
        forward = forward && p >= previous + inLength;
        backward = backward && p + outLength <= previous;
    }
    runs.clear();
    if (forward) {
        for (std::int64_t k = 0; k < n; ++k) {
            const TAction* a = sequence[static_cast<std::size_t>(k)];
            // Example: outLength 3 and inLength 5 (delta 2) turn positions 0, 10 and 20 into runs
            // at 0, 8 and 16 of the document before the step.
            runs.push_back({a->Position - k * delta, bytes(a)});
        }
    } else if (backward) {
        // The backward order is reversed so that the runs ascend.
        for (std::int64_t k = n; k-- > 0;) {
            const TAction* a = sequence[static_cast<std::size_t>(k)];
            runs.push_back({a->Position, bytes(a)});
        }
    } else {
        return false;
    }
    // The runs ascend without overlap, so checking the two ends covers all of them.
    return runs.front().Position >= 0 && runs.back().Position + outLength <= size;
}

ReplaceSteps::TOutcome TakeStep(TEditorState& s, const std::vector<TAction*>& sequence, bool undo) {
    using ReplaceSteps::TOutcome;
    if (sequence.size() < 2) {
        return TOutcome::NotInOrder; // a single replacement goes the ordinary way
    }
    std::vector<TStepRun> runs;
    std::int32_t outLength = 0;
    std::int32_t inLength = 0;
    if (!ChainRuns(sequence, undo, s.Doc.Size(), runs, outLength, inLength)) {
        return TOutcome::NotInOrder;
    }
    const auto n = static_cast<std::int64_t>(runs.size());
    if (s.Doc.Size() + n * (inLength - outLength) > TByteDocument::MaxSize) {
        return TOutcome::NotInOrder; // one by one, the replacement that does not fit fails
    }
    try {
        // The first callback hands the exchange each run's index and its position before the step.
        // The second returns that run's new bytes by index, all of the same length inLength.
        s.Doc.ExchangeRuns(
            [&](const auto& f) {
                for (std::size_t i = 0; i < runs.size(); ++i) {
                    f(static_cast<std::int64_t>(i), runs[i].Position);
                }
            },
            n, outLength, inLength,
            [&](std::int64_t i) { return runs[static_cast<std::size_t>(i)].Bytes->data(); });
    } catch (const std::bad_alloc&) {
        // Unlike the single actions, nothing is voided here: the lengths and Applied of every
        // action stay as they were.
        s.Host.RequestRelayout();
        ShowMemoryError(s, ReplaceFailedDe, ReplaceFailedEn);
        return TOutcome::Failed;
    }
    s.Doc.CountChanges(static_cast<std::int32_t>(undo ? -n : n));
    if (!undo) {
        // Only a redo sets Applied, because ChainRuns accepts an undo only when every action in it
        // is already applied.
        for (TAction* a : sequence) {
            a->Applied = true;
        }
    }
    return TOutcome::Done;
}

} // namespace

ReplaceSteps::TOutcome ReplaceSteps::Undo(TEditorState& s,
                                          const std::vector<TAction*>& newestFirst) {
    return TakeStep(s, newestFirst, true);
}

ReplaceSteps::TOutcome ReplaceSteps::Redo(TEditorState& s,
                                          const std::vector<TAction*>& oldestFirst) {
    return TakeStep(s, oldestFirst, false);
}
