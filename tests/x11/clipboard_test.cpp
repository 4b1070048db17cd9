// Open clipboard in the real editor against the suite's clipboard owner: an owner that never
// answers holds up neither the start, nor the keys, nor Exit, and Open clipboard gives up on it
// with its message; the targets of an owner that answers load raw, each from its own line, a
// large one (sent in pieces) byte for byte.

#include "x11/clipboard_owner_session.h"
#include "x11/document_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11;
using namespace std::chrono_literals;

const std::string Latin1("caf\xE9");
const std::string Utf8("caf\xC3\xA9");

// Equal bytes; otherwise where they part, rather than megabytes of both.
::testing::AssertionResult Same(const std::string& got, const std::string& expected) {
    if (got == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto parted = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << got.size() << " bytes where " << expected.size() << " were expected, differing from "
           << (parted.first - got.begin());
}

struct ClipboardWindow : TDocumentSession {
    // Waits until the file holds `expected`; what it holds then.
    std::string WaitForBytes(const std::string& name, const std::string& expected,
                             std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string bytes = WaitForFile(name);
        while (bytes != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            bytes = WaitForFile(name);
        }
        return bytes;
    }

    // Opens the clipboard list. The menu item follows the clipboard with the blink timer, so
    // while it is still disabled the menu is closed again and asked once more.
    static std::optional<TWindow> OpenList(TEditor& editor) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            EXPECT_TRUE(editor.SendKeys({"alt+f", "c"}));
            if (auto list = editor.WaitForOtherWindow("Open Clipboard", 1s)) {
                return list;
            }
            EXPECT_TRUE(editor.SendKeys({"Escape"}));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Loads line `index` of the clipboard list and saves it as a new file `name` (letters and
    // digits); the bytes of that file.
    std::string LoadAndSave(TEditor& editor, int index, const std::string& name) const {
        const std::optional<TWindow> list = OpenList(editor);
        EXPECT_TRUE(list.has_value()) << editor.Log();
        if (!list) {
            return {};
        }
        std::vector<std::string> keys(static_cast<std::size_t>(index), "Down");
        keys.push_back("Return");
        EXPECT_TRUE(editor.SendKeys(keys, list->Id));
        EXPECT_TRUE(editor.WaitForFocus());
        EXPECT_TRUE(editor.SendKeys({"ctrl+s"}));
        const std::optional<TWindow> save = editor.WaitForOtherWindow("Save as");
        EXPECT_TRUE(save.has_value()) << "an unnamed document asks for a name\n" << editor.Log();
        if (!save) {
            return {};
        }
        keys.clear();
        for (const char ch : name) {
            keys.emplace_back(1, ch);
        }
        keys.push_back("Return");
        EXPECT_TRUE(editor.SendKeys(keys, save->Id));
        return WaitForFile(name);
    }
};

TEST_F(ClipboardWindow, AnOwnerThatNeverAnswersHoldsNothingUp) {
    std::ofstream(Path(), std::ios::binary) << std::string(1, '\0');
    TClipboardOwner owner(Server, {{"STRING", Latin1}}, {"--silent"});
    ASSERT_TRUE(owner.Ready()) << owner.Program().Output();

    // The window used to wait for the owner before it came up, and every half second after.
    TEditor editor(Server, User, {Path()}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(4s), 0u) << "the window comes up promptly\n"
                                                << editor.Log();
    // Two rounds of a digit and a save, each step answered within a second.
    const struct {
        const char* Digit;
        std::string Bytes;
    } rounds[] = {{"4", "\x40"}, {"2", "\x42"}};
    for (const auto& r : rounds) {
        ASSERT_TRUE(editor.SendKeys({r.Digit, "ctrl+s"}));
        const std::optional<TWindow> question = editor.WaitForOtherWindow({}, 1s);
        ASSERT_TRUE(question.has_value()) << "the keys are answered within a second\n"
                                          << editor.Log();
        ASSERT_TRUE(editor.SendKeys({"alt+y"}, question->Id));
        EXPECT_EQ(WaitForBytes("doc.bin", r.Bytes, 1s), r.Bytes);
    }

    // Open clipboard gives the owner a moment, then says the format is not there.
    ASSERT_TRUE(editor.SendKeys({"alt+f", "c"}));
    const std::optional<TWindow> box = editor.WaitForOtherWindow("Error", 5s);
    ASSERT_TRUE(box.has_value()) << "the message comes within a few seconds\n" << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"Return"}, box->Id));
    EXPECT_EQ(WaitForFile("doc.bin"), "\x42") << "the document stays";

    ASSERT_TRUE(editor.WaitForFocus());
    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(5s), 0) << editor.Log();
}

TEST_F(ClipboardWindow, TextCopiedFromTheEditorsOwnHelpLoadsWithoutWaitingForItself) {
    TEditor editor(Server, User, {}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"F1"}));
    const std::optional<TWindow> help = editor.WaitForOtherWindow("Vantrokelmissory Help");
    ASSERT_TRUE(help.has_value()) << editor.Log();
    ASSERT_TRUE(editor.WaitForFocus(help->Id));
    ASSERT_TRUE(editor.SendKeys({"ctrl+a", "ctrl+c"}, help->Id));

    // The editor owns the clipboard now; asking itself over X would go unanswered while it waits.
    // Its first type is the plain text.
    const std::string text = LoadAndSave(editor, 0, "help");
    EXPECT_NE(text.find("Vantrokelmissory is a byte editor."), std::string::npos)
        << text.substr(0, 200);
}

TEST_F(ClipboardWindow, EachTargetLoadsRawFromItsOwnLine) {
    std::string large(3 * 1024 * 1024 + 5, '\0');
    std::mt19937 random(3);
    for (char& b : large) {
        b = static_cast<char>(random());
    }
    // The owner sends more than 64 KiB in pieces.
    TClipboardOwner owner(
        Server, {{"STRING", Latin1}, {"UTF8_STRING", Utf8}, {"application/octet-stream", large}});
    ASSERT_TRUE(owner.Ready()) << owner.Program().Output();
    TEditor editor(Server, User, {}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();

    // The lines come in the owner's order; STRING is not converted to UTF-8.
    EXPECT_TRUE(Same(LoadAndSave(editor, 0, "string"), Latin1));
    EXPECT_TRUE(Same(LoadAndSave(editor, 1, "utf8"), Utf8));
    EXPECT_TRUE(Same(LoadAndSave(editor, 2, "large"), large));
}

} // namespace
