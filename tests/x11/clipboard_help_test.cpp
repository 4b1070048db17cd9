// Open clipboard, the help and the about box through the real window: data another program
// offers on the clipboard lands byte for byte in a saved file, F1 opens the help of the current
// language (also in an installed copy of the editor), and Info shows the about box.

#include "x11/document_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace x11;
using namespace std::chrono_literals;

struct ClipboardAndHelp : TDocumentSession {
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Waits for a window of the editor with exactly that name.
    static std::optional<TWindow> WaitForWindow(TEditor& editor, const std::string& name) {
        return editor.WaitForOtherWindow(name);
    }
};

TEST_F(ClipboardAndHelp, ClipboardDataLoadsByteForByteAndSavesToAFile) {
    const std::string bytes("AB\0C\xFF\x80\r\n", 8);
    Write("offer.bin", bytes);
    // xclip stays in the background as the clipboard's owner until the server ends; its output
    // goes elsewhere, so the tool returns once it forked.
    const TToolResult offer =
        Server.Tool({"sh", "-c",
                     "xclip -selection clipboard -t application/octet-stream -i '" +
                         Path("offer.bin") + "' >/dev/null 2>&1"});
    ASSERT_EQ(offer.Status, 0);
    // Until it owns the clipboard: the editor then finds an owner when it starts.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Server.Tool({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"})
               .Out.find("application/octet-stream") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "xclip took no clipboard";
        std::this_thread::sleep_for(20ms);
    }

    TEditor editor(Server, User, {}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"alt+f", "c"}));
    const std::optional<TWindow> list = WaitForWindow(editor, "Open Clipboard");
    ASSERT_TRUE(list.has_value()) << editor.Log();
    // The one format offered is selected; the transfer's own targets are not listed.
    ASSERT_TRUE(editor.SendKeys({"Return"}, list->Id));

    ASSERT_TRUE(editor.WaitForFocus());
    EXPECT_EQ(editor.WindowName(), "Vantrokelmissory");
    ASSERT_TRUE(editor.SendKeys({"ctrl+s"}));
    const std::optional<TWindow> save = WaitForWindow(editor, "Save as");
    ASSERT_TRUE(save.has_value()) << "an unnamed document asks for a name\n" << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"o", "u", "t", "Return"}, save->Id));
    EXPECT_EQ(WaitForFile("out"), bytes);
}

TEST_F(ClipboardAndHelp, F1OpensTheHelpOfTheCurrentLanguage) {
    TEditor editor(Server, User, {}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"F1"}));
    const std::optional<TWindow> help = WaitForWindow(editor, "Vantrokelmissory Help");
    ASSERT_TRUE(help.has_value()) << editor.Log();
    // The help comes forward with the keyboard. Qt hands it the focus only once the window is
    // mapped, which may be after it shows up here; the next keys go to the main window after that.
    ASSERT_TRUE(editor.WaitForFocus(help->Id));

    ASSERT_TRUE(editor.SendKeys({"alt+o", "g"})); // Deutsch
    ASSERT_TRUE(editor.SendKeys({"F1"}));
    EXPECT_TRUE(WaitForWindow(editor, "Vantrokelmissory Hilfe").has_value()) << editor.Log();
}

TEST_F(ClipboardAndHelp, AnInstalledEditorRunsAndFindsItsHelp) {
    const std::string prefix = Path("prefix");
    const TToolResult install = Server.Tool(
        {VKO_CMAKE_COMMAND, "--install", VKO_BUILD_DIR, "--prefix", prefix}, 60s);
    ASSERT_EQ(install.Status, 0) << install.Out;
    // Nothing of the build is beside the installed program: the help comes from the data folder.
    ASSERT_FALSE(std::filesystem::exists(prefix + "/bin/VkoEditE.hlp"));
    TEditor editor(Server, User, {}, Files.path().toStdString(), prefix + "/bin/vantrokelmissory");
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"F1"}));
    EXPECT_TRUE(WaitForWindow(editor, "Vantrokelmissory Help").has_value()) << editor.Log();
}

TEST_F(ClipboardAndHelp, InfoShowsTheAboutBox) {
    TEditor editor(Server, User, {}, Files.path().toStdString());
    ASSERT_NE(editor.WaitForMainWindow(), 0u) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"alt+h", "f"}));
    const std::optional<TWindow> about = WaitForWindow(editor, "Info");
    ASSERT_TRUE(about.has_value()) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"Escape"}, about->Id));
    for (int i = 0; i < 100 && editor.VisibleWindows().size() > 1; ++i) {
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_EQ(editor.VisibleWindows().size(), 1u) << "closed again";
}

} // namespace
