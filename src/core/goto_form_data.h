#pragma once

#include "core/int_data.h"

// What the goto dialog edits: one number, a byte position for Goto or a count for Delete bytes.
// The caller presets the number before showing and reads it after OK.
struct TGotoFormData {
    TIntData NumberData;
    bool GotoMode = true; // false: the dialog asks for the count of Delete bytes
};
