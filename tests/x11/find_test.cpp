// Find, Find next and Find previous through the real window with keys only, in English with
// hexadecimal cells and in German with decimal cells, each checked by the bytes typed over the
// hits and saved to disk.

#include "x11/document_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11;
using namespace std::chrono_literals;

struct Find : TDocumentSession {
    // Opens the find dialog from its key, checks its title and types into it.
    static void RunDialog(TEditor& editor, const std::string& title,
                          const std::vector<std::string>& keys) {
        ASSERT_TRUE(editor.SendKeys({"ctrl+f"}));
        const std::optional<TWindow> dialog = editor.WaitForOtherWindow(title);
        ASSERT_TRUE(dialog.has_value()) << editor.Log();
        ASSERT_TRUE(editor.SendKeys(keys, dialog->Id));
        ASSERT_TRUE(editor.WaitForFocus());
    }
};

TEST_F(Find, HitsInBothLanguagesAndBothModes) {
    { std::ofstream(Path(), std::ios::binary) << "xxABxxabxxABxx"; }
    TEditor editor(Server, User, {Path()}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();

    // English, hexadecimal: the pattern typed in the hexadecimal field, confirmed with Return.
    RunDialog(editor, "Find", {"4", "1", "4", "2", "Return"}); // the hit at 2
    ASSERT_TRUE(editor.TypeKeys({"F3", "5", "a"}));            // next: 10 becomes 5A
    ASSERT_TRUE(editor.TypeKeys({"shift+F3", "6", "1"}));      // previous: 2 becomes 61
    EXPECT_EQ(SaveAndRead(editor, "alt+y", "xxaBxxabxxZBxx"), "xxaBxxabxxZBxx");

    // German, decimal: without case from the cursor (on byte 3) the next hit is "ab" at 6.
    ASSERT_TRUE(editor.TypeKeys({"alt+o", "g", "ctrl+d"}));
    RunDialog(editor, "Suchen", {"alt+k", "Return"});
    ASSERT_TRUE(editor.TypeKeys({"Tab", "Z"}));          // its character becomes Z
    ASSERT_TRUE(editor.TypeKeys({"shift+ctrl+l", "Q"})); // previous, in the characters: "aB" at 2
    ASSERT_TRUE(editor.TypeKeys({"ctrl+l", "W"}));       // no next hit: the cursor stays on 3
    EXPECT_EQ(SaveAndRead(editor, "alt+j", "xxQWxxZbxxZBxx"), "xxQWxxZbxxZBxx");

    ASSERT_TRUE(editor.TypeKeys({"alt+o", "e"})); // back to English, where Quit finds its keys
    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

} // namespace
