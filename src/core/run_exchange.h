#pragma once

#include "core/action.h"
#include "core/editor_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The same exchange at many places of the document in one pass: at each of n ascending,
// non-overlapping positions p(0) < p(1) < ... of the document as it stands, a run of oldLength
// bytes is put out and newLength bytes (bytesOf(i)) are put in. Marks follow the rule of a single
// replacement: the first min(oldLength, newLength) positions of a run keep their codes, gained
// positions are unmarked, the codes of dropped positions are gone.
//
// Runs are the positions visited by runs.Ascending(f) and runs.Descending(f), which call
// f(index, position) with index counting from 0 in ascending order. Every byte moves at most
// once, so the pass is linear in the document however many runs there are.
//
// A growing exchange fits both blocks first and throws std::bad_alloc, with the document
// unchanged, when the memory cannot be had; a shrinking one fits them afterwards. The caller
// keeps ChangeCount.
namespace DocumentEdit {

template <class TRuns, class TBytesOf>
void ExchangeRuns(TEditorState& s, const TRuns& runs, std::int64_t n, std::int32_t oldLength,
                  std::int32_t newLength, TBytesOf bytesOf) {
    TByteDocument& d = s.Doc;
    const std::int64_t delta = static_cast<std::int64_t>(newLength) - oldLength;
    const std::int64_t oldSize = d.Size;
    const std::int64_t newSize = oldSize + n * delta;
    std::uint8_t* data = nullptr;
    std::uint8_t* marks = nullptr;
    const auto move = [&](std::int64_t to, std::int64_t from, std::int64_t length) {
        if (length > 0 && to != from) {
            std::memmove(data + to, data + from, static_cast<std::size_t>(length));
            std::memmove(marks + to, marks + from, static_cast<std::size_t>(length));
        }
    };
    const std::int64_t kept = std::min(oldLength, newLength);
    const auto put = [&](std::int64_t index, std::int64_t from, std::int64_t to) {
        if (to != from && kept > 0) {
            std::memmove(marks + to, marks + from, static_cast<std::size_t>(kept));
        }
        if (newLength > kept) {
            std::memset(marks + to + kept, mcNone, static_cast<std::size_t>(newLength - kept));
        }
        if (newLength > 0) {
            std::memcpy(data + to, bytesOf(index), static_cast<std::size_t>(newLength));
        }
    };
    if (n <= 0) {
        return;
    }
    if (delta > 0) {
        try {
            d.FitDataCapacity(newSize);
            d.FitMarkCapacity(newSize);
        } catch (...) {
            RefitToSize(s);
            throw;
        }
        data = d.Data;
        marks = d.Marks;
        // From the end down: every move goes up, into space already vacated.
        std::int64_t end = oldSize;
        runs.Descending([&](std::int64_t i, std::int64_t p) {
            move(p + oldLength + (i + 1) * delta, p + oldLength, end - p - oldLength);
            put(i, p, p + i * delta);
            end = p;
        });
    } else {
        data = d.Data;
        marks = d.Marks;
        // From the start up: every move goes down, over bytes already taken out.
        std::int64_t previous = -1;
        std::int64_t previousEnd = 0;
        runs.Ascending([&](std::int64_t i, std::int64_t p) {
            if (previous >= 0) {
                move(previousEnd + i * delta, previousEnd, p - previousEnd);
            }
            put(i, p, p + i * delta);
            previous = p;
            previousEnd = p + oldLength;
        });
        move(previousEnd + n * delta, previousEnd, oldSize - previousEnd);
    }
    d.Size = static_cast<std::int32_t>(newSize);
    if (delta < 0) {
        RefitToSize(s);
    }
}

} // namespace DocumentEdit
