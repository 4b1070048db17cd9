/*
 * Builds the editor's command objects from one set of roles and routes every command identifier to
 * the object that carries it out. The constructor creates each command group over the same editor
 * state. The find and replace groups share the one FindState member. The compare, report and
 * clipboard groups are given the file commands. Run is a single switch over TCommandId. Conditions
 * gathers what the enabled rules of the command table read. Ending the program, the number base
 * and the language are passed back to the window instead of to a group.
 */
#include "commands/editor_commands.h"

#include "commands/auxiliary_commands.h"
#include "core/block_commands.h"
#include "core/edit_commands.h"
#include "core/editor_state.h"
#include "files/clipboard_commands.h"
#include "files/file_commands.h"
#include "files/option_commands.h"
#include "marks/compare_commands.h"
#include "marks/mark_commands.h"
#include "marks/marks_file_commands.h"
#include "platform/clipboard.h"
#include "reports/report_commands.h"
#include "search/find_commands.h"
#include "search/replace_commands.h"

// Comparer, Reports and ClipboardCmds are given *FileCmds, and members are built in the order they
// are declared. So FileCmds must come before them in the class. Finder and Replacer get the same
// FindState, so a confirmed find in either sets the flag that Conditions reports.
TEditorCommands::TEditorCommands(const TCommandRoles& r)
    : S(r.State), Window(r.Window), Clip(r.Clipboard),
      FileCmds(std::make_unique<TFileCommands>(r.State)),
      EditCmds(std::make_unique<TEditCommands>(r.State)),
      Marks(std::make_unique<TMarkCommands>(r.State)),
      MarksFiles(std::make_unique<TMarksFileCommands>(r.State)),
      Finder(std::make_unique<TFindCommands>(r.State, FindState, r.Dialogs)),
      Replacer(std::make_unique<TReplaceCommands>(r.State, FindState, r.Dialogs, r.Clock)),
      Blocks(std::make_unique<TBlockCommands>(r.State, r.Dialogs)),
      Comparer(std::make_unique<TCompareCommands>(r.State, *FileCmds)),
      Reports(std::make_unique<TReportCommands>(r.State, *FileCmds, r.Dialogs)),
      ClipboardCmds(
          std::make_unique<TClipboardCommands>(r.State, *FileCmds, r.Dialogs, r.Clipboard)),
      Options(std::make_unique<TOptionCommands>(r.State)),
      Aux(std::make_unique<TAuxiliaryCommands>(r.State, r.Dialogs, r.Processes, r.Help,
                                               r.ExecutableDir)) {}

// The defaulted destructor is defined here because every group's type is complete through the
// includes above, which the unique_ptr deleters need.
TEditorCommands::~TEditorCommands() = default;

// The values fill TCommandConditions by position: Document, ClipboardFormat, FindAccepted,
// CanUndo, CanRedo. Swapping two of them here or in the struct still compiles. Document means
// HasData, so an empty document disables every command with the Document rule.
TCommandConditions TEditorCommands::Conditions() const {
    return {S.Doc.HasData(), ClipboardHasFormat(), FindState.Accepted, S.Actions.CanUndo(),
            S.Actions.CanRedo()};
}

bool TEditorCommands::ClipboardHasFormat() const {
    // Asks the clipboard role given at construction, which may be the platform's clipboard or one
    // passed in through the setup.
    return Clip.HasFormat();
}

void TEditorCommands::FormShow(const std::vector<std::string>& arguments) {
    FileCmds->FormShow(arguments);
}

bool TEditorCommands::FormCloseQuery() {
    // The file commands decide whether the window may close; the answer is passed on unchanged.
    return FileCmds->FormCloseQuery();
}

void TEditorCommands::DropFiles(const std::vector<std::string>& names) {
    FileCmds->DropFiles(names);
}

void TEditorCommands::FormKeyPress(char32_t key) {
    EditCmds->FormKeyPress(key);
}

void TEditorCommands::ShowHelpTopic(int topic) {
    // The message box's Help button reaches the help through this forward to the auxiliary
    // commands.
    Aux->ShowHelpTopic(topic);
}

