#pragma once

#include "platform/clock.h"

#include <memory>

class TCellPainter;
class TClipboard;
class TDialogShell;
class TEditorCommands;
class TEditorState;
class TProcesses;
class TVkoEditorMainForm;
struct TMainFormSetup;

// The editor put together: the main window, the dialog windows over it and the commands, each
// given only the roles it uses, and the window wired to the commands. The parts go in reverse:
// the commands, then the dialogs, then the window (which stores its placement).
class TEditorParts {
public:
    TEditorParts(TEditorState& state, const TMainFormSetup& setup);
    TEditorParts(const TEditorParts&) = delete;
    TEditorParts& operator=(const TEditorParts&) = delete;
    ~TEditorParts();

    TVkoEditorMainForm& Window() const { return *MainForm; }
    TDialogShell& Dialogs() const { return *DialogShell; }
    TEditorCommands& Commands() const { return *EditorCommands; }

private:
    std::unique_ptr<TClipboard> OwnClipboard;
    std::unique_ptr<TProcesses> OwnProcesses;
    TSteadyClock Clock;
    // The byte view's painter; the dialogs' entry fields draw with it too.
    std::unique_ptr<TCellPainter> Cells;
    std::unique_ptr<TVkoEditorMainForm> MainForm;
    std::unique_ptr<TDialogShell> DialogShell;
    std::unique_ptr<TEditorCommands> EditorCommands;
};
