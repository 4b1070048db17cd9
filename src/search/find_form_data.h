#pragma once

#include "core/bytes_data.h"

#include <cstdint>

// Modal results of the find dialog.
enum TFindFormResult { frOk = 1, frCancel = 2, frAll = 4 };

// What the find dialog holds for the whole run, and what the commands read after it closed:
// the pattern, the replacement, the colour and the options. Each start of the program begins with
// the pattern 00, an empty replacement, red, case sensitive, prompting, from the cursor, forward.
struct TFindFormData {
    TFindFormData() { FindData.Bytes = {0}; }

    TBytesData FindData;
    TBytesData ReplaceData;
    bool ReplaceMode = false; // set by Replace before showing
    bool MarkMode = false;    // set by Find and mark before showing
    // Cleared by every showing, set by OK and All; Find next and Find previous need it.
    bool Accepted = false;

    bool CaseCB = true;         // case sensitive
    bool ConfirmCB = true;      // prompt on every hit
    bool DirectionUpRB = false; // backward
    bool BeginCursorRB = true;  // from the cursor, else from the start or the end
    std::uint8_t MarkCode = 1;  // the colour find-and-mark uses, 1 (red) to 6 (yellow)
};
