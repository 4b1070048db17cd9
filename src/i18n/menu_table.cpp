/*
 * The menus are one constant array whose entries come from small constexpr helpers; each helper
 * fixes kind, caption source, radio group, swatch code, visibility and enabling rule for one kind
 * of entry. Parents are named by string, and MenuChildren rebuilds the tree by collecting the
 * entries under a parent in array order. So the order of the array is the order of items in each
 * menu, and also the order in which key_table counts a command's items. EnabledRule lets command
 * entries take their command's rule while menus and submenus keep their own.
 */
#include "i18n/menu_table.h"

namespace {

using K = TMenuEntryKind;
using C = TCaptionSource;
using I = TCommandId;
using E = TEnabledRule;

// A top-level menu runs no command and does not follow one, so EnabledRule returns its own rule,
// Untouched.
constexpr TMenuEntry Menu(const char* name, const char* parent) {
    return {name, parent, K::Menu, I::None, C::Table, 0, -1, false, false, E::Untouched};
}
// A submenu is enabled by its own rule: the commands inside may not be reachable otherwise.
constexpr TMenuEntry Sub(const char* name, const char* parent, E rule) {
    // FollowsCommand is false, so EnabledRule returns the rule passed here; both go-to submenus of
    // Mark pass Document.
    return {name, parent, K::Submenu, I::None, C::Table, 0, -1, false, false, rule};
}
// A plain item follows its command's enabled rule. Its caption comes from the caption table unless
// the caller passes C::State, as the undo, redo and recent-file items do.
constexpr TMenuEntry Item(const char* name, const char* parent, I command, C caption = C::Table) {
    return {name, parent, K::Command, command, caption, 0, -1, false, true, E::Untouched};
}
// group is stored as RadioGroup and shared by the items of one set: 1 for hex and dec, 2 for the
// languages, 3 for the print-mark options.
constexpr TMenuEntry Radio(const char* name, const char* parent, I command, int group) {
    return {name, parent, K::Radio, command, C::Table, group, -1, false, true, E::Untouched};
}
// A check item carries its own check mark and no group; its command switches a setting, as
// OptionNoUnknownMenuItemClick does in TOptionCommands.
constexpr TMenuEntry Check(const char* name, const char* parent, I command) {
    return {name, parent, K::Check, command, C::Table, 0, -1, false, true, E::Untouched};
}
// code is the mark code drawn in place of a caption. Unmark uses 0 and the six colours use 1 to 6,
// the same numbers in the Mark menu, both go-to submenus and the context menu.
constexpr TMenuEntry Swatch(const char* name, const char* parent, I command, int code) {
    return {name, parent, K::Command, command, C::Swatch, 0, code, false, true, E::Untouched};
}
// A separator has no caption, runs nothing and follows no command, yet MenuChildren lists it like
// any other child.
constexpr TMenuEntry Sep(const char* name, const char* parent) {
    return {name, parent, K::Separator, I::None, C::None, 0, -1, false, false, E::Untouched};
}
// The shortcut-only items stay enabled: their commands check for themselves whether they apply.
constexpr TMenuEntry Acc(const char* name, I command) {
    // These entries have no caption and NeverShown is true. FollowsCommand is false, so
    // EnabledRule returns Untouched for them.
    return {name, ShortCutMenuName, K::Command, command, C::None, 0, -1, true, false, E::Untouched};
}
// Except the second keys of find next and previous, which follow their menu items.
constexpr TMenuEntry GatedAcc(const char* name, I command) {
    // This differs from Acc only in FollowsCommand being true, so Ctrl+L and Shift+Ctrl+L get the
    // enabled rules of the find next and find previous commands.
    return {name, ShortCutMenuName, K::Command, command, C::None, 0, -1, true, true, E::Untouched};
}

// Children are matched to their parent by comparing strings in MenuChildren. Each parent's Menu or
// Sub entry uses the same constant as its children, so the names agree.
constexpr const char* Main = MainMenuName;
constexpr const char* Popup = PopupMenuName;
constexpr const char* File = "FileMainMenuItem";
constexpr const char* Edit = "EditMainMenuItem";
constexpr const char* Mark = "MarkMainMenuItem";
// The two submenu names are used exactly as written here; an entry under them must pass the same
// constant, not a retyped string.
constexpr const char* PrevSub = "MarkGotoPreviuosMainMenu";
constexpr const char* NextSub = "MarkGotoNextMainMenu";
constexpr const char* Options = "OptionsMainMenuItem";
constexpr const char* Help = "HelpMainMenuItem";

// Separators stand between the groups a user looks for: in File between documents, other
// sources, marks files, output and exit; in Edit around undo, byte editing, search and going
// to a position; in Mark as in the context menu; in Options between the radio groups and the
// check items; in Help before the about box.
constexpr TMenuEntry Entries[] = {
    Menu(File, Main),
    Item("NewMainMenuItem", File, I::NewMainMenuItemClick),
    Item("FileOpenMainMenuItem", File, I::DoOpenFromFile),
    Item("FileSaveMainMenuItem", File, I::DoSave),
    Item("FileSaveAsMainMenuItem", File, I::DoSaveAs),
    Sep("FileSeparator1", File),
    Item("LoadFromClipboardMainMenuItem", File, I::LoadFromClipboardMainMenuItemClick),
    Item("CompareMenuItem", File, I::CompareMenuItemClick),
    Sep("FileSeparator2", File),
    Item("MarkOpenMainMenuItem", File, I::MarkOpenMainMenuItemClick),
    Item("MarkSaveAsMainMenuItem", File, I::MarkSaveAsMainMenuItemClick),
    Sep("FileSeparator3", File),
    Item("FilePrintMainMenuItem", File, I::DoPrint),
    Item("FileInfoStatistikMainMenuItem", File, I::FileInfoStatistikMainMenuItemClick),
    Sep("FileSeparator4", File),
    Item("EndMainMenuItem", File, I::EndMainMenuItemClick),
    Sep(RecentFilesSeparatorName, File),
    Item("File0MenuItem", File, I::File0MenuItemClick, C::State),
    Item("File1MenuItem", File, I::File1MenuItemClick, C::State),
    Item("File2MenuItem", File, I::File2MenuItemClick, C::State),
    Item("File3MenuItem", File, I::File3MenuItemClick, C::State),
    Item("File4MenuItem", File, I::File4MenuItemClick, C::State),

    Menu(Edit, Main),
    Item("EditUndoMainMenuItem", Edit, I::EditUndoMainMenuItemClick, C::State),
    Item("EditRedoMainMenuItem", Edit, I::EditRedoMainMenuItemClick, C::State),
    Sep("EditSeparator1", Edit),
    Item("DeleteByteMainMenuItem", Edit, I::DoDelete),
    Item("DeleteBytesMainMenuItem", Edit, I::DeleteBytesMainMenuItemClick),
    Item("InsertByteMainMenuItem", Edit, I::DoInsert),
    Item("InsertBytesMainMenuItem", Edit, I::InsertBytesMainMenuItemClick),
    Item("AppendByteMainMenuItem", Edit, I::DoAppendByte),
    Item("AppendBytesMainMenuItem", Edit, I::AppendBytesMainMenuItemClick),
    Sep("EditSeparator2", Edit),
    Item("FindMainMenuItem", Edit, I::FindMainMenuItemClick),
    Item("FindPreviousMainMenuItem", Edit, I::FindPreviousMainMenuItemClick),
    Item("FindNextMainMenuItem", Edit, I::FindNextMainMenuItemClick),
    Item("ReplaceMainMenuItem", Edit, I::ReplaceMainMenuItemClick),
    Item("FindAndMarkMainMenuItem", Edit, I::FindAndMarkMainMenuItemClick),
    Sep("EditSeparator3", Edit),
    Item("GotoMainMenuItem", Edit, I::DoGoto),
    Item("GotoPreviousIdenticalByteMainMenuItem", Edit,
         I::GotoPreviousIdenticalByteMainMenuItemClick),
    Item("GotoNextIdenticalByteMainMenuItem", Edit, I::GotoNextIdenticalByteMainMenuItemClick),

    Menu(Mark, Main),
    Swatch("MarkRedMainMenuItem", Mark, I::DoMarkRed, 1),
    Swatch("MarkGreenMainMenuItem", Mark, I::DoMarkGreen, 2),
    Swatch("MarkBlueMainMenuItem", Mark, I::DoMarkBlue, 3),
    Swatch("MarkCyanMainMenuItem", Mark, I::DoMarkCyan, 4),
    Swatch("MarkMagentaMainMenuItem", Mark, I::DoMarkMagenta, 5),
    Swatch("MarkYellowMainMenuItem", Mark, I::DoMarkYellow, 6),
    Sep("MarkSeparator1", Mark),
    Swatch("MarkUnmarkMainMenuItem", Mark, I::DoUnmark, 0),
    Item("MarkUnmarkAllMainMenuItem", Mark, I::DoUnmarkAll),
    Sep("MarkSeparator2", Mark),
    Item("MarkGotoPreviousMainMenuItem", Mark, I::DoGotoPreviousMark),
    Item("MarkGotoNextMainMenuItem", Mark, I::DoGotoNextMark),
    Sub(PrevSub, Mark, E::Document),
    Swatch("MarkGotoPreviousRedMainMenuItem", PrevSub, I::MarkGotoPreviousRedMainMenuItemClick, 1),
    Swatch("MarkGotoPreviousGreenMainMenuItem", PrevSub, I::MarkGotoPreviousGreenMainMenuItemClick,
           2),
    Swatch("MarkGotoPreviousBlueMainMenuItem", PrevSub, I::MarkGotoPreviousBlueMainMenuItemClick,
           3),
    Swatch("MarkGotoPreviousCyanMainMenuItem", PrevSub, I::MarkGotoPreviousCyanMainMenuItemClick,
           4),
    Swatch("MarkGotoPreviousMagentaMainMenuItem", PrevSub,
           I::MarkGotoPreviousMagentaMainMenuItemClick, 5),
    Swatch("MarkGotoPreviousYellowMainMenuItem", PrevSub,
           I::MarkGotoPreviousYellowMainMenuItemClick, 6),
    Sub(NextSub, Mark, E::Document),
    Swatch("MarkGotoNextRedMainMenuItem", NextSub, I::MarkGotoNextRedMainMenuItemClick, 1),
    Swatch("MarkGotoNextGreenMainMenuItem", NextSub, I::MarkGotoNextGreenMainMenuItemClick, 2),
    Swatch("MarkGotoNextBlueMainMenuItem", NextSub, I::MarkGotoNextBlueMainMenuItemClick, 3),
    Swatch("MarkGotoNextCyanMainMenuItem", NextSub, I::MarkGotoNextCyanMainMenuItemClick, 4),
    Swatch("MarkGotoNextMagentaMainMenuItem", NextSub, I::MarkGotoNextMagentaMainMenuItemClick, 5),
    Swatch("MarkGotoNextYellowMainMenuItem", NextSub, I::MarkGotoNextYellowMainMenuItemClick, 6),
    Sep("MarkSeparator3", Mark),
    Item("MarkGotoPreviousIdenticalMainMenuItem", Mark,
         I::MarkGotoPreviousIdenticalMainMenuItemClick),
    Item("MarkGotoNextIdenticalMainMenuItem", Mark, I::MarkGotoNextIdenticalMainMenuItemClick),

    Menu(Options, Main),
    Radio("OptionHexMainMenuItem", Options, I::HexClick, 1),
    Radio("OptionDecMainMenuItem", Options, I::DecClick, 1),
    Sep("OptionsSeparator1", Options),
    Radio("EnglishMenuItem", Options, I::EnglishMenuItemClick, 2),
    Radio("DeutschMenuItem", Options, I::DeutschMenuItemClick, 2),
    Sep("OptionsSeparator2", Options),
    Radio("OptionPrintMarksHatchedMenuItem", Options, I::OptionPrintMarksHatchedMenuItemClick, 3),
    Radio("OptionPrintMarksUsingColorsMenuItem", Options,
          I::OptionPrintMarksUsingColorsMenuItemClick, 3),
    Radio("OptionDoNotPrintMarksMenuItem", Options, I::OptionDoNotPrintMarksMenuItemClick, 3),
    Sep("OptionsSeparator3", Options),
    Check("CreatebackupfilesMenuItem", Options, I::CreatebackupfilesMenuItemClick),
    Check("OverwriteWarnMenuItem", Options, I::OverwriteWarnMenuItemClick),
    Check("KeepmarksonloadMenuItem", Options, I::KeepmarksonloadMenuItemClick),
    Check("OptionNoUnknownMenuItem", Options, I::OptionNoUnknownMenuItemClick),

    Menu(Help, Main),
    Item("HilfeInhaltMenuItem", Help, I::HilfeInhaltMenuItemClick),
    Sep("HelpSeparator1", Help),
    Item("Info2", Help, I::Info2Click),

    {ShortCutMenuName, Main, K::Menu, I::None, C::None, 0, -1, true, false, E::Untouched},
    Acc("ShiftAltBackAcc", I::EditRedoMainMenuItemClick),
    Acc("AltBackAcc", I::EditUndoMainMenuItemClick),
    Acc("BackAcc", I::DoBackspace),
    Acc("PageUpAcc", I::DoPageUp),
    Acc("PageDownAcc", I::DoPageDown),
    Acc("DownAcc", I::DoDown),
    Acc("UpAcc", I::DoUp),
    Acc("RightAcc", I::DoRight),
    Acc("LeftAcc", I::DoLeft),
    Acc("HomeAcc", I::DoHome),
    Acc("EndAcc", I::DoEnd),
    Acc("ShiftTabAcc", I::DoTab),
    Acc("TabAcc", I::DoTab),
    Acc("ShiftUpAcc", I::GotoPreviousIdenticalByteMainMenuItemClick),
    Acc("ShiftDownAcc", I::GotoNextIdenticalByteMainMenuItemClick),
    Acc("ShiftCtrlDownAcc", I::MarkGotoNextIdenticalMainMenuItemClick),
    Acc("ShiftCtrlUpAcc", I::MarkGotoPreviousIdenticalMainMenuItemClick),
    Acc("CtrlUpAcc", I::DoGotoPreviousMark),
    Acc("CtrlDownAcc", I::DoGotoNextMark),
    GatedAcc("ShiftCtrlLAcc", I::FindPreviousMainMenuItemClick),
    GatedAcc("CtrlLAcc", I::FindNextMainMenuItemClick),

    Swatch("MarkRedPopUpMenuItem", Popup, I::DoMarkRed, 1),
    Swatch("MarkGreenPopUpMenuItem", Popup, I::DoMarkGreen, 2),
    Swatch("MarkBluePopUpMenuItem", Popup, I::DoMarkBlue, 3),
    Swatch("MarkCyanPopUpMenuItem", Popup, I::DoMarkCyan, 4),
    Swatch("MarkMagentaPopUpMenuItem", Popup, I::DoMarkMagenta, 5),
    Swatch("MarkYellowPopUpMenuItem", Popup, I::DoMarkYellow, 6),
    Sep("PopupSeparator1", Popup),
    Swatch("MarkUnmarkPopUpMenuItem", Popup, I::DoUnmark, 0),
    Sep("PopupSeparator2", Popup),
    Item("MarkGotoPreviousPopUpMenuItem", Popup, I::DoGotoPreviousMark),
    Item("MarkGotoNextPopUpMenuItem", Popup, I::DoGotoNextMark),
    Sep("PopupSeparator3", Popup),
    Item("MarkGotoPreviousIdenticalPopUpMenuItem", Popup,
         I::MarkGotoPreviousIdenticalMainMenuItemClick),
    Item("MarkGotoNextIdenticalPopUpMenuItem", Popup, I::MarkGotoNextIdenticalMainMenuItemClick),
    Sep("PopupSeparator4", Popup),
    Item("GotoPreviousIdenticalBytePopUpMenuItem", Popup,
         I::GotoPreviousIdenticalByteMainMenuItemClick),
    Item("GotoNextIdenticalBytePopUpMenuItem", Popup, I::GotoNextIdenticalByteMainMenuItemClick),
};

} // namespace

