#pragma once

#include <string>
#include <vector>

// What the clipboard list shows and what the person chose in it. The caller fills Lines; the
// dialog selects the first line when it opens and leaves the chosen line's index in ItemIndex
// (-1 when none is selected).
struct TClipboardFormData {
    std::vector<std::string> Lines;
    int ItemIndex = -1;
};
