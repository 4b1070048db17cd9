#pragma once

#include "files/file_io.h"
#include "platform/host.h"

#include <string>

class TEditorState;

// Save marks as and Open marks of the File menu: the marks of the document to and from marks
// files. Construct it after the settings were read: both dialogs start in the remembered
// marks folder.
class TMarksFileCommands {
public:
    explicit TMarksFileCommands(TEditorState& state);
    TMarksFileCommands(const TMarksFileCommands&) = delete;
    TMarksFileCommands& operator=(const TMarksFileCommands&) = delete;

    // The FileName of the marks open and save dialogs: the last marks file read or written.
    std::string OpenDialogFileName;
    std::string SaveDialogFileName;
    // Start folder of both dialogs, set once at start.
    std::string DialogInitialDir;
    // Test seam for failing reads and writes.
    TFileFaults Faults;

    void MarkSaveAsMainMenuItemClick();
    void MarkOpenMainMenuItemClick();

private:
    TFileDialogRequest Request(const char* dialog, const std::string& fileName) const;
    // Chooses the file to write, asking before an existing one is replaced; empty when cancelled.
    std::string ChooseTarget();
    bool WriteMarks(const std::string& name);
    // Answers whether the read succeeded; false after a message.
    bool ReadMarks(const std::string& name);
    void RememberFolder();

    TEditorState& State;
};
