#pragma once

#include "core/byte_document.h"

#include <algorithm>
#include <utility>
#include <vector>

// Fills the document with bytes (and marks, unmarked where none are given), as a load does,
// with ChangeCount 0. The caller resets history, layout and cursor as its test needs.
inline void ReplaceDocument(TByteDocument& doc, const std::vector<std::uint8_t>& bytes,
                            const std::vector<std::uint8_t>& marks = {}) {
    TContents contents = doc.NewContents();
    contents.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    doc.Adopt(std::move(contents), false);
    const std::size_t marked = std::min(marks.size(), bytes.size());
    if (marked > 0) {
        doc.WriteMarks(0, marks.data(), static_cast<std::int64_t>(marked));
    }
    doc.ResetChangeCount();
}
