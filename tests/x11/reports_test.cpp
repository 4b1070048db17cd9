// Compare with and the statistic window through the real window: the marks compare sets, and
// their undo, checked by marks files on disk; the statistic window as the window system maps it.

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

struct Reports : TDocumentSession {
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Waits until no window of that name is mapped; false when one stays.
    static bool WaitUntilGone(TEditor& editor, const std::string& name) {
        for (int i = 0; i < 200; ++i) {
            bool shown = false;
            for (const TWindow& w : editor.VisibleWindows()) {
                shown = shown || w.Name == name;
            }
            if (!shown) {
                return true;
            }
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }
    // Saves the marks through File > Save marks as under name (the dialog adds .mrk).
    std::string SavedMarks(TEditor& editor, const std::string& name) const {
        EXPECT_TRUE(editor.SendKeys({"alt+f", "r"}));
        const std::optional<TWindow> dialog = editor.WaitForOtherWindow("Save marks as");
        EXPECT_TRUE(dialog.has_value()) << editor.Log();
        if (!dialog) {
            return {};
        }
        EXPECT_TRUE(editor.SendKeys({"m", name, "Return"}, dialog->Id));
        return WaitForFile("m" + name + ".mrk");
    }
};

TEST_F(Reports, CompareMarksTheDifferencesAndOneUndoTakesThemBack) {
    Write("doc.bin", "abcdefgh");
    Write("other.bin", "abXdef"); // byte 2 differs, bytes 6 and 7 are missing
    TEditor editor(Server, User, {Path("doc.bin")}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();

    ASSERT_TRUE(editor.SendKeys({"alt+f", "w"}));
    const std::optional<TWindow> dialog = editor.WaitForOtherWindow();
    ASSERT_TRUE(dialog.has_value()) << editor.Log();
    EXPECT_EQ(dialog->Name, "Select file to compare the data with?");
    ASSERT_TRUE(
        editor.SendKeys({"o", "t", "h", "e", "r", "period", "b", "i", "n", "Return"}, dialog->Id));
    const std::optional<TWindow> question = editor.WaitForOtherWindow("Information");
    ASSERT_TRUE(question.has_value()) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"alt+y"}, question->Id));
    ASSERT_TRUE(WaitUntilGone(editor, "Information"));

    // Runs of two unmarked, one red, three unmarked and two yellow.
    EXPECT_EQ(SavedMarks(editor, "1"), Ident + "\x08\x01\x10\x0E");
    ASSERT_TRUE(editor.SendKeys({"ctrl+z"}));
    EXPECT_EQ(SavedMarks(editor, "2"), Ident);
}

TEST_F(Reports, TheStatisticWindowCoversTheMiddleOfTheScreen) {
    Write("doc.bin", "abc");
    TEditor editor(Server, User, {Path("doc.bin")}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(editor.SendKeys({"ctrl+i"}));
        const std::optional<TWindow> report = editor.WaitForOtherWindow("Info/Statistic");
        ASSERT_TRUE(report.has_value()) << editor.Log();
        EXPECT_EQ(editor.Geometry(report->Id), (TGeometry{160, 128, 960, 768}));
        ASSERT_TRUE(editor.SendKeys({"Escape"}, report->Id));
        EXPECT_TRUE(WaitUntilGone(editor, "Info/Statistic"));
    }
}

} // namespace
