// Replace, Goto and the byte-run commands through the real window with keys only, in English
// and in German, each checked by the bytes saved to disk.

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

struct Runs : TDocumentSession {
    // Opens a dialog with its key, checks its title and types into it.
    static void RunDialog(TEditor& editor, const std::string& key, const std::string& title,
                          const std::vector<std::string>& keys) {
        ASSERT_TRUE(editor.SendKeys({key}));
        const std::optional<TWindow> dialog = editor.WaitForOtherWindow(title);
        ASSERT_TRUE(dialog.has_value()) << title << "\n" << editor.Log();
        ASSERT_TRUE(editor.SendKeys(keys, dialog->Id));
    }
    // Answers the next question of that title that is not the one answered before.
    static void Answer(TEditor& editor, const std::string& title, const std::string& key,
                       TWindowId& previous) {
        std::optional<TWindow> box;
        for (int i = 0; i < 100; ++i) {
            box = editor.WaitForOtherWindow(title);
            if (box && box->Id != previous) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(box.has_value() && box->Id != previous) << title << "\n" << editor.Log();
        previous = box->Id;
        ASSERT_TRUE(editor.SendKeys({key}, box->Id));
    }
};

TEST_F(Runs, ReplacePromptedAndAllInBothLanguages) {
    { std::ofstream(Path(), std::ios::binary) << "xxABxxABxxABxx"; }
    TEditor editor(Server, User, {Path()}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();

    // English: 41 42 by 5A, asking: No at the first hit, All at the second.
    RunDialog(editor, "ctrl+e", "Replace", {"4", "1", "4", "2", "alt+x", "5", "a", "alt+a"});
    TWindowId box = 0;
    Answer(editor, "Confirmation", "alt+n", box);
    Answer(editor, "Confirmation", "alt+a", box);
    ASSERT_TRUE(editor.WaitForFocus());
    EXPECT_EQ(SaveAndRead(editor, "alt+y", "xxABxxZxxZxx"), "xxABxxZxxZxx");

    // German, decimal cells: Z by QQ from the first byte on, without asking.
    ASSERT_TRUE(editor.TypeKeys({"alt+o", "g", "ctrl+d", "Home"}));
    RunDialog(editor, "ctrl+e", "Ersetzen",
              {"Home", "Delete", "Delete", "5", "a", "alt+x", "Home", "Delete", "5", "1", "5", "1",
               "alt+b", "alt+a"});
    ASSERT_TRUE(editor.WaitForFocus());
    EXPECT_EQ(SaveAndRead(editor, "alt+j", "xxABxxQQxxQQxx"), "xxABxxQQxxQQxx");

    ASSERT_TRUE(editor.TypeKeys({"alt+o", "e"})); // back to English, where Quit finds its keys
    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

TEST_F(Runs, GotoInsertAppendAndDeleteBytes) {
    { std::ofstream(Path(), std::ios::binary) << "0123456789"; }
    TEditor editor(Server, User, {Path()}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();

    // Goto past the end lands on the last byte, which is then typed over.
    RunDialog(editor, "ctrl+t", "Goto", {"6", "4", "Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.TypeKeys({"4", "1"}));
    // Three bytes 42 before it, then the same three appended.
    RunDialog(editor, "shift+Insert", "Insert bytes", {"3", "alt+x", "4", "2", "Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    RunDialog(editor, "shift+ctrl+Insert", "Append bytes", {"Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    // Two bytes deleted at the start.
    ASSERT_TRUE(editor.TypeKeys({"Home"}));
    RunDialog(editor, "shift+Delete", "Delete bytes", {"2", "Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    EXPECT_EQ(SaveAndRead(editor, "alt+y", "2345678BBBABBB"), "2345678BBBABBB");

    // German: the delete dialog offers the count of last time.
    ASSERT_TRUE(editor.TypeKeys({"alt+o", "g"}));
    RunDialog(editor, "shift+Delete", "Bytes löschen", {"Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    RunDialog(editor, "shift+ctrl+Insert", "Bytes anfügen", {"Home", "1", "Return"});
    ASSERT_TRUE(editor.WaitForFocus());
    EXPECT_EQ(SaveAndRead(editor, "alt+j", "45678BBBABBBB"), "45678BBBABBBB");

    ASSERT_TRUE(editor.TypeKeys({"alt+o", "e"}));
    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

} // namespace
