#pragma once

#include "core/bytes_data.h"
#include "core/int_data.h"

// What the insert-bytes dialog keeps between two showings: the count and the fill pattern. It
// starts with count 0 and the pattern 00, so OK is off at the first showing.
struct TInsertBytesFormData {
    TInsertBytesFormData() { FillData.Bytes = {0}; }

    TIntData CountData;
    TBytesData FillData;
    bool AppendMode = false; // set by Append bytes, cleared by Insert bytes

    // OK confirms only a count above 0 with at least one pattern byte.
    bool CanConfirm() const { return CountData.Value > 0 && FillData.Count() > 0; }
};
