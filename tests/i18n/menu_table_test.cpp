/*
 * Checks the menu table, the key table and the caption table against each other and against fixed
 * expectations. It covers the order and count of each menu's items, unique names, parents that
 * come before their children, where separators stand, and handler sharing between the menu bar,
 * the context menu and the shortcut-only menu. It also covers radio groups, colour swatches,
 * caption coverage and key uniqueness. The helpers read the table only through MenuChildren,
 * MenuEntries and FindMenuEntry, and ItemNames drops separators, so every index and count below
 * counts real items alone. The menu bar and the context menu are parents with no Menu or Submenu
 * entry of their own, and several tests allow for that.
 */
#include "i18n/captions.h"
#include "i18n/key_table.h"
#include "i18n/menu_table.h"
#include "i18n/toolbar_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using K = TMenuEntryKind;

// Returns a menu's direct children in table order with separators dropped, so index 0 is the first
// real item even when a separator stands first; a parent with no children gives an empty vector.
std::vector<std::string> ItemNames(std::string_view parent) {
    std::vector<std::string> names;
    for (const TMenuEntry* entry : MenuChildren(parent)) {
        if (entry->Kind != K::Separator) {
            names.push_back(entry->Name);
        }
    }
    return names;
}

// An entry belongs to the context menu only when its Parent names that menu directly; Parent
// becomes a std::string so the names are compared as text, not as pointers.
bool InPopup(const TMenuEntry& entry) {
    return std::string(entry.Parent) == PopupMenuName;
}

// Reads the NeverShown flag; NamesAreUniqueAndParentsExist ties that flag to the shortcut menu's
// own entry and its direct children, so this is true for both.
bool InShortCutMenu(const TMenuEntry& entry) {
    return entry.NeverShown;
}

// The menu-bar item that a context-menu item mirrors.
std::string MainItemOf(const std::string& popupName) {
    std::string name = popupName;
    // Swaps the 13 characters of "PopUpMenuItem", e.g. "MarkUnmarkPopUpMenuItem" becomes
    // "MarkUnmarkMainMenuItem"; a name without that part makes find return npos and replace throw
    // std::out_of_range, so callers pass only context-menu names.
    name.replace(name.find("PopUpMenuItem"), 13, "MainMenuItem");
    return name;
}

