#pragma once

#include "core/action.h"
#include "core/byte_document.h"

#include <cstdint>
#include <memory>
#include <vector>

// Inserts Length1 bytes at Position, filled with the pattern in Buffer1 repeated from its start.
class TInsertBytesAction : public TAction {
public:
    TInsertBytesAction(std::uint8_t kind, std::int32_t group, std::int32_t position,
                       bool inCharArea, std::int32_t count, const std::uint8_t* pattern,
                       std::int32_t patternLength);
    bool DoAction(TEditorState& s) override;
    bool UndoAction(TEditorState& s) override;
};

// Removes a run; Buffer1 and Buffer2 keep the removed bytes and their marks. A run reaching past
// the end is cut at the end. When the copies cannot be made the action is void (Length1 0).
class TDeleteBytesAction : public TAction {
public:
    TDeleteBytesAction(TEditorState& s, std::uint8_t kind, std::int32_t group,
                       std::int32_t position, std::int32_t count, bool inCharArea);
    bool DoAction(TEditorState& s) override;
    bool UndoAction(TEditorState& s) override;
};

// Replaces the Length1 bytes at Position (kept in Buffer1) by the Length2 bytes of Buffer2.
class TReplaceAction : public TAction {
public:
    TReplaceAction(TEditorState& s, std::uint8_t kind, std::int32_t group, std::int32_t position,
                   bool inCharArea, std::int32_t searchLength,
                   const std::vector<std::uint8_t>& replacement);
    bool DoAction(TEditorState& s) override;
    bool UndoAction(TEditorState& s) override;

    // A replacement its run is about to make (done, at position): Buffer1 takes the length
    // bytes at source in d, Buffer2 the replacement. Throws std::bad_alloc when the copies
    // cannot be had.
    static std::unique_ptr<TReplaceAction> MakeDone(const TByteDocument& d, std::int32_t group,
                                                    std::int32_t position, bool inCharArea,
                                                    std::int64_t source, std::int32_t length,
                                                    const std::vector<std::uint8_t>& replacement);

private:
    TReplaceAction(std::uint8_t kind, std::int32_t group) : TAction(kind, group) {}
    // Puts `with` (withLength bytes) where a run of runLength bytes stands at Position.
    void Exchange(TEditorState& s, std::int32_t runLength, const std::vector<std::uint8_t>& with,
                  std::int32_t withLength);
};

// One undo or redo step of replacements in a single pass over the document. The replacements of
// one run follow one another (each after the previous one's result, or each before the previous
// one's run), and then the whole step is one exchange of runs, however many there are.
namespace ReplaceSteps {
enum class TOutcome {
    NotInOrder, // not a step this can take: the history takes its actions one by one
    Done,
    Failed, // the memory could not be had: the document is unchanged and the user was told
};
// The step's actions newest first (undo) or oldest first (redo).
TOutcome Undo(TEditorState& s, const std::vector<TAction*>& newestFirst);
TOutcome Redo(TEditorState& s, const std::vector<TAction*>& oldestFirst);
} // namespace ReplaceSteps
