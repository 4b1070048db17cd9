// The view's scroll bar through Qt's own context menu, as a user meets it: "Scroll here" must
// show the lines it scrolled to, and a byte clicked and typed there lands on disk where it was
// seen.

#include "x11/document_session.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace x11;
using namespace std::chrono_literals;

struct Scroll : TDocumentSession {
    // Dark pixels of the screen inside the window's part between the fractions given.
    int DarkPixels(const TEditor& editor, double left, double top, double right, double bottom) {
        const std::string shot = Path("screen.png");
        EXPECT_TRUE(Server.Screenshot(shot));
        const QImage image(QString::fromStdString(shot));
        const std::optional<TGeometry> g = editor.Geometry();
        if (image.isNull() || !g) {
            ADD_FAILURE() << "no screenshot or window";
            return -1;
        }
        int dark = 0;
        for (int y = g->Y + int(top * g->Height); y < g->Y + int(bottom * g->Height); ++y) {
            for (int x = g->X + int(left * g->Width); x < g->X + int(right * g->Width); ++x) {
                dark += qGray(image.pixel(x, y)) < 128;
            }
        }
        return dark;
    }
    // The character column of the lower grid lines: blank for zero bytes, "ÿ" for 0xFF.
    int DarkCharacters(const TEditor& editor) { return DarkPixels(editor, 0.77, 0.45, 0.95, 0.85); }
};

TEST_F(Scroll, ScrollHereShowsTheLinesATypedByteLandsOn) {
    // The first half of the lines are zero bytes, the second half 0xFF.
    const std::string original = std::string(16 * 150, '\0') + std::string(16 * 150, '\xFF');
    { std::ofstream(Path(), std::ios::binary) << original; }
    TEditor editor(Server, User, {Path()}, Files.path().toStdString());
    const TWindowId main = editor.WaitForMainWindow();
    ASSERT_NE(main, 0u) << editor.Log();
    const std::optional<TGeometry> g = editor.Geometry();
    ASSERT_TRUE(g.has_value());
    ASSERT_EQ(DarkCharacters(editor), 0); // the zero bytes at the top show no characters

    // The scroll bar runs down the right edge; near its lower end "Scroll here" goes to the
    // last lines, all of them 0xFF.
    const std::string id = std::to_string(main);
    ASSERT_EQ(Server.Tool({"xdotool", "mousemove", "--window", id, std::to_string(g->Width - 8),
                           std::to_string(g->Height - 40), "click", "3"})
                  .Status,
              0);
    const std::optional<TWindow> menu = editor.WaitForOtherWindow();
    ASSERT_TRUE(menu.has_value()) << "no scroll bar menu";
    ASSERT_TRUE(editor.TypeKeys({"Down", "Return"})); // its first entry, "Scroll here"
    int dark = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         (dark = DarkCharacters(editor)) == 0 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_GT(dark, 0) << "the grid still shows the zero bytes of the top";

    // A byte clicked in the middle of what is shown and typed over is one of those 0xFF bytes.
    ASSERT_EQ(Server.Tool({"xdotool", "mousemove", "--window", id,
                           std::to_string(g->Width * 3 / 10), std::to_string(g->Height / 2),
                           "click", "1"})
                  .Status,
              0);
    ASSERT_TRUE(editor.TypeKeys({"1", "ctrl+s"}));
    const std::optional<TWindow> question = editor.WaitForOtherWindow();
    ASSERT_TRUE(question.has_value()) << editor.Log();
    ASSERT_TRUE(editor.SendKeys({"alt+y"}, question->Id));
    std::string saved;
    for (int i = 0; i < 200 && (saved = Saved()) == original; ++i) {
        std::this_thread::sleep_for(25ms);
    }
    ASSERT_EQ(saved.size(), original.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] != original[i]) {
            ++changed;
            EXPECT_EQ(original[i], '\xFF') << "byte " << i << " was not on the screen";
            EXPECT_TRUE(saved[i] == '\x1F' || saved[i] == '\xF1') << "byte " << i;
        }
    }
    EXPECT_EQ(changed, 1u);

    ASSERT_TRUE(editor.Quit());
    EXPECT_EQ(editor.WaitForExit(), 0) << editor.Log();
}

} // namespace
