#include "marks/mark_batch.h"

#include "core/editor_state.h"
#include "marks/mark_scan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t MaxKept = TActions::MaxCount;

} // namespace

TMarkBatch::TMarkBatch(TEditorState& state, std::uint8_t kind, std::int32_t group, bool inCharArea)
    : State(state), Kind(kind), Group(group), InCharArea(inCharArea) {}

bool TMarkBatch::Set(std::int32_t p, std::uint8_t code) {
    if (IsFailed) {
        return false;
    }
    TByteDocument& d = State.Doc;
    const std::uint8_t prev = d.MarkAt(p);
    if (prev != code) {
        try {
            d.SetMark(p, code);
        } catch (const std::bad_alloc&) {
            IsFailed = true;
            return false;
        }
        Newest.Push({p, prev, code});
        ++Total;
    }
    return true;
}

void TMarkBatch::Clear(std::int32_t from, std::int32_t to) {
    if (IsFailed) {
        return;
    }
    TByteDocument& d = State.Doc;
    // Only the newest changes can survive in the history; take them from the end first. Spans
    // without marks have nothing to clear.
    std::array<TChange, MaxKept> newest;
    std::size_t kept = 0;
    d.Backward(from, to, [&](const TSpan& s) {
        if (s.Marks == nullptr) {
            return true;
        }
        std::array<std::int64_t, MaxKept> at;
        const std::size_t n =
            MarkScan::CollectLastNonZero(s.Marks, 0, s.Length, MaxKept - kept, at.data());
        for (std::size_t k = 0; k < n; ++k) {
            newest[kept++] = {static_cast<std::int32_t>(s.Position + at[k]), s.Marks[at[k]], 0};
        }
        return kept < MaxKept;
    });
    if (kept == 0) {
        return;
    }
    const std::int64_t end = newest[0].Position + std::int64_t{1};
    std::int64_t first = -1;
    std::int64_t count = 0;
    d.Forward(from, end, [&](const TSpan& s) {
        if (s.Marks != nullptr) {
            const std::int64_t n = MarkScan::CountNonZero(s.Marks, 0, s.Length);
            if (n > 0 && first < 0) {
                first = s.Position + MarkScan::FindNonZero(s.Marks, 0, s.Length);
            }
            count += n;
        }
        return true;
    });
    for (std::size_t k = kept; k-- > 0;) {
        Newest.Push(newest[k]);
    }
    // Unmarking needs no memory; a chunk left without marks may give its marks back.
    d.FillMarks(first, end - first, 0);
    Total += count;
}

bool TMarkBatch::Assign(std::int32_t from, const std::uint8_t* codes, std::int32_t n) {
    if (IsFailed) {
        return false;
    }
    TByteDocument& d = State.Doc;
    const std::int64_t end = std::int64_t{from} + n;
    const auto codesAt = [&](std::int64_t p) { return codes + (p - from); };
    // A span without marks differs where a code is not 0.
    const auto findFirst = [&](const TSpan& s) {
        const std::uint8_t* c = codesAt(s.Position);
        return s.Marks != nullptr ? MarkScan::FindDifference(s.Marks, c, 0, s.Length)
                                  : MarkScan::FindNonZero(c, 0, s.Length);
    };
    std::int64_t first = -1;
    d.Forward(from, end, [&](const TSpan& s) {
        const std::int64_t i = findFirst(s);
        if (i >= 0) {
            first = s.Position + i;
            return false;
        }
        return true;
    });
    if (first < 0) {
        return true;
    }
    // The newest changes, from the end.
    std::array<TChange, MaxKept> newest;
    std::size_t kept = 0;
    d.Backward(first, end, [&](const TSpan& s) {
        const std::uint8_t* c = codesAt(s.Position);
        std::array<std::int64_t, MaxKept> at;
        const std::size_t max = MaxKept - kept;
        const std::size_t got =
            s.Marks != nullptr
                ? MarkScan::CollectLastDifferences(s.Marks, c, 0, s.Length, max, at.data())
                : MarkScan::CollectLastNonZero(c, 0, s.Length, max, at.data());
        for (std::size_t k = 0; k < got; ++k) {
            newest[kept++] = {static_cast<std::int32_t>(s.Position + at[k]), s.MarkAt(at[k]),
                              c[at[k]]};
        }
        return kept < MaxKept;
    });
    if (kept == 0) {
        return true; // not reached: the walk finds at least the first difference
    }
    const std::int64_t last = newest[0].Position + std::int64_t{1};

    // Marks are made first, only where a code is not 0, so that a refusal changes nothing: the
    // marks made for it are still all 0 and are given back.
    const auto wanted = [&](const TSpan& s) {
        return MarkScan::FindNonZero(codesAt(s.Position), 0, s.Length) >= 0;
    };
    std::vector<std::pair<std::int64_t, std::int64_t>> made;
    try {
        d.Forward(first, last, [&](const TSpan& s) {
            if (s.Marks == nullptr && wanted(s)) {
                made.emplace_back(s.Position, s.Length);
                d.MarksForWriting(s.Position);
            }
            return true;
        });
    } catch (const std::bad_alloc&) {
        for (const auto& [p, length] : made) {
            d.FillMarks(p, length, 0);
        }
        IsFailed = true;
        return false;
    }

    std::int64_t count = 0;
    for (std::int64_t p = first; p < last;) {
        const TSpan s = d.SpanFrom(p);
        const std::int64_t length = std::min(s.End(), last) - p;
        const std::uint8_t* c = codesAt(p);
        if (MarkScan::FindNonZero(c, 0, length) >= 0) {
            count += MarkScan::CopyCountingDifferences(d.MarksForWriting(p), c, 0, length);
        } else if (s.Marks != nullptr) {
            // All unmarked: through the store, which may give the chunk's marks back.
            count += MarkScan::CountNonZero(s.Marks, 0, length);
            d.FillMarks(p, length, 0);
        }
        p += length;
    }
    for (std::size_t k = kept; k-- > 0;) {
        Newest.Push(newest[k]);
    }
    Total += count;
    return true;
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
