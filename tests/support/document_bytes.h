#pragma once

#include "core/byte_document.h"

#include <algorithm>
#include <vector>

// Fills the document with bytes (and marks, unmarked where none are given), as a load does,
// with ChangeCount 0. The caller resets history, layout and cursor as its test needs.
inline void ReplaceDocument(TByteDocument& doc, const std::vector<std::uint8_t>& bytes,
                            const std::vector<std::uint8_t>& marks = {}) {
    const auto n = static_cast<std::int32_t>(bytes.size());
    doc.FitDataCapacity(n);
    doc.FitMarkCapacity(n);
    doc.Size = n;
    if (n > 0) {
        std::copy(bytes.begin(), bytes.end(), doc.Data);
        std::fill_n(doc.Marks, bytes.size(), std::uint8_t{0});
        std::copy_n(marks.begin(), std::min(marks.size(), bytes.size()), doc.Marks);
    }
    doc.ChangeCount = 0;
}
