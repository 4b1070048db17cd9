#pragma once

#include <optional>
#include <span>

struct TSettings;

// Every command a menu item, a tool-bar button or a key can start, named after the handler that
// runs it. The menu and tool-bar tables name their commands by these identifiers.
enum class TCommandId {
    None, // separators, menus and submenus
    // File
    NewMainMenuItemClick,
    DoOpenFromFile,
    DoSave,
    DoSaveAs,
    LoadFromClipboardMainMenuItemClick,
    CompareMenuItemClick,
    MarkOpenMainMenuItemClick,
    MarkSaveAsMainMenuItemClick,
    DoPrint,
    FileInfoStatistikMainMenuItemClick,
    EndMainMenuItemClick,
    File0MenuItemClick,
    File1MenuItemClick,
    File2MenuItemClick,
    File3MenuItemClick,
    File4MenuItemClick,
    // Edit
    EditUndoMainMenuItemClick,
    EditRedoMainMenuItemClick,
    DoDelete,
    DeleteBytesMainMenuItemClick,
    DoInsert,
    InsertBytesMainMenuItemClick,
    DoAppendByte,
    AppendBytesMainMenuItemClick,
    FindMainMenuItemClick,
    FindPreviousMainMenuItemClick,
    FindNextMainMenuItemClick,
    ReplaceMainMenuItemClick,
    FindAndMarkMainMenuItemClick,
    DoGoto,
    GotoPreviousIdenticalByteMainMenuItemClick,
    GotoNextIdenticalByteMainMenuItemClick,
    // Mark
    DoMarkRed,
    DoMarkGreen,
    DoMarkBlue,
    DoMarkCyan,
    DoMarkMagenta,
    DoMarkYellow,
    DoUnmark,
    DoUnmarkAll,
    DoGotoPreviousMark,
    DoGotoNextMark,
    MarkGotoPreviousRedMainMenuItemClick,
    MarkGotoPreviousGreenMainMenuItemClick,
    MarkGotoPreviousBlueMainMenuItemClick,
    MarkGotoPreviousCyanMainMenuItemClick,
    MarkGotoPreviousMagentaMainMenuItemClick,
    MarkGotoPreviousYellowMainMenuItemClick,
    MarkGotoNextRedMainMenuItemClick,
    MarkGotoNextGreenMainMenuItemClick,
    MarkGotoNextBlueMainMenuItemClick,
    MarkGotoNextCyanMainMenuItemClick,
    MarkGotoNextMagentaMainMenuItemClick,
    MarkGotoNextYellowMainMenuItemClick,
    MarkGotoPreviousIdenticalMainMenuItemClick,
    MarkGotoNextIdenticalMainMenuItemClick,
    // Options
    HexClick,
    DecClick,
    EnglishMenuItemClick,
    DeutschMenuItemClick,
    OptionPrintMarksHatchedMenuItemClick,
    OptionPrintMarksUsingColorsMenuItemClick,
    OptionDoNotPrintMarksMenuItemClick,
    CreatebackupfilesMenuItemClick,
    OverwriteWarnMenuItemClick,
    KeepmarksonloadMenuItemClick,
    OptionNoUnknownMenuItemClick,
    // Help
    HilfeInhaltMenuItemClick,
    Info2Click,
    // The cursor, from the shortcut-only items
    DoBackspace,
    DoPageUp,
    DoPageDown,
    DoDown,
    DoUp,
    DoRight,
    DoLeft,
    DoHome,
    DoEnd,
    DoTab,
    // Tool-bar buttons of their own
    CalcSBClick,
    TabSBClick,
};

// When the command-state refresh enables a command's items and buttons.
enum class TEnabledRule {
    Untouched,       // never changed: enabled from the start
    Always,          // enabled at every refresh
    Document,        // while the document has bytes
    ClipboardFormat, // while the clipboard holds a format
    FindAgain,       // with a document, after the find dialog was confirmed
    CanUndo,
    CanRedo,
};

// Which setting a command's menu item shows as its check mark.
enum class TCheckedRule {
    None,
    HexMode,
    DecMode,
    NoUnknown,
    KeepMarksOnLoad,
    CreateBackUp,
    OverwriteWarning,
    PrintMarksHatched,
    PrintMarksUsingColors,
    DoNotPrintMarks,
    English,
    German,
};

struct TCommandEntry {
    TCommandId Id;
    const char* Handler; // the name of the handler that runs it
    TEnabledRule Enabled;
    TCheckedRule Checked;
};

// One entry per command in the order of TCommandId, None excluded.
std::span<const TCommandEntry> CommandEntries();
const TCommandEntry& CommandEntry(TCommandId id);
// The handler's name; empty for None.
const char* HandlerName(TCommandId id);

// What the enabled rules look at.
struct TCommandConditions {
    bool Document = false;
    bool ClipboardFormat = false;
    bool FindAccepted = false;
    bool CanUndo = false;
    bool CanRedo = false;
};

// The enabled state the rule asks for; nothing for Untouched.
std::optional<bool> EnabledBy(TEnabledRule rule, const TCommandConditions& now);

// The check mark the rule asks for; nothing for None.
std::optional<bool> CheckedBy(TCheckedRule rule, const TSettings& settings, bool hexMode,
                              int language);
