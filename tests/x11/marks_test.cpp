// Marks through the real window: colours from their keys, a marks file written through the
// save dialog, unmark all, the file read back through the open dialog, and undo, each checked
// by the bytes of the marks files on disk.

#include "x11/document_session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11;
using namespace std::chrono_literals;

const std::string Ident = "Vantrokelmissory Marks V1";

struct Marks : TDocumentSession {
    // Runs a marks dialog from its File menu key and answers it with a name typed in. Keys
    // reach a window only once it has the keyboard: the menu keys wait until an earlier dialog
    // has gone and handed it back (on a busy machine they were lost to the closing dialog), the
    // name until the new dialog has it.
    static void AnswerDialog(TEditor& editor, const std::string& menuKey, const std::string& title,
                             const std::vector<std::string>& name) {
        ASSERT_TRUE(editor.WaitForFocus());
        ASSERT_TRUE(editor.SendKeys({"alt+f", menuKey}));
        const std::optional<TWindow> dialog = editor.WaitForOtherWindow();
        ASSERT_TRUE(dialog.has_value()) << editor.Log();
        EXPECT_EQ(dialog->Name, title);
        ASSERT_TRUE(editor.WaitForFocus(dialog->Id));
        std::vector<std::string> keys = name;
        keys.push_back("Return");
        ASSERT_TRUE(editor.TypeKeys(keys));
    }
};

TEST_F(Marks, SavedUnmarkedReadBackAndUndoneThroughTheWindow) {
    {
        std::ofstream(Path("doc.bin"), std::ios::binary) << std::string(32, 'x');
    }
    TEditor editor(Server, User, {Path("doc.bin")}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    // Red, yellow and cyan on bytes 0 .. 2: Ctrl+Y and Ctrl+C are colours here, not redo and copy.
    ASSERT_TRUE(editor.SendKeys({"ctrl+r", "Right", "Right", "ctrl+y", "Right", "Right", "ctrl+c"}));

    AnswerDialog(editor, "r", "Save marks as", {"m", "1"}); // the dialog adds .mrk
    EXPECT_EQ(WaitForFile("m1.mrk"), Ident + "\x01\x06\x04");

    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.SendKeys({"alt+m", "u"})); // unmark all
    AnswerDialog(editor, "r", "Save marks as", {"m", "2"});
    EXPECT_EQ(WaitForFile("m2.mrk"), Ident);

    AnswerDialog(editor, "m", "Open marks", {"m", "1", "period", "m", "r", "k"});
    AnswerDialog(editor, "r", "Save marks as", {"m", "3"});
    EXPECT_EQ(WaitForFile("m3.mrk"), Ident + "\x01\x06\x04");

    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.SendKeys({"ctrl+z"})); // the read is one step
    AnswerDialog(editor, "r", "Save marks as", {"m", "4"});
    EXPECT_EQ(WaitForFile("m4.mrk"), Ident);
    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.SendKeys({"ctrl+z"})); // and so was unmark all
    AnswerDialog(editor, "r", "Save marks as", {"m", "5"});
    EXPECT_EQ(WaitForFile("m5.mrk"), Ident + "\x01\x06\x04");

    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

// There is no window manager here to hand the keyboard back when a dialog closes: the editor
// has to, or its shortcuts stay dead until the user clicks into the window.
TEST_F(Marks, TheKeyboardComesBackToTheWindowAfterEachDialog) {
    {
        std::ofstream(Path("doc.bin"), std::ios::binary) << std::string(8, 'x');
        std::ofstream(Path("bad.mrk"), std::ios::binary) << "not a marks file";
    }
    TEditor editor(Server, User, {Path("doc.bin")}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"ctrl+r"}));

    AnswerDialog(editor, "r", "Save marks as", {"k"});
    EXPECT_EQ(WaitForFile("k.mrk"), Ident + "\x01");
    ASSERT_TRUE(editor.WaitForFocus());
    // Typed without focusing anything first: unmark, then save again.
    ASSERT_TRUE(editor.TypeKeys({"ctrl+u", "alt+f", "r"}));
    std::optional<TWindow> dialog = editor.WaitForOtherWindow();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->Name, "Save marks as");
    // The dialog is shown before Qt hands it the keyboard; typing earlier would reach the
    // main window.
    ASSERT_TRUE(editor.WaitForFocus(dialog->Id));
    ASSERT_TRUE(editor.TypeKeys({"l", "Return"}));
    EXPECT_EQ(WaitForFile("l.mrk"), Ident);

    // The error box of a file that is no marks file.
    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.TypeKeys({"alt+f", "m"}));
    dialog = editor.WaitForOtherWindow();
    ASSERT_TRUE(dialog.has_value());
    ASSERT_TRUE(editor.WaitForFocus(dialog->Id));
    ASSERT_TRUE(editor.TypeKeys({"b", "a", "d", "period", "m", "r", "k", "Return"}));
    const std::optional<TWindow> box = editor.WaitForOtherWindow("Error"); // the dialog goes
    ASSERT_TRUE(box.has_value());
    ASSERT_TRUE(editor.WaitForFocus(box->Id));
    ASSERT_TRUE(editor.TypeKeys({"Return"}));
    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.TypeKeys({"ctrl+o"}));
    dialog = editor.WaitForOtherWindow();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->Name, "Open");
    ASSERT_TRUE(editor.WaitForFocus(dialog->Id));
    ASSERT_TRUE(editor.TypeKeys({"Escape"}));

    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

} // namespace