// Callers see the whole array in order. KeyItemName in key_table counts a command's items in this
// order, so swapping two items of one command in one menu moves their keys.
std::span<const TMenuEntry> MenuEntries() {
    return Entries;
}

// The names are compared as text, not as pointers. Since names are unique over all menus, the
// first match is the entry.
const TMenuEntry* FindMenuEntry(std::string_view name) {
    for (const TMenuEntry& entry : Entries) {
        if (name == entry.Name) {
            return &entry;
        }
    }
    return nullptr;
}

// The result is rebuilt on each call. MenuChildren(MainMenuName) yields File, Edit, Mark, Options,
// Help and the shortcut menu, six entries in table order. A name that is no parent gives an empty
// vector.
std::vector<const TMenuEntry*> MenuChildren(std::string_view parent) {
    std::vector<const TMenuEntry*> children;
    for (const TMenuEntry& entry : Entries) {
        // Only direct children match: under the Mark menu, the two submenu entries appear but not
        // the swatches inside them.
        if (parent == entry.Parent) {
            children.push_back(&entry);
        }
    }
    return children;
}

TEnabledRule EnabledRule(const TMenuEntry& entry) {
    // FindNextMainMenuItem takes the rule its command has in the command table. The go-to submenus
    // return Document whatever their items do, and a separator returns Untouched.
    return entry.FollowsCommand ? CommandEntry(entry.Command).Enabled : entry.OwnRule;
}
