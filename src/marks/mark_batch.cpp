#include "marks/mark_batch.h"

#include "core/editor_state.h"
#include "marks/mark_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t MaxKept = TActions::MaxCount;

// Unmarks the whole chunk that holds p, which gives its marks back to the store.
void UnmarkChunk(TByteDocument& d, std::int64_t p) {
    const TSpan upTo = d.SpanTo(p + 1); // the start of the chunk up to p
    const TSpan after = d.SpanFrom(p);  // p to the end of the chunk
    d.FillMarks(upTo.Position, after.End() - upTo.Position, 0);
}

// The store gives back the marks of a chunk that is unmarked whole. A range that ends inside a
// chunk leaves it to this: once no mark of the chunk that holds p is set any more, they go.
void ReleaseIfUnmarked(TByteDocument& d, std::int64_t p) {
    const TSpan after = d.SpanFrom(p); // p to the end of its chunk
    if (after.Marks == nullptr || MarkScan::FindNonZero(after.Marks, 0, after.Length) >= 0) {
        return;
    }
    const TSpan upTo = d.SpanTo(p + 1); // the start of the same chunk up to p
    if (upTo.Marks == nullptr || MarkScan::FindNonZero(upTo.Marks, 0, upTo.Length) < 0) {
        UnmarkChunk(d, p);
    }
}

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
    // One walk counts the marks and finds the first and the last; spans without marks have
    // nothing to clear.
    std::int64_t first = -1;
    TSpan last; // the last span with a mark
    std::int64_t count = 0;
    d.Forward(from, to, [&](const TSpan& s) {
        if (s.Marks != nullptr) {
            const std::int64_t n = MarkScan::CountNonZero(s.Marks, 0, s.Length);
            if (n > 0) {
                if (first < 0) {
                    first = s.Position + MarkScan::FindNonZero(s.Marks, 0, s.Length);
                }
                last = s;
                count += n;
            }
        }
        return true;
    });
    if (count == 0) {
        return;
    }
    const std::int64_t end =
        last.Position + MarkScan::FindLastNonZero(last.Marks, 0, last.Length) + 1;
    // Only the newest changes can survive in the history; they are taken from the end.
    std::array<TChange, MaxKept> newest;
    std::size_t kept = 0;
    d.Backward(first, end, [&](const TSpan& s) {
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
    for (std::size_t k = kept; k-- > 0;) {
        Newest.Push(newest[k]);
    }
    // Unmarking needs no memory; chunks left without marks give them back.
    d.FillMarks(first, end - first, 0);
    ReleaseIfUnmarked(d, first);
    ReleaseIfUnmarked(d, end - 1);
    Total += count;
}

bool TMarkBatch::Assign(std::int32_t from, const std::uint8_t* codes, std::int32_t n) {
    if (IsFailed) {
        return false;
    }
    try {
        Apply(from, codes, n);
    } catch (const std::bad_alloc&) {
        IsFailed = true;
        return false;
    }
    return true;
}

void TMarkBatch::Apply(std::int32_t from, const std::uint8_t* codes, std::int32_t n) {
    TByteDocument& d = State.Doc;
    const std::int64_t end = std::int64_t{from} + n;
    const auto codesAt = [&](std::int64_t p) { return codes + (p - from); };
    // One walk finds the spans whose marks change (a span without marks where a code is not 0):
    // each span is looked up once, as every look-up costs a walk down the store.
    Parts.clear();
    d.Forward(from, end, [&](const TSpan& s) {
        const std::uint8_t* c = codesAt(s.Position);
        const std::int64_t i = s.Marks != nullptr
                                   ? MarkScan::FindDifference(s.Marks, c, 0, s.Length)
                                   : MarkScan::FindNonZero(c, 0, s.Length);
        if (i >= 0) {
            TPart part{s.Position, s.Length, s.Marks, nullptr, 0};
            if (s.Marks != nullptr && MarkScan::FindNonZero(c, 0, s.Length) < 0) {
                part.Unmarked = MarkScan::CountNonZero(s.Marks, 0, s.Length); // all go
            }
            Parts.push_back(part);
        }
        return true;
    });
    if (Parts.empty()) {
        return;
    }
    // The newest changes, from the end; the spans are still as the walk saw them.
    std::array<TChange, MaxKept> newest;
    std::size_t kept = 0;
    for (std::size_t k = Parts.size(); k-- > 0 && kept < MaxKept;) {
        const TPart& part = Parts[k];
        const std::uint8_t* c = codesAt(part.Position);
        std::array<std::int64_t, MaxKept> at;
        const std::size_t max = MaxKept - kept;
        const std::size_t got =
            part.Marks != nullptr
                ? MarkScan::CollectLastDifferences(part.Marks, c, 0, part.Length, max, at.data())
                : MarkScan::CollectLastNonZero(c, 0, part.Length, max, at.data());
        for (std::size_t j = 0; j < got; ++j) {
            const std::uint8_t prev = part.Marks != nullptr ? part.Marks[at[j]] : 0;
            newest[kept++] = {static_cast<std::int32_t>(part.Position + at[j]), prev, c[at[j]]};
        }
    }

    // Marks are made first, only where a code is not 0, so that a refusal changes nothing: the
    // chunks that had no marks before give back those made for them, not yet written. Marks
    // changes leave the spans as they are, so the marks taken for writing stay where they are
    // until all are written.
    std::size_t made = 0;
    try {
        for (; made < Parts.size(); ++made) {
            TPart& part = Parts[made];
            if (part.Unmarked == 0) {
                part.Writable = d.MarksForWriting(part.Position, part.Length);
            }
        }
    } catch (const std::bad_alloc&) {
        for (std::size_t k = 0; k < made; ++k) {
            if (Parts[k].Marks == nullptr) {
                UnmarkChunk(d, Parts[k].Position);
            }
        }
        throw;
    }
    std::int64_t count = 0;
    for (const TPart& part : Parts) {
        if (part.Writable == nullptr) {
            continue;
        }
        const std::uint8_t* c = codesAt(part.Position);
        if (part.Marks != nullptr) {
            count += MarkScan::CopyCountingDifferences(part.Writable, c, 0, part.Length);
        } else { // fresh marks, not cleared: every code not 0 is a change
            std::memcpy(part.Writable, c, static_cast<std::size_t>(part.Length));
            count += MarkScan::CountNonZero(c, 0, part.Length);
        }
    }
    // Spans whose marks all go, through the store, which gives the chunks' marks back.
    for (const TPart& part : Parts) {
        if (part.Unmarked > 0) {
            count += part.Unmarked;
            d.FillMarks(part.Position, part.Length, 0);
        }
    }
    if (Parts.front().Unmarked > 0) {
        ReleaseIfUnmarked(d, Parts.front().Position);
    }
    if (Parts.back().Unmarked > 0) {
        ReleaseIfUnmarked(d, Parts.back().Position + Parts.back().Length - 1);
    }
    for (std::size_t k = kept; k-- > 0;) {
        Newest.Push(newest[k]);
    }
    Total += count;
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
