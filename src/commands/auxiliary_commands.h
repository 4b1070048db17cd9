#pragma once

#include <functional>
#include <string>

class TDialogHost;
class TEditorState;
class THelpViewer;
class TProcesses;

// Help topics by context number.
constexpr int HelpContents = 1000;
constexpr int HelpCharacterTable = 1500;

// The help file of a language: "VkoEditD.hlp" for German, "VkoEditE.hlp" otherwise.
const char* HelpFileName(int language);

// Where the help of a language is: in the executable's folder, or else in the data folder of an
// installed editor beside it (share/vantrokelmissory); the first of the two that holds the file,
// the executable's folder when neither does.
std::string HelpFilePath(int language, const std::string& executableDir,
                         const std::function<bool(const std::string&)>& exists);

// The commands that reach outside the editor: the calculator, the help and its character table,
// and the about box.
class TAuxiliaryCommands {
public:
    TAuxiliaryCommands(TEditorState& state, TDialogHost& dialogs, TProcesses& processes,
                       THelpViewer& help, std::string executableDir);
    TAuxiliaryCommands(const TAuxiliaryCommands&) = delete;
    TAuxiliaryCommands& operator=(const TAuxiliaryCommands&) = delete;

    // Brings a running calculator forward, or starts the configured one, asking for it while
    // it cannot be found.
    void CalcSBClick();
    void TabSBClick();
    void HilfeInhaltMenuItemClick();
    void Info2Click();
    // Opens the help of the current language at a context number (the message box's Help button
    // passes its own).
    void ShowHelpTopic(int topic);

private:
    TEditorState& State;
    TDialogHost& Dialogs;
    TProcesses& Processes;
    THelpViewer& Help;
    std::string ExecutableDir;
};
