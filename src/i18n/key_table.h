#pragma once

#include "commands/command_table.h"

#include <QKeyCombination>

#include <span>
#include <string_view>

// Which key belongs to which menu item. The same in both languages; the window assigns them
// whenever it sets the captions. A key sits on its item, so it works only while the item is
// enabled.

// Where the item that carries a key is.
enum class TKeyPlace {
    MenuBar,  // the command's item in the menu bar
    PopUp,    // its item in the context menu: shows the menu-bar item's key, binds nothing
    ShortCut, // its item in the shortcut-only menu that is never shown
};

// A key as the table writes it: the command and where its item is, so that a wrong one does not
// compile.
struct TKeyEntry {
    TCommandId Command;
    TKeyPlace Place;
    QKeyCombination Key;
    // Which of the command's items in that place, when it has several there (Tab and Shift+Tab
    // both run DoTab).
    int Nth;
};

std::span<const TKeyEntry> KeyEntries();

// The item a key entry names; nullptr when the menu table has no such item.
const char* KeyItemName(const TKeyEntry& entry);

// A key with the name of its item, in the order of KeyEntries().
struct TKeyBinding {
    const char* Component;
    QKeyCombination Key;
    // The context-menu items show the key of their menu-bar item, which carries the binding;
    // binding it twice would make the key ambiguous.
    bool ShownOnly;
};

std::span<const TKeyBinding> KeyBindings();

// nullptr when the item has no key.
const TKeyBinding* FindKeyBinding(std::string_view component);
