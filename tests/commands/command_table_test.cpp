/*
 * Checks the static menu, speed-button, command and key tables against one another, and the rules
 * that turn a command's entry into an enabled or checked state. Menu entries and speed buttons
 * point at commands by id, `CommandEntry` maps an id back to its table element, and each command
 * carries an enabled rule and a checked rule. `EnabledBy` reads an enabled rule against a set of
 * conditions, and `CheckedBy` reads a checked rule against the settings, the hex mode and the
 * language. The key table names menu items, so the three tables must agree for the key bindings to
 * run the right command.
 */
#include "commands/command_table.h"
#include "files/settings.h"
#include "i18n/key_table.h"
#include "i18n/language.h"
#include "i18n/menu_table.h"
#include "i18n/toolbar_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using E = TEnabledRule;
using K = TMenuEntryKind;

// Clickable kinds (Command, Radio, Check) carry a command and all other kinds carry None. Each
// command must be reached by at least one item or button, has a unique handler name, and there are
// 81 commands.
TEST(CommandTable, EveryItemHasACommandAndEveryCommandIsReached) {
    std::set<TCommandId> reached;
    for (const TMenuEntry& entry : MenuEntries()) {
        const bool clickable =
            entry.Kind == K::Command || entry.Kind == K::Radio || entry.Kind == K::Check;
        EXPECT_EQ(clickable, entry.Command != TCommandId::None) << entry.Name;
        reached.insert(entry.Command);
    }
    for (const TSpeedButtonEntry& button : SpeedButtonEntries()) {
        EXPECT_NE(button.Command, TCommandId::None) << button.Name;
        reached.insert(button.Command);
    }
    std::set<std::string> handlers;
    for (const TCommandEntry& command : CommandEntries()) {
        // Compares addresses: the lookup by id must return this very table element, which also
        // shows the ids are unique.
        EXPECT_EQ(&CommandEntry(command.Id), &command) << command.Handler;
        EXPECT_TRUE(handlers.insert(command.Handler).second) << command.Handler;
        EXPECT_TRUE(reached.contains(command.Id)) << command.Handler << " has no item or button";
    }
    EXPECT_EQ(CommandEntries().size(), 81u);
    EXPECT_STREQ(HandlerName(TCommandId::None), "");
    // Every key names an item that runs its command, and the bindings are those items.
    ASSERT_EQ(KeyBindings().size(), KeyEntries().size());
    for (std::size_t i = 0; i < KeyEntries().size(); ++i) {
        const TKeyEntry& key = KeyEntries()[i];
        const char* name = KeyItemName(key);
        // A null name means no menu item carries this key's command.
        ASSERT_NE(name, nullptr) << HandlerName(key.Command) << " has no item for its key";
        const TMenuEntry* entry = FindMenuEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_NE(entry->Command, TCommandId::None) << name;
        EXPECT_EQ(entry->Command, key.Command) << name;
        EXPECT_STREQ(KeyBindings()[i].Component, name);
        EXPECT_EQ(KeyBindings()[i].Key, key.Key) << name;
    }
}

