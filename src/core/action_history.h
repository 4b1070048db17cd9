#pragma once

#include "core/action.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TEditorState;

// The one history of recorded actions. Consecutive actions with the same group are one user
// operation and are undone and redone together.
class TActions {
public:
    static constexpr std::size_t MaxCount = 512;
    static constexpr std::size_t TrimCount = 256;

    explicit TActions(TEditorState& state) : State(state) {}
    TActions(const TActions&) = delete;
    TActions& operator=(const TActions&) = delete;

    // Index of the newest action that is done; -1 when nothing can be undone.
    std::int32_t UndoIndex = -1;

    // Records the action and performs it. show: a single interactive change whose cursor and
    // view follow at once; batches pass false and call UpdateView at the end. Answers false when
    // the action ran out of memory; the history is then empty.
    bool AddAction(std::unique_ptr<TAction> action, bool show);
    void UpdateView();

    // A batch of total actions of one operation, recorded as total calls of AddAction (show off)
    // would leave the history, without making the actions the bound trims away at once: newest
    // holds the last BatchSurvivors(total) of them, oldest first, already done. Nothing happens
    // for an empty batch (the redo branch stays, as no AddAction ran).
    void AddDoneBatch(std::int64_t total, std::vector<std::unique_ptr<TAction>> newest);
    // How many of a batch of total actions the history keeps, counted from the newest.
    std::int64_t BatchSurvivors(std::int64_t total) const;
    void Undo();
    void Redo();
    void Forget();

    bool CanUndo() const { return UndoIndex >= 0; }
    bool CanRedo() const { return UndoIndex < Count() - 1; }
    std::int32_t Count() const { return static_cast<std::int32_t>(List.size()); }
    const TAction& At(std::int32_t index) const { return *List[static_cast<std::size_t>(index)]; }

    std::string ActionName(std::int32_t index) const;
    std::string UndoName() const;
    std::string RedoName() const;

private:
    // "(" [n " * "] name ")" for a step of n actions named after the action at index.
    std::string StepName(std::int32_t n, std::int32_t index) const;
    // Takes the next undo (or redo) step in one pass when it is a run of replacements; false
    // when it is not, and the step is then taken action by action.
    bool TakeReplaceStep(bool undo);
    // Cursor, relayout and repaint after the last action a of an undo or redo step.
    void FinishStep(TAction& a, bool undo);

    TEditorState& State;
    std::vector<std::unique_ptr<TAction>> List;
};

// The newest entries of a batch, as many as the history can ever keep of it: a batch that
// writes the document directly remembers what its newest actions need, and only those become
// actions when it is handed to the history.
template <class T> class TNewestOfBatch {
public:
    void Clear() { Head = Held = 0; }
    void Push(const T& entry) {
        Ring[(Head + Held) % Ring.size()] = entry;
        if (Held < Ring.size()) {
            ++Held;
        } else {
            Head = (Head + 1) % Ring.size();
        }
    }
    std::size_t Size() const { return Held; }
    // Oldest first.
    const T& At(std::size_t k) const { return Ring[(Head + k) % Ring.size()]; }
    const T& Back() const { return At(Held - 1); }

private:
    std::array<T, TActions::MaxCount> Ring{};
    std::size_t Head = 0;
    std::size_t Held = 0;
};
