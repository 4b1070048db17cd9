/*
 * Holds one table that gives each command identifier its handler's name, its enabling rule and its
 * check-mark rule, and turns those rules into concrete states. The array is stored in identifier
 * order starting at the first real command, and a compile-time check ties order and length to
 * TCommandId, so a lookup is a plain index with no search. EnabledBy and CheckedBy return nothing
 * for rules that leave an item alone, so the caller can skip such an item instead of forcing a
 * state on it.
 */
#include "commands/command_table.h"

#include "files/settings.h"
#include "i18n/language.h"

#include <cstddef>

namespace {

using I = TCommandId;
using E = TEnabledRule;
using C = TCheckedRule;

// The enabled rules follow the document, the clipboard, the find dialog and the history; the
// commands nothing disables (the recent files, the about box, the cursor keys, calculator and
// character table) are left as they are.
constexpr TCommandEntry Commands[] = {
    {I::NewMainMenuItemClick, "NewMainMenuItemClick", E::Always, C::None},
    {I::DoOpenFromFile, "DoOpenFromFile", E::Always, C::None},
    {I::DoSave, "DoSave", E::Document, C::None},
    {I::DoSaveAs, "DoSaveAs", E::Document, C::None},
    {I::LoadFromClipboardMainMenuItemClick, "LoadFromClipboardMainMenuItemClick",
     E::ClipboardFormat, C::None},
    {I::CompareMenuItemClick, "CompareMenuItemClick", E::Document, C::None},
    {I::MarkOpenMainMenuItemClick, "MarkOpenMainMenuItemClick", E::Document, C::None},
    {I::MarkSaveAsMainMenuItemClick, "MarkSaveAsMainMenuItemClick", E::Document, C::None},
    {I::DoPrint, "DoPrint", E::Document, C::None},
    {I::FileInfoStatistikMainMenuItemClick, "FileInfoStatistikMainMenuItemClick", E::Document,
     C::None},
    {I::EndMainMenuItemClick, "EndMainMenuItemClick", E::Always, C::None},
    {I::File0MenuItemClick, "File0MenuItemClick", E::Untouched, C::None},
    {I::File1MenuItemClick, "File1MenuItemClick", E::Untouched, C::None},
    {I::File2MenuItemClick, "File2MenuItemClick", E::Untouched, C::None},
    {I::File3MenuItemClick, "File3MenuItemClick", E::Untouched, C::None},
    {I::File4MenuItemClick, "File4MenuItemClick", E::Untouched, C::None},
    {I::EditUndoMainMenuItemClick, "EditUndoMainMenuItemClick", E::CanUndo, C::None},
    {I::EditRedoMainMenuItemClick, "EditRedoMainMenuItemClick", E::CanRedo, C::None},
    {I::DoDelete, "DoDelete", E::Document, C::None},
    {I::DeleteBytesMainMenuItemClick, "DeleteBytesMainMenuItemClick", E::Document, C::None},
    {I::DoInsert, "DoInsert", E::Document, C::None},
    {I::InsertBytesMainMenuItemClick, "InsertBytesMainMenuItemClick", E::Document, C::None},
    {I::DoAppendByte, "DoAppendByte", E::Always, C::None},
    {I::AppendBytesMainMenuItemClick, "AppendBytesMainMenuItemClick", E::Always, C::None},
    {I::FindMainMenuItemClick, "FindMainMenuItemClick", E::Document, C::None},
    {I::FindPreviousMainMenuItemClick, "FindPreviousMainMenuItemClick", E::FindAgain, C::None},
    {I::FindNextMainMenuItemClick, "FindNextMainMenuItemClick", E::FindAgain, C::None},
    {I::ReplaceMainMenuItemClick, "ReplaceMainMenuItemClick", E::Document, C::None},
    {I::FindAndMarkMainMenuItemClick, "FindAndMarkMainMenuItemClick", E::Document, C::None},
    {I::DoGoto, "DoGoto", E::Document, C::None},
    {I::GotoPreviousIdenticalByteMainMenuItemClick, "GotoPreviousIdenticalByteMainMenuItemClick",
     E::Document, C::None},
    {I::GotoNextIdenticalByteMainMenuItemClick, "GotoNextIdenticalByteMainMenuItemClick",
     E::Document, C::None},
    {I::DoMarkRed, "DoMarkRed", E::Document, C::None},
    {I::DoMarkGreen, "DoMarkGreen", E::Document, C::None},
    {I::DoMarkBlue, "DoMarkBlue", E::Document, C::None},
    {I::DoMarkCyan, "DoMarkCyan", E::Document, C::None},
    {I::DoMarkMagenta, "DoMarkMagenta", E::Document, C::None},
    {I::DoMarkYellow, "DoMarkYellow", E::Document, C::None},
    {I::DoUnmark, "DoUnmark", E::Document, C::None},
    {I::DoUnmarkAll, "DoUnmarkAll", E::Document, C::None},
    {I::DoGotoPreviousMark, "DoGotoPreviousMark", E::Document, C::None},
    {I::DoGotoNextMark, "DoGotoNextMark", E::Document, C::None},
    {I::MarkGotoPreviousRedMainMenuItemClick, "MarkGotoPreviousRedMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoPreviousGreenMainMenuItemClick, "MarkGotoPreviousGreenMainMenuItemClick",
     E::Untouched, C::None},
    {I::MarkGotoPreviousBlueMainMenuItemClick, "MarkGotoPreviousBlueMainMenuItemClick",
     E::Untouched, C::None},
    {I::MarkGotoPreviousCyanMainMenuItemClick, "MarkGotoPreviousCyanMainMenuItemClick",
     E::Untouched, C::None},
    {I::MarkGotoPreviousMagentaMainMenuItemClick, "MarkGotoPreviousMagentaMainMenuItemClick",
     E::Untouched, C::None},
    {I::MarkGotoPreviousYellowMainMenuItemClick, "MarkGotoPreviousYellowMainMenuItemClick",
     E::Untouched, C::None},
    {I::MarkGotoNextRedMainMenuItemClick, "MarkGotoNextRedMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoNextGreenMainMenuItemClick, "MarkGotoNextGreenMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoNextBlueMainMenuItemClick, "MarkGotoNextBlueMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoNextCyanMainMenuItemClick, "MarkGotoNextCyanMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoNextMagentaMainMenuItemClick, "MarkGotoNextMagentaMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoNextYellowMainMenuItemClick, "MarkGotoNextYellowMainMenuItemClick", E::Untouched,
     C::None},
    {I::MarkGotoPreviousIdenticalMainMenuItemClick, "MarkGotoPreviousIdenticalMainMenuItemClick",
     E::Document, C::None},
    {I::MarkGotoNextIdenticalMainMenuItemClick, "MarkGotoNextIdenticalMainMenuItemClick",
     E::Document, C::None},
    {I::HexClick, "HexClick", E::Always, C::HexMode},
    {I::DecClick, "DecClick", E::Always, C::DecMode},
    {I::EnglishMenuItemClick, "EnglishMenuItemClick", E::Always, C::English},
    {I::DeutschMenuItemClick, "DeutschMenuItemClick", E::Always, C::German},
    {I::OptionPrintMarksHatchedMenuItemClick, "OptionPrintMarksHatchedMenuItemClick", E::Always,
     C::PrintMarksHatched},
    {I::OptionPrintMarksUsingColorsMenuItemClick, "OptionPrintMarksUsingColorsMenuItemClick",
     E::Always, C::PrintMarksUsingColors},
    {I::OptionDoNotPrintMarksMenuItemClick, "OptionDoNotPrintMarksMenuItemClick", E::Always,
     C::DoNotPrintMarks},
    {I::CreatebackupfilesMenuItemClick, "CreatebackupfilesMenuItemClick", E::Always,
     C::CreateBackUp},
    {I::OverwriteWarnMenuItemClick, "OverwriteWarnMenuItemClick", E::Always, C::OverwriteWarning},
    {I::KeepmarksonloadMenuItemClick, "KeepmarksonloadMenuItemClick", E::Always,
     C::KeepMarksOnLoad},
    {I::OptionNoUnknownMenuItemClick, "OptionNoUnknownMenuItemClick", E::Always, C::NoUnknown},
    {I::HilfeInhaltMenuItemClick, "HilfeInhaltMenuItemClick", E::Always, C::None},
    {I::Info2Click, "Info2Click", E::Untouched, C::None},
    {I::DoBackspace, "DoBackspace", E::Untouched, C::None},
    {I::DoPageUp, "DoPageUp", E::Untouched, C::None},
    {I::DoPageDown, "DoPageDown", E::Untouched, C::None},
    {I::DoDown, "DoDown", E::Untouched, C::None},
    {I::DoUp, "DoUp", E::Untouched, C::None},
    {I::DoRight, "DoRight", E::Untouched, C::None},
    {I::DoLeft, "DoLeft", E::Untouched, C::None},
    {I::DoHome, "DoHome", E::Untouched, C::None},
    {I::DoEnd, "DoEnd", E::Untouched, C::None},
    {I::DoTab, "DoTab", E::Untouched, C::None},
    {I::CalcSBClick, "CalcSBClick", E::Untouched, C::None},
    {I::TabSBClick, "TabSBClick", E::Untouched, C::None},
};

// Entry i must carry identifier i + 1, because None has the value 0 and no row. For example,
// NewMainMenuItemClick has the value 1 and sits at index 0, and TabSBClick, the last identifier,
// must sit at the last index.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < std::size(Commands); ++i) {
        // An entry moved, doubled or left out in the middle shifts every later index, so it is
        // caught here.
        if (static_cast<std::size_t>(Commands[i].Id) != i + 1) {
            return false;
        }
    }
    // This ties the count to the value of the last identifier, so a row missing at the end also
    // fails.
    return static_cast<std::size_t>(TCommandId::TabSBClick) == std::size(Commands);
}
// A mismatch stops the build, so CommandEntry can never return the row of a different command.
static_assert(InIdOrder(), "one entry per command, in the order of TCommandId");

} // namespace