// The enabled states of every item and button, as the command-state refresh sets them.
TEST(CommandTable, ItemsAndButtonsAreEnabledByTheirRules) {
    // Lists, for each rule, the names it applies to; it is turned around into `wanted` below so
    // each name can be looked up.
    const std::map<E, std::set<std::string>> expected = {
        {E::Always,
         {"NewMainMenuItem",
          "FileOpenMainMenuItem",
          "EndMainMenuItem",
          "AppendByteMainMenuItem",
          "AppendBytesMainMenuItem",
          "HilfeInhaltMenuItem",
          "OptionHexMainMenuItem",
          "OptionDecMainMenuItem",
          "EnglishMenuItem",
          "DeutschMenuItem",
          "OptionPrintMarksHatchedMenuItem",
          "OptionPrintMarksUsingColorsMenuItem",
          "OptionDoNotPrintMarksMenuItem",
          "CreatebackupfilesMenuItem",
          "OverwriteWarnMenuItem",
          "KeepmarksonloadMenuItem",
          "OptionNoUnknownMenuItem",
          "OpenSB",
          "HexSpeedButton",
          "DecSpeedButton",
          "DezSpeedButton"}},
        {E::Document,
         {"FileSaveMainMenuItem",
          "FileSaveAsMainMenuItem",
          "CompareMenuItem",
          "FilePrintMainMenuItem",
          "FileInfoStatistikMainMenuItem",
          "DeleteByteMainMenuItem",
          "DeleteBytesMainMenuItem",
          "InsertByteMainMenuItem",
          "InsertBytesMainMenuItem",
          "FindMainMenuItem",
          "ReplaceMainMenuItem",
          "FindAndMarkMainMenuItem",
          "GotoMainMenuItem",
          "GotoNextIdenticalByteMainMenuItem",
          "GotoPreviousIdenticalByteMainMenuItem",
          "MarkRedMainMenuItem",
          "MarkGreenMainMenuItem",
          "MarkBlueMainMenuItem",
          "MarkCyanMainMenuItem",
          "MarkMagentaMainMenuItem",
          "MarkYellowMainMenuItem",
          "MarkUnmarkMainMenuItem",
          "MarkUnmarkAllMainMenuItem",
          "MarkGotoNextMainMenuItem",
          "MarkGotoPreviousMainMenuItem",
          "MarkGotoNextMainMenu",
          "MarkGotoPreviuosMainMenu",
          "MarkGotoNextIdenticalMainMenuItem",
          "MarkGotoPreviousIdenticalMainMenuItem",
          "MarkOpenMainMenuItem",
          "MarkSaveAsMainMenuItem",
          "MarkRedPopUpMenuItem",
          "MarkGreenPopUpMenuItem",
          "MarkBluePopUpMenuItem",
          "MarkCyanPopUpMenuItem",
          "MarkMagentaPopUpMenuItem",
          "MarkYellowPopUpMenuItem",
          "MarkUnmarkPopUpMenuItem",
          "MarkGotoNextPopUpMenuItem",
          "MarkGotoPreviousPopUpMenuItem",
          "MarkGotoNextIdenticalPopUpMenuItem",
          "MarkGotoPreviousIdenticalPopUpMenuItem",
          "GotoNextIdenticalBytePopUpMenuItem",
          "GotoPreviousIdenticalBytePopUpMenuItem",
          "SaveSB",
          "SaveAsSB",
          "PrintSB",
          "InfoSB",
          "FindSB",
          "ReplaceSB",
          "FindAndMarkSB"}},
        {E::ClipboardFormat, {"LoadFromClipboardMainMenuItem"}},
        {E::FindAgain,
         {"FindNextMainMenuItem", "FindPreviousMainMenuItem", "CtrlLAcc", "ShiftCtrlLAcc",
          "FindNextSB", "FindPreviousSB"}},
        {E::CanUndo, {"EditUndoMainMenuItem"}},
        {E::CanRedo, {"EditRedoMainMenuItem"}},
    };
    std::map<std::string, E> wanted;
    for (const auto& [rule, names] : expected) {
        for (const std::string& name : names) {
            wanted[name] = rule;
        }
    }
    // Everything else, the hidden cursor items among them, is left alone.
    const auto rule = [&](const std::string& name) {
        const auto it = wanted.find(name);
        return it == wanted.end() ? E::Untouched : it->second;
    };
    std::size_t seen = 0;
    for (const TMenuEntry& entry : MenuEntries()) {
        // Menu entries are checked through EnabledRule, while buttons are checked through their
        // command's Enabled rule directly.
        EXPECT_EQ(EnabledRule(entry), rule(entry.Name)) << entry.Name;
        seen += wanted.contains(entry.Name) ? 1 : 0;
    }
    for (const TSpeedButtonEntry& button : SpeedButtonEntries()) {
        EXPECT_EQ(CommandEntry(button.Command).Enabled, rule(button.Name)) << button.Name;
        seen += wanted.contains(button.Name) ? 1 : 0;
    }
    // Counts the names that appear in some table; a misspelt name in `expected` would make this
    // smaller than `wanted`.
    EXPECT_EQ(seen, wanted.size()) << "a name above is in no table";
}