TEST(MenuTable, ItemsStandInTheirOrder) {
    const struct {
        const char* Parent;
        size_t Index; // among the items, separators not counted
        const char* Name;
    } cases[] = {
        {MainMenuName, 0, "FileMainMenuItem"},
        {MainMenuName, 4, "HelpMainMenuItem"},
        {MainMenuName, 5, "Acc1"},
        {"FileMainMenuItem", 0, "NewMainMenuItem"},
        {"FileMainMenuItem", 4, "LoadFromClipboardMainMenuItem"},
        {"FileMainMenuItem", 6, "MarkOpenMainMenuItem"},
        {"FileMainMenuItem", 10, "EndMainMenuItem"},
        {"FileMainMenuItem", 11, "File0MenuItem"},
        {"FileMainMenuItem", 15, "File4MenuItem"},
        {"EditMainMenuItem", 0, "EditUndoMainMenuItem"},
        {"EditMainMenuItem", 8, "FindMainMenuItem"},
        {"EditMainMenuItem", 9, "FindPreviousMainMenuItem"},
        {"EditMainMenuItem", 10, "FindNextMainMenuItem"},
        {"EditMainMenuItem", 15, "GotoNextIdenticalByteMainMenuItem"},
        {"MarkMainMenuItem", 6, "MarkUnmarkMainMenuItem"},
        {"MarkMainMenuItem", 8, "MarkGotoPreviousMainMenuItem"},
        {"MarkMainMenuItem", 10, "MarkGotoPreviuosMainMenu"},
        {"MarkMainMenuItem", 11, "MarkGotoNextMainMenu"},
        {"MarkMainMenuItem", 13, "MarkGotoNextIdenticalMainMenuItem"},
        {"MarkGotoPreviuosMainMenu", 0, "MarkGotoPreviousRedMainMenuItem"},
        {"MarkGotoNextMainMenu", 5, "MarkGotoNextYellowMainMenuItem"},
        {"OptionsMainMenuItem", 2, "EnglishMenuItem"},
        {"OptionsMainMenuItem", 6, "OptionDoNotPrintMarksMenuItem"},
        {"OptionsMainMenuItem", 10, "OptionNoUnknownMenuItem"},
        {"HelpMainMenuItem", 1, "Info2"},
        {ShortCutMenuName, 0, "ShiftAltBackAcc"},
        {ShortCutMenuName, 12, "TabAcc"},
        {ShortCutMenuName, 20, "CtrlLAcc"},
        {PopupMenuName, 5, "MarkYellowPopUpMenuItem"},
        {PopupMenuName, 6, "MarkUnmarkPopUpMenuItem"},
        {PopupMenuName, 12, "GotoNextIdenticalBytePopUpMenuItem"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the parent and the index, e.g. "FileMainMenuItem 15", since one
        // loop covers every case.
        SCOPED_TRACE(std::string(c.Parent) + " " + std::to_string(c.Index));
        const std::vector<std::string> names = ItemNames(c.Parent);
        // The assertion ends the test before names[c.Index] could read past the end of a short
        // menu.
        ASSERT_LT(c.Index, names.size());
        EXPECT_EQ(names[c.Index], c.Name);
    }
}

TEST(MenuTable, EveryMenuHasAllItsItems) {
    // The counts leave out separators because they come from ItemNames; with ten keys, the check
    // below expects exactly eight Menu or Submenu entries.
    const std::map<std::string, size_t> counts = {
        {MainMenuName, 6},           {"FileMainMenuItem", 16},        {"EditMainMenuItem", 16},
        {"MarkMainMenuItem", 14},    {"MarkGotoPreviuosMainMenu", 6}, {"MarkGotoNextMainMenu", 6},
        {"OptionsMainMenuItem", 11}, {"HelpMainMenuItem", 2},         {ShortCutMenuName, 21},
        {PopupMenuName, 13},
    };
    size_t parents = 0;
    for (const TMenuEntry& entry : MenuEntries()) {
        if (entry.Kind == K::Menu || entry.Kind == K::Submenu) {
            ++parents;
            // Every menu or submenu entry must have an expected count, so a new submenu cannot
            // pass without one.
            EXPECT_TRUE(counts.contains(entry.Name)) << entry.Name;
        }
    }
    EXPECT_EQ(parents + 2, counts.size()); // plus the menu bar and the context menu
    for (const auto& [parent, count] : counts) {
        // A key that no entry names as its parent counts zero items and fails here.
        EXPECT_EQ(ItemNames(parent).size(), count) << parent;
    }
}

TEST(MenuTable, NamesAreUniqueAndParentsExist) {
    std::set<std::string> names;
    for (const TMenuEntry& entry : MenuEntries()) {
        // insert returns false in .second when the name is already in the set, which flags the
        // second and every later copy.
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name << " twice";
        // A lookup by name must return this very element of the table, which also means it finds
        // the first entry with that name.
        EXPECT_EQ(FindMenuEntry(entry.Name), &entry);
        const std::string parent = entry.Parent;
        if (parent == MainMenuName) {
            // Direct children of the menu bar must be top-level menus; context-menu children are
            // skipped because that menu has no entry to look up.
            EXPECT_EQ(entry.Kind, K::Menu) << entry.Name;
        } else if (parent != PopupMenuName) {
            const TMenuEntry* owner = FindMenuEntry(parent);
            // The assertion ends the whole test at the first orphan, so the entries after it go
            // unchecked until it is resolved.
            ASSERT_NE(owner, nullptr) << entry.Name;
            EXPECT_TRUE(owner->Kind == K::Menu || owner->Kind == K::Submenu) << entry.Name;
            // A child comes after its menu, so the window can build in one pass.
            EXPECT_LT(owner, &entry) << entry.Name;
        }
        // NeverShown must hold exactly for the shortcut menu's own entry and its direct children;
        // any other entry, a grandchild included, must leave it false.
        EXPECT_EQ(entry.NeverShown,
                  entry.Name == std::string(ShortCutMenuName) || parent == ShortCutMenuName)
            << entry.Name;
    }
    // An unknown name yields nullptr, which other lookups in these tests use to mean the name is
    // absent.
    EXPECT_EQ(FindMenuEntry("NoSuchMenuItem"), nullptr);
}

TEST(MenuTable, SeparatorsOnlyBetweenGroups) {
    // The context menu is added by name because the loop finds only Menu and Submenu entries; the
    // string_views point at names the table holds.
    std::vector<std::string_view> menus = {PopupMenuName};
    for (const TMenuEntry& entry : MenuEntries()) {
        if (entry.Kind == K::Menu || entry.Kind == K::Submenu) {
            menus.push_back(entry.Name);
        }
    }
    for (const std::string_view parent : menus) {
        const auto children = MenuChildren(parent);
        // An empty menu fails at once, since front and back below must not be called on an empty
        // container.
        ASSERT_FALSE(children.empty()) << parent;
        EXPECT_NE(children.front()->Kind, K::Separator) << parent;
        EXPECT_NE(children.back()->Kind, K::Separator) << parent;
        for (size_t i = 1; i < children.size(); ++i) {
            // Two separators in a row would draw an empty group; the check starts at index 1 so
            // that i - 1 stays in range.
            EXPECT_FALSE(children[i - 1]->Kind == K::Separator && children[i]->Kind == K::Separator)
                << parent << " " << i;
        }
    }
    // The context menu: after the colours, after Unmark, and between the three pairs.
    std::vector<std::string> afterSeparator;
    const auto popup = MenuChildren(PopupMenuName);
    // Stops one short of the end so that popup[i + 1] exists; a trailing separator is already
    // ruled out above.
    for (size_t i = 0; i + 1 < popup.size(); ++i) {
        if (popup[i]->Kind == K::Separator) {
            afterSeparator.push_back(popup[i + 1]->Name);
        }
    }
    // Comparing the whole vector also fixes the context menu at exactly four separators.
    EXPECT_EQ(afterSeparator,
              (std::vector<std::string>{"MarkUnmarkPopUpMenuItem", "MarkGotoPreviousPopUpMenuItem",
                                        "MarkGotoPreviousIdenticalPopUpMenuItem",
                                        "GotoPreviousIdenticalBytePopUpMenuItem"}));
    // The recent files follow Exit after their own separator.
    const auto file = MenuChildren("FileMainMenuItem");
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i]->Name == std::string(RecentFilesSeparatorName)) {
            // Checking i before indexing keeps file[i - 1] and file[i + 1] in range should the
            // separator stand first or last.
            ASSERT_TRUE(i > 0 && i + 1 < file.size());
            EXPECT_STREQ(file[i - 1]->Name, "EndMainMenuItem");
            EXPECT_STREQ(file[i + 1]->Name, "File0MenuItem");
        }
    }
    // The loop above passes silently when the separator is absent, so this confirms that the table
    // holds it.
    EXPECT_NE(FindMenuEntry(RecentFilesSeparatorName), nullptr);
}

