#include "marks/mark_batch.h"

#include "core/editor_state.h"
#include "marks/mark_scan.h"

#include <memory>
#include <vector>

TMarkBatch::TMarkBatch(TEditorState& state, std::uint8_t kind, std::int32_t group, bool inCharArea)
    : State(state), Kind(kind), Group(group), InCharArea(inCharArea) {}

void TMarkBatch::Set(std::int32_t p, std::uint8_t code) {
    std::uint8_t& mark = State.Doc.Marks[p];
    if (mark != code) {
        Newest.Push({p, mark, code});
        mark = code;
        ++Total;
    }
}

void TMarkBatch::Clear(std::int32_t from, std::int32_t to) {
    std::uint8_t* m = State.Doc.Marks;
    const std::int64_t first = MarkScan::FindNonZero(m, from, to);
    if (first < 0) {
        return;
    }
    const std::int64_t last = MarkScan::FindLastNonZero(m, first, to);
    // Only the newest changes can survive in the history; take them from the end first.
    std::array<std::int64_t, TActions::MaxCount> newest;
    const std::size_t n =
        MarkScan::CollectLastNonZero(m, first, last + 1, newest.size(), newest.data());
    for (std::size_t k = n; k-- > 0;) {
        Newest.Push({static_cast<std::int32_t>(newest[k]), m[newest[k]], 0});
    }
    Total += MarkScan::ClearCounting(m, first, last + 1);
}

void TMarkBatch::Assign(std::int32_t from, const std::uint8_t* codes, std::int32_t n) {
    std::uint8_t* m = State.Doc.Marks + from;
    const std::int64_t first = MarkScan::FindDifference(m, codes, 0, n);
    if (first < 0) {
        return;
    }
    const std::int64_t last = MarkScan::FindLastDifference(m, codes, first, n);
    std::array<std::int64_t, TActions::MaxCount> newest;
    const std::size_t k =
        MarkScan::CollectLastDifferences(m, codes, first, last + 1, newest.size(), newest.data());
    for (std::size_t j = k; j-- > 0;) {
        Newest.Push({static_cast<std::int32_t>(from + newest[j]), m[newest[j]], codes[newest[j]]});
    }
    Total += MarkScan::CopyCountingDifferences(m, codes, first, last + 1);
}

void TMarkBatch::Commit() {
    TActions& history = State.Actions;
    const auto survivors = static_cast<std::size_t>(history.BatchSurvivors(Total));
    std::vector<std::unique_ptr<TAction>> newest;
    newest.reserve(survivors);
    for (std::size_t k = Newest.Size() - survivors; k < Newest.Size(); ++k) {
        const TChange& c = Newest.At(k);
        auto a = std::make_unique<TMarkAction>(Kind, Group, c.Position, InCharArea, c.Code);
        a->PrevValue = c.Prev; // done already: the marks were written directly
        newest.push_back(std::move(a));
    }
    history.AddDoneBatch(Total, std::move(newest));
    Total = 0;
    Newest.Clear();
}
