#pragma once

#include <cstdint>

class TClipboard;
class TDialogHost;
class TEditorState;
class TFileCommands;

// Open clipboard of the File menu: lists the clipboard's formats and loads the raw bytes of the
// chosen one as an unnamed document.
class TClipboardCommands {
public:
    TClipboardCommands(TEditorState& state, TFileCommands& files, TDialogHost& dialogs,
                       TClipboard& clipboard);
    TClipboardCommands(const TClipboardCommands&) = delete;
    TClipboardCommands& operator=(const TClipboardCommands&) = delete;

    void LoadFromClipboardMainMenuItemClick();

private:
    // Replaces the document with size bytes of format; false, with the document as it was,
    // when the bytes or the memory for them cannot be had.
    bool LoadFormat(std::uint32_t format, std::uint64_t size);
    void ShowNotAvailable();

    TEditorState& State;
    TFileCommands& Files;
    TDialogHost& Dialogs;
    TClipboard& Clip;
};