TEST(MenuTable, EachMenuBarItemHasItsOwnHandler) {
    std::map<std::string, std::string> ownerOfHandler;
    for (const TMenuEntry& entry : MenuEntries()) {
        // Only commands, radios and checks take clicks; every other kind must have an empty
        // handler name, so the equality is checked both ways.
        const bool clickable =
            entry.Kind == K::Command || entry.Kind == K::Radio || entry.Kind == K::Check;
        EXPECT_EQ(clickable, std::string(HandlerName(entry.Command)) != "") << entry.Name;
        // Uniqueness is checked only on the menu bar, because context-menu and shortcut items must
        // reuse menu-bar handlers, as checked below, and TabAcc and ShiftTabAcc both call DoTab.
        if (clickable && !InPopup(entry) && !InShortCutMenu(entry)) {
            // emplace leaves the map unchanged when the handler is already taken, and it->second
            // then names the item that took it first.
            const auto [it, fresh] = ownerOfHandler.emplace(HandlerName(entry.Command), entry.Name);
            EXPECT_TRUE(fresh) << HandlerName(entry.Command) << " on " << it->second << " and "
                               << entry.Name;
        }
    }
    // The context menu mirrors menu-bar items and calls their handlers.
    for (const TMenuEntry* entry : MenuChildren(PopupMenuName)) {
        if (entry->Kind == K::Separator) {
            continue;
        }
        // The mirror is found by name, e.g. "MarkYellowPopUpMenuItem" leads to
        // "MarkYellowMainMenuItem", and both must call one handler.
        const TMenuEntry* main = FindMenuEntry(MainItemOf(entry->Name));
        ASSERT_NE(main, nullptr) << entry->Name;
        EXPECT_STREQ(HandlerName(entry->Command), HandlerName(main->Command)) << entry->Name;
    }
    // The shortcut-only items call a menu-bar command or move the cursor.
    const std::set<std::string> cursorCommands = {"DoBackspace", "DoPageUp", "DoPageDown", "DoUp",
                                                  "DoDown",      "DoLeft",   "DoRight",    "DoHome",
                                                  "DoEnd",       "DoTab"};
    for (const TMenuEntry* entry : MenuChildren(ShortCutMenuName)) {
        // By now ownerOfHandler holds only menu-bar handlers, so each shortcut item must call one
        // of those or one of the cursor commands above.
        EXPECT_TRUE(ownerOfHandler.contains(HandlerName(entry->Command)) ||
                    cursorCommands.contains(HandlerName(entry->Command)))
            << entry->Name << " calls " << HandlerName(entry->Command);
    }
    const struct {
        const char* Acc;
        const char* MainItem;
    } mirrors[] = {
        {"AltBackAcc", "EditUndoMainMenuItem"},
        {"ShiftAltBackAcc", "EditRedoMainMenuItem"},
        {"CtrlLAcc", "FindNextMainMenuItem"},
        {"ShiftCtrlLAcc", "FindPreviousMainMenuItem"},
        {"ShiftDownAcc", "GotoNextIdenticalByteMainMenuItem"},
        {"ShiftUpAcc", "GotoPreviousIdenticalByteMainMenuItem"},
        {"CtrlDownAcc", "MarkGotoNextMainMenuItem"},
        {"CtrlUpAcc", "MarkGotoPreviousMainMenuItem"},
        {"ShiftCtrlDownAcc", "MarkGotoNextIdenticalMainMenuItem"},
        {"ShiftCtrlUpAcc", "MarkGotoPreviousIdenticalMainMenuItem"},
    };
    // Ties each of these accelerators to the one menu-bar item whose handler it shares.
    for (const auto& m : mirrors) {
        EXPECT_STREQ(HandlerName(FindMenuEntry(m.Acc)->Command),
                     HandlerName(FindMenuEntry(m.MainItem)->Command))
            << m.Acc;
    }
    EXPECT_STREQ(HandlerName(FindMenuEntry("TabAcc")->Command), "DoTab");
    EXPECT_STREQ(HandlerName(FindMenuEntry("ShiftTabAcc")->Command), "DoTab");
}

