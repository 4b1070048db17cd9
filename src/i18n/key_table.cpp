/*
 * A constant table names each key by command, place and index rather than by item name.
 * KeyItemName turns an entry into the name of its menu item by scanning the menu table, so the Nth
 * of an entry depends on the order of that table. KeyBindings resolves every entry once, on its
 * first call, and FindKeyBinding searches the resolved list by component name.
 */
#include "i18n/key_table.h"

#include "i18n/menu_table.h"

#include <vector>

namespace {

using I = TCommandId;
using P = TKeyPlace;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
constexpr Qt::KeyboardModifiers ShiftAlt = Qt::ShiftModifier | Qt::AltModifier;

// Bind puts the key on the command's menu-bar item, the one whose binding is live.
constexpr TKeyEntry Bind(I command, Qt::KeyboardModifiers modifiers, Qt::Key key) {
    return {command, P::MenuBar, QKeyCombination(modifiers, key), 0};
}
// Shown puts the key on the context-menu item; ResolveBindings marks it ShownOnly, so the key is
// displayed there but bound only on the menu-bar item.
constexpr TKeyEntry Shown(I command, Qt::KeyboardModifiers modifiers, Qt::Key key) {
    return {command, P::PopUp, QKeyCombination(modifiers, key), 0};
}
// Acc puts the key on an item of the hidden shortcut menu; nth picks among several items of one
// command there.
constexpr TKeyEntry Acc(I command, Qt::KeyboardModifiers modifiers, Qt::Key key, int nth = 0) {
    return {command, P::ShortCut, QKeyCombination(modifiers, key), nth};
}

// KeyBindings keeps this order, and FindKeyBinding returns the first binding of a name. Tab takes
// nth 1 and Shift+Tab nth 0 because the menu table lists ShiftTabAcc before TabAcc, and both run
// DoTab.
constexpr TKeyEntry Entries[] = {
    Bind(I::NewMainMenuItemClick, Ctrl, Qt::Key_N),
    Bind(I::DoOpenFromFile, Ctrl, Qt::Key_O),
    Bind(I::DoSave, Ctrl, Qt::Key_S),
    Bind(I::FileInfoStatistikMainMenuItemClick, Ctrl, Qt::Key_I),
    Bind(I::EditUndoMainMenuItemClick, Ctrl, Qt::Key_Z),
    Bind(I::EditRedoMainMenuItemClick, ShiftCtrl, Qt::Key_Z),
    Acc(I::EditUndoMainMenuItemClick, Alt, Qt::Key_Backspace),
    Acc(I::EditRedoMainMenuItemClick, ShiftAlt, Qt::Key_Backspace),
    Acc(I::DoBackspace, None, Qt::Key_Backspace),
    Bind(I::DoDelete, None, Qt::Key_Delete),
    Bind(I::DeleteBytesMainMenuItemClick, Shift, Qt::Key_Delete),
    Bind(I::DoInsert, None, Qt::Key_Insert),
    Bind(I::InsertBytesMainMenuItemClick, Shift, Qt::Key_Insert),
    Bind(I::DoAppendByte, Ctrl, Qt::Key_Insert),
    Bind(I::AppendBytesMainMenuItemClick, ShiftCtrl, Qt::Key_Insert),
    Bind(I::FindMainMenuItemClick, Ctrl, Qt::Key_F),
    Bind(I::ReplaceMainMenuItemClick, Ctrl, Qt::Key_E),
    Bind(I::FindNextMainMenuItemClick, None, Qt::Key_F3),
    Acc(I::FindNextMainMenuItemClick, Ctrl, Qt::Key_L),
    Bind(I::FindPreviousMainMenuItemClick, Shift, Qt::Key_F3),
    Acc(I::FindPreviousMainMenuItemClick, ShiftCtrl, Qt::Key_L),
    Bind(I::DoGoto, Ctrl, Qt::Key_T),
    Bind(I::GotoNextIdenticalByteMainMenuItemClick, Shift, Qt::Key_Right),
    Acc(I::GotoNextIdenticalByteMainMenuItemClick, Shift, Qt::Key_Down),
    Shown(I::GotoNextIdenticalByteMainMenuItemClick, Shift, Qt::Key_Right),
    Bind(I::GotoPreviousIdenticalByteMainMenuItemClick, Shift, Qt::Key_Left),
    Acc(I::GotoPreviousIdenticalByteMainMenuItemClick, Shift, Qt::Key_Up),
    Shown(I::GotoPreviousIdenticalByteMainMenuItemClick, Shift, Qt::Key_Left),
    Bind(I::DoMarkRed, Ctrl, Qt::Key_R),
    Bind(I::DoMarkGreen, Ctrl, Qt::Key_G),
    Bind(I::DoMarkBlue, Ctrl, Qt::Key_B),
    Bind(I::DoMarkCyan, Ctrl, Qt::Key_C),
    Bind(I::DoMarkMagenta, Ctrl, Qt::Key_M),
    Bind(I::DoMarkYellow, Ctrl, Qt::Key_Y),
    Shown(I::DoMarkRed, Ctrl, Qt::Key_R),
    Shown(I::DoMarkGreen, Ctrl, Qt::Key_G),
    Shown(I::DoMarkBlue, Ctrl, Qt::Key_B),
    Shown(I::DoMarkCyan, Ctrl, Qt::Key_C),
    Shown(I::DoMarkMagenta, Ctrl, Qt::Key_M),
    Shown(I::DoMarkYellow, Ctrl, Qt::Key_Y),
    Bind(I::DoUnmark, Ctrl, Qt::Key_U),
    Shown(I::DoUnmark, Ctrl, Qt::Key_U),
    Bind(I::DoGotoNextMark, Ctrl, Qt::Key_Right),
    Acc(I::DoGotoNextMark, Ctrl, Qt::Key_Down),
    Shown(I::DoGotoNextMark, Ctrl, Qt::Key_Right),
    Bind(I::DoGotoPreviousMark, Ctrl, Qt::Key_Left),
    Acc(I::DoGotoPreviousMark, Ctrl, Qt::Key_Up),
    Shown(I::DoGotoPreviousMark, Ctrl, Qt::Key_Left),
    Bind(I::MarkGotoNextIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Right),
    Acc(I::MarkGotoNextIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Down),
    Shown(I::MarkGotoNextIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Right),
    Bind(I::MarkGotoPreviousIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Left),
    Acc(I::MarkGotoPreviousIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Up),
    Shown(I::MarkGotoPreviousIdenticalMainMenuItemClick, ShiftCtrl, Qt::Key_Left),
    Bind(I::HexClick, Ctrl, Qt::Key_H),
    Bind(I::DecClick, Ctrl, Qt::Key_D),
    Bind(I::HilfeInhaltMenuItemClick, None, Qt::Key_F1),
    Acc(I::DoPageUp, None, Qt::Key_PageUp),
    Acc(I::DoPageDown, None, Qt::Key_PageDown),
    Acc(I::DoUp, None, Qt::Key_Up),
    Acc(I::DoDown, None, Qt::Key_Down),
    Acc(I::DoLeft, None, Qt::Key_Left),
    Acc(I::DoRight, None, Qt::Key_Right),
    Acc(I::DoHome, None, Qt::Key_Home),
    Acc(I::DoEnd, None, Qt::Key_End),
    Acc(I::DoTab, None, Qt::Key_Tab, 1),
    // Qt delivers this as Shift+Backtab; its shortcut matching also tries Shift+Tab.
    Acc(I::DoTab, Shift, Qt::Key_Tab),
};

// Only the direct parent is looked at: items of the shortcut menu are ShortCut and items of the
// context menu are PopUp. Everything else counts as MenuBar, including items inside submenus of
// the menu bar.
TKeyPlace PlaceOf(const TMenuEntry& item) {
    if (std::string_view(item.Parent) == ShortCutMenuName) {
        return P::ShortCut;
    }
    return std::string_view(item.Parent) == PopupMenuName ? P::PopUp : P::MenuBar;
}

// One binding per entry, in table order. An entry that names no menu item gets a null Component,
// which FindKeyBinding skips.
std::vector<TKeyBinding> ResolveBindings() {
    std::vector<TKeyBinding> bindings;
    for (const TKeyEntry& entry : Entries) {
        bindings.push_back({KeyItemName(entry), entry.Key, entry.Place == P::PopUp});
    }
    return bindings;
}

} // namespace

std::span<const TKeyEntry> KeyEntries() {
    return Entries;
}

const char* KeyItemName(const TKeyEntry& entry) {
    // seen counts the matching items, and the post-increment compares the count before this item.
    // So nth 0 takes the first match and nth 1 the second; for DoTab in ShortCut place,
    // ShiftTabAcc is seen as 0 and TabAcc as 1.
    int seen = 0;
    for (const TMenuEntry& item : MenuEntries()) {
        if (item.Command == entry.Command && PlaceOf(item) == entry.Place && seen++ == entry.Nth) {
            return item.Name;
        }
    }
    // Reached when fewer than nth plus one items match, for example when the command has no item
    // in that place.
    return nullptr;
}

std::span<const TKeyBinding> KeyBindings() {
    // The function-local static is built on the first call only, and later calls return views of
    // that same vector.
    static const std::vector<TKeyBinding> bindings = ResolveBindings();
    return bindings;
}

// A linear search; if two bindings carried one name, only the first in table order would be found.
const TKeyBinding* FindKeyBinding(std::string_view component) {
    for (const TKeyBinding& binding : KeyBindings()) {
        if (binding.Component != nullptr && component == binding.Component) {
            return &binding;
        }
    }
    return nullptr;
}