// Every identifier has a case and there is no default, so a compiler that warns on unhandled
// enumerators can report a new command left out of the switch.
void TEditorCommands::Run(TCommandId command) {
    using I = TCommandId;
    switch (command) {
    case I::None:
        // Separators and submenus carry None; running them does nothing.
        return;
    case I::NewMainMenuItemClick:
        return FileCmds->NewMainMenuItemClick();
    case I::DoOpenFromFile:
        return FileCmds->DoOpenFromFile();
    case I::DoSave:
        return FileCmds->DoSave();
    case I::DoSaveAs:
        return FileCmds->DoSaveAs();
    case I::LoadFromClipboardMainMenuItemClick:
        return ClipboardCmds->LoadFromClipboardMainMenuItemClick();
    case I::CompareMenuItemClick:
        return Comparer->CompareMenuItemClick();
    case I::MarkOpenMainMenuItemClick:
        return MarksFiles->MarkOpenMainMenuItemClick();
    case I::MarkSaveAsMainMenuItemClick:
        return MarksFiles->MarkSaveAsMainMenuItemClick();
    case I::DoPrint:
        return Reports->DoPrint();
    case I::FileInfoStatistikMainMenuItemClick:
        return Reports->FileInfoStatistikMainMenuItemClick();
    case I::EndMainMenuItemClick:
        // Ending goes to the window, which closes itself instead of a command group doing it.
        return Window.EndMainMenuItemClick();
    case I::File0MenuItemClick:
        // The five recent-file items differ only in their slot, 0 to 4, passed to one handler.
        return FileCmds->FileMenuItemClick(0);
    case I::File1MenuItemClick:
        return FileCmds->FileMenuItemClick(1);
    case I::File2MenuItemClick:
        return FileCmds->FileMenuItemClick(2);
    case I::File3MenuItemClick:
        return FileCmds->FileMenuItemClick(3);
    case I::File4MenuItemClick:
        return FileCmds->FileMenuItemClick(4);
    case I::EditUndoMainMenuItemClick:
        return EditCmds->EditUndoMainMenuItemClick();
    case I::EditRedoMainMenuItemClick:
        return EditCmds->EditRedoMainMenuItemClick();
    case I::DoDelete:
        return EditCmds->DoDelete();
    case I::DeleteBytesMainMenuItemClick:
        return Blocks->DeleteBytesMainMenuItemClick();
    case I::DoInsert:
        return EditCmds->DoInsert();
    case I::InsertBytesMainMenuItemClick:
        return Blocks->InsertBytesMainMenuItemClick();
    case I::DoAppendByte:
        return EditCmds->DoAppendByte();
    case I::AppendBytesMainMenuItemClick:
        return Blocks->AppendBytesMainMenuItemClick();
    case I::FindMainMenuItemClick:
        return Finder->FindMainMenuItemClick();
    case I::FindPreviousMainMenuItemClick:
        return Finder->FindPreviousMainMenuItemClick();
    case I::FindNextMainMenuItemClick:
        return Finder->FindNextMainMenuItemClick();
    case I::ReplaceMainMenuItemClick:
        return Replacer->ReplaceMainMenuItemClick();
    case I::FindAndMarkMainMenuItemClick:
        return Replacer->FindAndMarkMainMenuItemClick();
    case I::DoGoto:
        return Blocks->DoGoto();
    case I::GotoPreviousIdenticalByteMainMenuItemClick:
        return Marks->GotoPreviousIdenticalByteMainMenuItemClick();
    case I::GotoNextIdenticalByteMainMenuItemClick:
        return Marks->GotoNextIdenticalByteMainMenuItemClick();
    case I::DoMarkRed:
        return Marks->DoMarkRed();
    case I::DoMarkGreen:
        return Marks->DoMarkGreen();
    case I::DoMarkBlue:
        return Marks->DoMarkBlue();
    case I::DoMarkCyan:
        return Marks->DoMarkCyan();
    case I::DoMarkMagenta:
        return Marks->DoMarkMagenta();
    case I::DoMarkYellow:
        return Marks->DoMarkYellow();
    case I::DoUnmark:
        return Marks->DoUnmark();
    case I::DoUnmarkAll:
        return Marks->DoUnmarkAll();
    case I::DoGotoPreviousMark:
        return Marks->DoGotoPreviousMark();
    case I::DoGotoNextMark:
        return Marks->DoGotoNextMark();
    // The walks to the previous or next mark of one colour, by mark code.
    case I::MarkGotoPreviousRedMainMenuItemClick:
        // The colour codes are red 1, green 2, blue 3, cyan 4, magenta 5, yellow 6, the same in
        // both directions.
        return Marks->GotoPreviousMarkOfColor(1);
    case I::MarkGotoPreviousGreenMainMenuItemClick:
        return Marks->GotoPreviousMarkOfColor(2);
    case I::MarkGotoPreviousBlueMainMenuItemClick:
        return Marks->GotoPreviousMarkOfColor(3);
    case I::MarkGotoPreviousCyanMainMenuItemClick:
        return Marks->GotoPreviousMarkOfColor(4);
    case I::MarkGotoPreviousMagentaMainMenuItemClick:
        return Marks->GotoPreviousMarkOfColor(5);
    case I::MarkGotoPreviousYellowMainMenuItemClick:
        return Marks->GotoPreviousMarkOfColor(6);
    case I::MarkGotoNextRedMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(1);
    case I::MarkGotoNextGreenMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(2);
    case I::MarkGotoNextBlueMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(3);
    case I::MarkGotoNextCyanMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(4);
    case I::MarkGotoNextMagentaMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(5);
    case I::MarkGotoNextYellowMainMenuItemClick:
        return Marks->GotoNextMarkOfColor(6);
    case I::MarkGotoPreviousIdenticalMainMenuItemClick:
        return Marks->MarkGotoPreviousIdenticalMainMenuItemClick();
    case I::MarkGotoNextIdenticalMainMenuItemClick:
        return Marks->MarkGotoNextIdenticalMainMenuItemClick();
    case I::HexClick:
        // The number base and the language are handled by the window itself, not by a command
        // group.
        return Window.HexClick();
    case I::DecClick:
        return Window.DecClick();
    case I::EnglishMenuItemClick:
        return Window.EnglishMenuItemClick();
    case I::DeutschMenuItemClick:
        return Window.DeutschMenuItemClick();
    case I::OptionPrintMarksHatchedMenuItemClick:
        return Options->OptionPrintMarksHatchedMenuItemClick();
    case I::OptionPrintMarksUsingColorsMenuItemClick:
        return Options->OptionPrintMarksUsingColorsMenuItemClick();
    case I::OptionDoNotPrintMarksMenuItemClick:
        return Options->OptionDoNotPrintMarksMenuItemClick();
    case I::CreatebackupfilesMenuItemClick:
        // Backup files, the overwrite warning and keeping marks on load are file-command options.
        // The other option toggles go to Options.
        return FileCmds->CreatebackupfilesMenuItemClick();
    case I::OverwriteWarnMenuItemClick:
        return FileCmds->OverwriteWarnMenuItemClick();
    case I::KeepmarksonloadMenuItemClick:
        return FileCmds->KeepmarksonloadMenuItemClick();
    case I::OptionNoUnknownMenuItemClick:
        return Options->OptionNoUnknownMenuItemClick();
    case I::HilfeInhaltMenuItemClick:
        // The help contents and the character table button both end in ShowHelpTopic of the
        // auxiliary commands, with HelpContents and HelpCharacterTable.
        return Aux->HilfeInhaltMenuItemClick();
    case I::Info2Click:
        return Aux->Info2Click();
    case I::DoBackspace:
        // All cursor-key commands from the shortcut-only items go to the edit commands.
        return EditCmds->DoBackspace();
    case I::DoPageUp:
        return EditCmds->DoPageUp();
    case I::DoPageDown:
        return EditCmds->DoPageDown();
    case I::DoDown:
        return EditCmds->DoDown();
    case I::DoUp:
        return EditCmds->DoUp();
    case I::DoRight:
        return EditCmds->DoRight();
    case I::DoLeft:
        return EditCmds->DoLeft();
    case I::DoHome:
        return EditCmds->DoHome();
    case I::DoEnd:
        return EditCmds->DoEnd();
    case I::DoTab:
        return EditCmds->DoTab();
    case I::CalcSBClick:
        // The two tool-bar buttons of their own both go to the auxiliary commands.
        return Aux->CalcSBClick();
    case I::TabSBClick:
        return Aux->TabSBClick();
    }
}