TEST(MenuTable, RadioGroupsAndCheckItemsOfTheOptions) {
    std::map<int, std::vector<std::string>> groups;
    std::vector<std::string> checks;
    // lastGroup holds the previous child's group, which is 0 for any child that is not a radio;
    // closed collects groups whose run has ended.
    int lastGroup = 0;
    std::set<int> closed;
    for (const TMenuEntry* entry : MenuChildren("OptionsMainMenuItem")) {
        if (entry->Kind == K::Radio) {
            // A group's items stand together.
            EXPECT_FALSE(closed.contains(entry->RadioGroup)) << entry->Name;
            groups[entry->RadioGroup].push_back(entry->Name);
        } else if (entry->Kind == K::Check) {
            checks.push_back(entry->Name);
        }
        // Leaving a non-zero group closes it: with children in groups 1, 1, 0, 2, group 1 closes
        // at the 0, so a later radio in group 1 fails the check above. Closing runs after that
        // check, so a radio is never flagged by its own change of group.
        if (lastGroup != 0 && entry->RadioGroup != lastGroup) {
            closed.insert(lastGroup);
        }
        lastGroup = entry->RadioGroup;
    }
    EXPECT_EQ(groups[1],
              (std::vector<std::string>{"OptionHexMainMenuItem", "OptionDecMainMenuItem"}));
    EXPECT_EQ(groups[2], (std::vector<std::string>{"EnglishMenuItem", "DeutschMenuItem"}));
    // With the eleven Options items expected earlier, 2 + 2 + 3 radios and 4 checks leave no other
    // item there.
    EXPECT_EQ(groups[3].size(), 3u);
    // groups[n] inserts an empty group when n is missing, and a stray group number such as 4 would
    // push this count above three.
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(checks.size(), 4u);
    for (const TMenuEntry& entry : MenuEntries()) {
        // RadioGroup is non-zero exactly for radios, so every other child reads as 0 in the run
        // tracking above.
        EXPECT_EQ(entry.Kind == K::Radio, entry.RadioGroup != 0) << entry.Name;
        if (entry.Kind == K::Radio || entry.Kind == K::Check) {
            // Radios and checks live only under Options, so the scan of its children above sees
            // all of them.
            EXPECT_STREQ(entry.Parent, "OptionsMainMenuItem") << entry.Name;
        }
    }
}

