#pragma once

#include "core/action_history.h"

#include <cstdint>
#include <vector>

class TEditorState;

// Records the mark changes of one batch operation (unmark all, reading a marks file, compare,
// find and mark) as one undo step. The history keeps at most its newest 512 actions, so a batch
// of millions of changes would make millions of actions only to trim them away: this writes
// the marks directly, counts the changes and keeps just the newest ones, and Commit leaves the
// history exactly as recording a TMarkAction (show off) per changed byte would.
//
// Marking may need memory for the marks of a part of the document that had none. When it cannot
// be had, the call that needed it changes nothing and the batch stops: it changes nothing more,
// Set and Assign answer false and Failed() says so. Commit records what was applied before, and
// the caller tells the user.
class TMarkBatch {
public:
    TMarkBatch(TEditorState& state, std::uint8_t kind, std::int32_t group, bool inCharArea = false);
    TMarkBatch(const TMarkBatch&) = delete;
    TMarkBatch& operator=(const TMarkBatch&) = delete;

    // Position p gets code; a position that has it already records nothing.
    bool Set(std::int32_t p, std::uint8_t code);
    // Every marked position of [from, to), in ascending order, gets code 0. Needs no memory.
    void Clear(std::int32_t from, std::int32_t to);
    // Positions from .. from + n - 1, in ascending order, get codes[0 .. n - 1]: all of them, or
    // (memory refused) none.
    bool Assign(std::int32_t from, const std::uint8_t* codes, std::int32_t n);

    // The number of actions recorded so far.
    std::int64_t Count() const { return Total; }
    bool Failed() const { return IsFailed; }
    // Hands the recorded actions to the history (nothing when no mark changed). Once only.
    void Commit();

private:
    struct TChange {
        std::int32_t Position;
        std::uint8_t Prev;
        std::uint8_t Code;
    };

    // A span of an Assign whose marks change: as the first walk saw it, then its marks for
    // writing, or the number of marks it loses when all its codes are 0.
    struct TPart {
        std::int64_t Position;
        std::int64_t Length;
        const std::uint8_t* Marks;
        std::uint8_t* Writable;
        std::int64_t Unmarked;
    };

    // Assign's work: throws std::bad_alloc having changed nothing.
    void Apply(std::int32_t from, const std::uint8_t* codes, std::int32_t n);

    TEditorState& State;
    std::uint8_t Kind;
    std::int32_t Group;
    bool InCharArea;
    bool IsFailed = false;
    std::int64_t Total = 0;
    TNewestOfBatch<TChange> Newest;
    std::vector<TPart> Parts;
};
