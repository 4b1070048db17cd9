/*
 * Carries out the commands that reach outside the editor: bringing forward or starting a
 * calculator program, opening a help file at a context number, and showing the about box through
 * the dialog host. The help path is worked out again on every request from the current language
 * and the executable's folder. The existence test is passed into HelpFilePath, which only builds
 * paths and asks that test. The calculator command looks for a running window first, and only when
 * none is found checks the configured path, asking for a program until it is executable or the
 * user gives up.
 */
#include "commands/auxiliary_commands.h"

#include "core/editor_state.h"
#include "i18n/language.h"
#include "platform/dialog_host.h"
#include "platform/executable_file.h"
#include "platform/help_viewer.h"
#include "platform/host.h"
#include "platform/message_types.h"
#include "platform/processes.h"

#include <filesystem>
#include <utility>

const char* HelpFileName(int language) {
    return IsGerman(language) ? "VkoEditD.hlp" : "VkoEditE.hlp";
}

// For executableDir "/usr/bin" and German, beside is "/usr/bin/VkoEditD.hlp" and installed is
// "/usr/share/vantrokelmissory/VkoEditD.hlp", since lexically_normal folds "bin/..". When neither
// exists, the message about the missing file names the path beside the executable.
std::string HelpFilePath(int language, const std::string& executableDir,
                         const std::function<bool(const std::string&)>& exists) {
    const std::filesystem::path dir(executableDir);
    const std::string beside = (dir / HelpFileName(language)).string();
    if (exists(beside)) {
        return beside;
    }
    const std::string installed =
        (dir / ".." / "share" / "vantrokelmissory" / HelpFileName(language))
            .lexically_normal()
            .string();
    return exists(installed) ? installed : beside;
}

TAuxiliaryCommands::TAuxiliaryCommands(TEditorState& state, TDialogHost& dialogs,
                                       TProcesses& processes, THelpViewer& help,
                                       std::string executableDir)
    : State(state), Dialogs(dialogs), Processes(processes), Help(help),
      ExecutableDir(std::move(executableDir)) {}

void TAuxiliaryCommands::CalcSBClick() {
    // A reference into the settings, so a program chosen below replaces the configured path and is
    // written with the other settings.
    std::string& path = State.Settings.CalcPath;
    // A calculator is known by the class of its window, which is its program's name.
    const std::string program = std::filesystem::path(path).filename().string();
    // An empty path, or one ending in a separator, has no file name and skips the window search.
    if (!program.empty()) {
        if (const TProcesses::TWindowId window = Processes.FindWindowByClass(program)) {
            if (Processes.IsMinimised(window)) {
                Processes.Restore(window);
            } else {
                Processes.BringToFront(window);
            }
            return;
        }
    }
    const int language = State.Language;
    // A chosen file is checked again, so a file that cannot be run leads to the question once
    // more.
    while (!IsExecutableFile(path)) {
        TFileDialogRequest request;
        request.Title = Tr(language, "Rechner suchen", "Search for calculator-application");
        request.FileName = path;
        request.MustExist = true;
        const int answer = State.Host.MessageDialog(
            Tr(language,
               "Die Rechner-Anwendung konnte nicht gefunden werden. Möchten Sie nach ihm suchen?",
               "The calculator-application could not be found. Do you want to search for it?"),
            TMsgDlgType::Error, mbYesNoCancel, 0);
        // No and Cancel both end the command without starting anything.
        if (answer != mrYes) {
            return;
        }
        std::optional<std::string> chosen = State.Host.ExecuteOpenDialog(request);
        if (!chosen) {
            return;
        }
        path = std::move(*chosen);
    }
    // Started as it is, never through a shell; a failure to start is not reported.
    Processes.Start(path);
}

void TAuxiliaryCommands::TabSBClick() {
    ShowHelpTopic(HelpCharacterTable);
}

void TAuxiliaryCommands::HilfeInhaltMenuItemClick() {
    ShowHelpTopic(HelpContents);
}

void TAuxiliaryCommands::Info2Click() {
    Dialogs.ExecuteAboutForm();
}

void TAuxiliaryCommands::ShowHelpTopic(int topic) {
    // The file is chosen at every request, so the help follows the language.
    const int language = State.Language;
    const std::string file = HelpFilePath(language, ExecutableDir, [](const std::string& p) {
        // The error_code overload turns an unreadable folder into "not there" instead of an
        // exception.
        std::error_code ignored;
        return std::filesystem::is_regular_file(p, ignored);
    });
    const std::string missing = IsGerman(language)
                                    ? "Die Hilfedatei " + file + " wurde nicht gefunden."
                                    : "The help file " + file + " could not be found.";
    Help.ShowHelp(file, topic, missing);
}