TEST(MenuTable, ColourItemsAreSwatchesInColourOrder) {
    // Codes are listed per parent in table order; 0 follows 1 to 6 only in the Mark menu and the
    // context menu.
    const std::map<std::string, std::vector<int>> expected = {
        {"MarkMainMenuItem", {1, 2, 3, 4, 5, 6, 0}},
        {"MarkGotoPreviuosMainMenu", {1, 2, 3, 4, 5, 6}},
        {"MarkGotoNextMainMenu", {1, 2, 3, 4, 5, 6}},
        {PopupMenuName, {1, 2, 3, 4, 5, 6, 0}},
    };
    std::map<std::string, std::vector<int>> codes;
    for (const TMenuEntry& entry : MenuEntries()) {
        // A swatch caption and a non-negative SwatchCode go together; a negative code marks an
        // entry that has no swatch.
        EXPECT_EQ(entry.Caption == TCaptionSource::Swatch, entry.SwatchCode >= 0) << entry.Name;
        if (entry.SwatchCode >= 0) {
            codes[entry.Parent].push_back(entry.SwatchCode);
            EXPECT_NE(MarkColorName(entry.SwatchCode, 9), nullptr);
        }
    }
    // Comparing the whole map also rules out swatches under any other parent.
    EXPECT_EQ(codes, expected);
}