// A view of the static array, valid for the whole run, so callers may keep it.
std::span<const TCommandEntry> CommandEntries() {
    return Commands;
}

// Precondition: id is not None. Its value 0 would give index 0 - 1, which wraps as size_t and
// lands outside the array. HandlerName checks for None before calling.
const TCommandEntry& CommandEntry(TCommandId id) {
    // For example, DoSave has the value 3 and is read from index 2.
    return Commands[static_cast<std::size_t>(id) - 1];
}

const char* HandlerName(TCommandId id) {
    // Separators, menus and submenus carry None and get an empty name instead of a lookup.
    return id == TCommandId::None ? "" : CommandEntry(id).Handler;
}

// The rule is turned into a state only from the conditions passed in; nothing is read from the
// document here.
std::optional<bool> EnabledBy(TEnabledRule rule, const TCommandConditions& now) {
    switch (rule) {
    // No value, so the caller leaves the item as it was created: enabled.
    case E::Untouched:
        return std::nullopt;
    case E::Always:
        return true;
    case E::Document:
        return now.Document;
    case E::ClipboardFormat:
        return now.ClipboardFormat;
    case E::FindAgain:
        // Both must hold: with a document but no confirmed find dialog, or with a confirmed dialog
        // but an empty document, the result is false.
        return now.Document && now.FindAccepted;
    case E::CanUndo:
        return now.CanUndo;
    case E::CanRedo:
        return now.CanRedo;
    }
    // Reached only by a value outside the listed rules; it is treated like Untouched.
    return std::nullopt;
}

