#pragma once

#include "commands/command_table.h"
#include "commands/window_commands.h"
#include "search/find_form_data.h"

#include <memory>
#include <string>
#include <vector>

class TAuxiliaryCommands;
class TBlockCommands;
class TClipboard;
class TClipboardCommands;
class TClock;
class TCompareCommands;
class TDialogHost;
class TEditCommands;
class TEditorState;
class TFileCommands;
class TFindCommands;
class THelpViewer;
class TMarkCommands;
class TMarksFileCommands;
class TOptionCommands;
class TProcesses;
class TReplaceCommands;
class TReportCommands;

// What the editor's commands are made with; each command object takes only the roles it uses.
struct TCommandRoles {
    TEditorState& State;
    TWindowCommands& Window;
    TDialogHost& Dialogs;
    THelpViewer& Help;
    TClipboard& Clipboard;
    TProcesses& Processes;
    TClock& Clock;
    // Where the help files are looked for first.
    std::string ExecutableDir;
};

// Every command object of the editor and the one place that runs a command by its identifier.
// The window wires its menu items, buttons and keys to Run and hands over the events the
// commands answer (its first showing, closing, dropped files, typed characters).
class TEditorCommands {
public:
    explicit TEditorCommands(const TCommandRoles& roles);
    TEditorCommands(const TEditorCommands&) = delete;
    TEditorCommands& operator=(const TEditorCommands&) = delete;
    ~TEditorCommands();

    void Run(TCommandId command);
    // What the enabled rules of the command table look at now.
    TCommandConditions Conditions() const;
    bool ClipboardHasFormat() const;

    // The window's events.
    void FormShow(const std::vector<std::string>& arguments);
    bool FormCloseQuery();
    void DropFiles(const std::vector<std::string>& names);
    void FormKeyPress(char32_t key);
    // Opens the help at a context number (the message box's Help button).
    void ShowHelpTopic(int topic);

    TFileCommands& Files() const { return *FileCmds; }
    TEditCommands& Edit() const { return *EditCmds; }

private:
    TEditorState& S;
    TWindowCommands& Window;
    TClipboard& Clip;
    TFindFormData FindState;
    std::unique_ptr<TFileCommands> FileCmds;
    std::unique_ptr<TEditCommands> EditCmds;
    std::unique_ptr<TMarkCommands> Marks;
    std::unique_ptr<TMarksFileCommands> MarksFiles;
    std::unique_ptr<TFindCommands> Finder;
    std::unique_ptr<TReplaceCommands> Replacer;
    std::unique_ptr<TBlockCommands> Blocks;
    std::unique_ptr<TCompareCommands> Comparer;
    std::unique_ptr<TReportCommands> Reports;
    std::unique_ptr<TClipboardCommands> ClipboardCmds;
    std::unique_ptr<TOptionCommands> Options;
    std::unique_ptr<TAuxiliaryCommands> Aux;
};