TEST(CommandTable, RulesReadTheirConditions) {
    // A default-built set of conditions is expected to enable none of the conditional rules.
    const TCommandConditions none;
    TCommandConditions all;
    all.Document = all.ClipboardFormat = all.FindAccepted = all.CanUndo = all.CanRedo = true;
    TCommandConditions confirmedWithoutDocument;
    confirmedWithoutDocument.FindAccepted = true;
    for (const E rule : {E::Document, E::ClipboardFormat, E::FindAgain, E::CanUndo, E::CanRedo}) {
        EXPECT_EQ(EnabledBy(rule, none), false);
        EXPECT_EQ(EnabledBy(rule, all), true);
    }
    // FindAgain needs a document as well as an accepted find, so FindAccepted alone is not enough.
    EXPECT_EQ(EnabledBy(E::FindAgain, confirmedWithoutDocument), false);
    EXPECT_EQ(EnabledBy(E::Always, none), true);
    // Untouched yields no value at all, so the refresh leaves such an item's enabled state alone.
    EXPECT_EQ(EnabledBy(E::Untouched, all), std::nullopt);
}

// The check marks of the Options menu follow the display mode, the language and the settings.
TEST(CommandTable, OptionItemsShowTheirSettingAsCheckMark) {
    // A mix of true and false values, so a check mark that read the wrong setting would show up.
    TSettings settings;
    settings.NoUnknown = false;
    settings.KeepMarksOnLoad = true;
    settings.CreateBackUp = false;
    settings.OverwriteWarning = true;
    settings.PrintMarksHatched = false;
    settings.PrintMarksUsingColors = true;
    settings.DoNotPrintMarks = false;
    const struct {
        const char* Item;
        bool Checked;
    } cases[] = {
        {"OptionHexMainMenuItem", false},
        {"OptionDecMainMenuItem", true},
        {"EnglishMenuItem", false},
        {"DeutschMenuItem", true},
        {"OptionNoUnknownMenuItem", false},
        {"KeepmarksonloadMenuItem", true},
        {"CreatebackupfilesMenuItem", false},
        {"OverwriteWarnMenuItem", true},
        {"OptionPrintMarksHatchedMenuItem", false},
        {"OptionPrintMarksUsingColorsMenuItem", true},
        {"OptionDoNotPrintMarksMenuItem", false},
    };
    std::set<std::string> checked;
    for (const auto& c : cases) {
        const TMenuEntry* entry = FindMenuEntry(c.Item);
        ASSERT_NE(entry, nullptr) << c.Item;
        const TCheckedRule rule = CommandEntry(entry->Command).Checked;
        // Read with decimal mode (hex false) and German, so Dec and Deutsch are checked and Hex
        // and English are not.
        EXPECT_EQ(CheckedBy(rule, settings, false, LangGerman), c.Checked) << c.Item;
        checked.insert(c.Item);
    }
    // Flipping the mode and the language flips their pairs.
    const auto checkedOf = [&](const char* item, bool hex, int language) {
        return CheckedBy(CommandEntry(FindMenuEntry(item)->Command).Checked, settings, hex,
                         language);
    };
    EXPECT_EQ(checkedOf("OptionHexMainMenuItem", true, LangEnglish), true);
    EXPECT_EQ(checkedOf("OptionDecMainMenuItem", true, LangEnglish), false);
    // Language 12 counts as English for the check marks.
    EXPECT_EQ(checkedOf("EnglishMenuItem", true, 12), true);
    EXPECT_EQ(checkedOf("DeutschMenuItem", true, 12), false);
    // No other item carries a check mark.
    for (const TMenuEntry& entry : MenuEntries()) {
        if (entry.Command != TCommandId::None && !checked.contains(entry.Name)) {
            EXPECT_EQ(CommandEntry(entry.Command).Checked, TCheckedRule::None) << entry.Name;
        }
    }
}

} // namespace