// The mode flag and the language are passed in on their own, apart from the other options in
// TSettings.
std::optional<bool> CheckedBy(TCheckedRule rule, const TSettings& settings, bool hexMode,
                              int language) {
    switch (rule) {
    case C::None:
        return std::nullopt;
    // Hex and decimal read one flag, so exactly one of the two items shows a check mark.
    case C::HexMode:
        return hexMode;
    case C::DecMode:
        return !hexMode;
    case C::NoUnknown:
        return settings.NoUnknown;
    case C::KeepMarksOnLoad:
        return settings.KeepMarksOnLoad;
    case C::CreateBackUp:
        return settings.CreateBackUp;
    case C::OverwriteWarning:
        return settings.OverwriteWarning;
    // The three print-mark choices each read their own setting, so whether only one is checked
    // depends on how those settings are kept.
    case C::PrintMarksHatched:
        return settings.PrintMarksHatched;
    case C::PrintMarksUsingColors:
        return settings.PrintMarksUsingColors;
    case C::DoNotPrintMarks:
        return settings.DoNotPrintMarks;
    // English and German are both derived from IsGerman, so exactly one of the two is checked.
    case C::English:
        return !IsGerman(language);
    case C::German:
        return IsGerman(language);
    }
    // Reached only by a value outside the listed rules; no check mark is set.
    return std::nullopt;
}
