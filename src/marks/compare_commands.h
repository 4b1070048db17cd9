#pragma once

#include "files/file_io.h"

#include <string>

class TEditorState;
class TFileCommands;

// Compare with of the File menu: counts the bytes that differ from a file on disk and, when the
// user agrees, marks them red and the bytes past the file's end yellow, clearing every other
// mark, as one undo step.
class TCompareCommands {
public:
    TCompareCommands(TEditorState& state, const TFileCommands& files);
    TCompareCommands(const TCompareCommands&) = delete;
    TCompareCommands& operator=(const TCompareCommands&) = delete;

    // The file the compare dialog opens on: the one compared last.
    std::string DialogFileName;
    // Test seam for failing opens and reads.
    TFileFaults Faults;

    void CompareMenuItemClick();

private:
    TEditorState& State;
    const TFileCommands& Files;
};