TEST(MenuTable, CaptionTableCoversExactlyTheTableCaptions) {
    for (const TMenuEntry& entry : MenuEntries()) {
        // Captions are looked up by component name, so a toolbar button named like a menu item
        // would share one caption; the toolbar test checks that no button takes a menu name.
        const TCaptionEntry* caption = FindCaption(entry.Name);
        if (entry.Caption == TCaptionSource::Table) {
            ASSERT_NE(caption, nullptr) << entry.Name;
            EXPECT_EQ(caption->Kind, TCaptionKind::Caption) << entry.Name;
        } else {
            EXPECT_EQ(caption, nullptr) << entry.Name << " gets its caption elsewhere";
        }
    }
    for (const char* stateItem :
         {"EditUndoMainMenuItem", "EditRedoMainMenuItem", "File0MenuItem", "File4MenuItem"}) {
        EXPECT_EQ(FindMenuEntry(stateItem)->Caption, TCaptionSource::State) << stateItem;
    }
    const std::set<std::string> dialogs = {"OpenDialog", "SaveDialog", "MarksOpenDialog",
                                           "MarksSaveDialog"};
    std::set<std::string> titled;
    for (const TCaptionEntry& caption : CaptionEntries()) {
        // Every caption entry must point at something that exists: a menu entry, a speed button or
        // one of the four dialogs.
        switch (caption.Kind) {
        case TCaptionKind::Caption:
            EXPECT_NE(FindMenuEntry(caption.Component), nullptr) << caption.Component;
            break;
        case TCaptionKind::Hint:
            EXPECT_NE(FindSpeedButton(caption.Component), nullptr) << caption.Component;
            break;
        case TCaptionKind::DialogTitle:
            titled.insert(caption.Component);
            break;
        }
    }
    // Set equality means each of the four dialogs has a title and no other name does.
    EXPECT_EQ(titled, dialogs);
    for (const TSpeedButtonEntry& button : SpeedButtonEntries()) {
        // Every toolbar button needs a hint, the reverse of the Hint case above.
        const TCaptionEntry* hint = FindCaption(button.Name);
        ASSERT_NE(hint, nullptr) << button.Name;
        EXPECT_EQ(hint->Kind, TCaptionKind::Hint) << button.Name;
    }
}

TEST(KeyTable, EveryKeyCallsOneItem) {
    std::map<int, std::string> itemOfKey;
    for (const TKeyBinding& binding : KeyBindings()) {
        const TMenuEntry* entry = FindMenuEntry(binding.Component);
        ASSERT_NE(entry, nullptr) << binding.Component;
        // FindKeyBinding returns one binding per component, so a second binding on the same item
        // is not the one returned and fails here.
        EXPECT_EQ(FindKeyBinding(binding.Component), &binding) << "two keys on one item";
        EXPECT_EQ(binding.ShownOnly, InPopup(*entry)) << binding.Component;
        if (binding.ShownOnly) {
            // The context menu shows the key that its menu-bar item carries.
            const TKeyBinding* main = FindKeyBinding(MainItemOf(binding.Component));
            ASSERT_NE(main, nullptr) << binding.Component;
            EXPECT_EQ(main->Key, binding.Key) << binding.Component;
        } else {
            // toCombined folds the modifiers and the key into one int, so Ctrl+C and plain C are
            // different map keys; shown-only bindings stay out because they repeat their menu-bar
            // item's key.
            const auto [it, fresh] = itemOfKey.emplace(binding.Key.toCombined(), entry->Name);
            EXPECT_TRUE(fresh) << "one key on " << it->second << " and " << entry->Name;
        }
    }
    for (const TMenuEntry& entry : MenuEntries()) {
        // Shortcut-only items are never shown, and context-menu items display a key, so each such
        // command needs a binding.
        if (entry.Kind == K::Command && (InShortCutMenu(entry) || InPopup(entry))) {
            EXPECT_NE(FindKeyBinding(entry.Name), nullptr) << entry.Name << " has no key";
        }
    }
    const struct {
        QKeyCombination Key;
        const char* Item;
    } spots[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_C), "MarkCyanMainMenuItem"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Y), "MarkYellowMainMenuItem"},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F3), "FindNextMainMenuItem"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_L), "CtrlLAcc"},
        {QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Backspace),
         "ShiftAltBackAcc"},
        {QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Insert),
         "AppendBytesMainMenuItem"},
        {QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Up), "ShiftCtrlUpAcc"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab), "ShiftTabAcc"},
    };
    for (const auto& s : spots) {
        // operator[] inserts an empty name for a key that no item binds, so a missing key shows up
        // as a mismatch with an empty string.
        EXPECT_EQ(itemOfKey[s.Key.toCombined()], s.Item);
    }
    // Items without a key of their own.
    for (const char* item : {"MarkUnmarkAllMainMenuItem", "MarkGotoNextRedMainMenuItem",
                             "FileSaveAsMainMenuItem", "Info2", "EnglishMenuItem"}) {
        EXPECT_EQ(FindKeyBinding(item), nullptr) << item;
    }
}

} // namespace
