// Find, Find next and Find previous through the commands: the dialog's pattern and options, the
// cursor on the hit in its area, beeps on a miss, and the dialog's confirmation.

#include "platform/dialog_host.h"
#include "search/find_commands.h"
#include "search/find_form_data.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The commands share the fixture's State, a form that keeps the last pattern and options between
// commands, and a scripted dialog that hands back queued answers.
struct FindFixture : ::testing::Test, TEditorFixture {
    TFindFormData Form;
    TScriptedDialogs Dialogs;
    TFindCommands Find{State, Form, Dialogs};

    // The dialog answered with OK on this pattern and these options.
    void Confirm(Bytes pattern, bool caseSensitive = true, bool backward = false,
                 bool fromCursor = true) {
        // Each call queues one answer for the next dialog shown; the answer fills the form as if
        // typed and presses OK.
        Dialogs.Answers.push_back([=](TFindFormData& f) {
            f.FindData.Assign(pattern);
            f.CaseCB = caseSensitive;
            f.DirectionUpRB = backward;
            f.BeginCursorRB = fromCursor;
            return frOk;
        });
    }
    std::int32_t Cursor() const { return Geo.CursorByteIndex(); }
    // True when the cursor column lies in the character area rather than the number area.
    bool InChars() const { return Geo.InCharArea(Geo.CursorColumn); }
};

// A step: a command, then where the cursor stands (or a beep with the cursor left in place).
enum class TCommand { Find, Next, Previous };
// Beep is checked per step: a miss must add exactly one beep and leave the cursor where Cursor
// says.
struct Step {
    TCommand Command;
    std::int32_t Cursor;
    bool Beep;
};

struct FindCase {
    const char* Name;
    Bytes Document;
    Bytes Pattern;
    bool CaseSensitive;
    bool Backward;
    bool FromCursor;
    std::int32_t Start; // the cursor before the first step
    std::vector<Step> Steps;
};

// The cases treat 0x41 to 0x43 and 0x61 to 0x63, and 0xC4 and 0xE4, as case pairs; 0xDF, 0xD7,
// 0xF7 and 0xFF each match only themselves.
const Bytes Letters = {0x41, 0x42, 0x43, 0x61, 0x42, 0x63, 0xC4, 0xE4, 0x53,
                       0x53, 0xDF, 0xD7, 0xF7, 0xFF, 0x61, 0x62, 0x63};

// Worked: in the first case FromCursor is off, so Find starts at byte 0 though the cursor is on 3
// and hits 0; each Next searches from one byte past the cursor, hits 1 and 2, then misses and
// beeps with the cursor still on 2.
const FindCase FindCases[] = {
    {"overlapping hits are visited one by one",
     {0x41, 0x41, 0x41, 0x41},
     {0x41, 0x41},
     true,
     false,
     false,
     3,
     {{TCommand::Find, 0, false},
      {TCommand::Next, 1, false},
      {TCommand::Next, 2, false},
      {TCommand::Next, 2, true}}},
    {"from the cursor includes the cursor's own byte",
     {1, 2, 3, 2, 3},
     {2, 3},
     true,
     false,
     true,
     1,
     {{TCommand::Find, 1, false}, {TCommand::Next, 3, false}, {TCommand::Previous, 1, false}}},
    {"backward from the end: the hit may end on the last byte",
     {9, 1, 2, 3, 1, 2, 3},
     {1, 2, 3},
     true,
     true,
     false,
     0,
     {{TCommand::Find, 4, false}, {TCommand::Previous, 1, false}, {TCommand::Previous, 1, true}}},
    {"backward from the cursor in the middle",
     {5, 5, 0, 5, 5, 0, 5, 5},
     {5, 5},
     true,
     true,
     true,
     5,
     {{TCommand::Find, 3, false}, {TCommand::Previous, 0, false}}},
    {"the pattern at the very end",
     {1, 2, 3, 4},
     {3, 4},
     true,
     false,
     true,
     0,
     {{TCommand::Find, 2, false}, {TCommand::Next, 2, true}}},
    {"a pattern longer than the document",
     {1, 2},
     {1, 2, 3},
     true,
     false,
     false,
     0,
     {{TCommand::Find, 0, true}}},
    {"no wrap-around", {7, 1, 1}, {7}, true, false, true, 1, {{TCommand::Find, 1, true}}},
    {"without case abc finds ABC first, then aBc",
     Letters,
     {0x61, 0x62, 0x63},
     false,
     false,
     false,
     5,
     {{TCommand::Find, 0, false}, {TCommand::Next, 3, false}, {TCommand::Next, 14, false}}},
    {"with case abc finds only abc",
     Letters,
     {0x61, 0x62, 0x63},
     true,
     false,
     false,
     5,
     {{TCommand::Find, 14, false}}},
    {"without case E4 finds C4 and E4",
     Letters,
     {0xE4},
     false,
     false,
     false,
     0,
     {{TCommand::Find, 6, false}, {TCommand::Next, 7, false}}},
    {"DF is not folded",
     Letters,
     {0xDF},
     false,
     false,
     false,
     0,
     {{TCommand::Find, 10, false}, {TCommand::Next, 10, true}}},
    {"F7 does not find D7", Letters, {0xF7}, false, false, false, 0, {{TCommand::Find, 12, false}}},
    {"FF does not find DF", Letters, {0xFF}, false, false, false, 0, {{TCommand::Find, 13, false}}},
    {"with case 61 does not find 41",
     {0x41},
     {0x61},
     true,
     false,
     false,
     0,
     {{TCommand::Find, 0, true}}},
    {"find next on the last byte beeps",
     {1, 1, 1},
     {1},
     true,
     false,
     true,
     2,
     {{TCommand::Next, 2, true}}},
    {"find previous on byte 0 beeps",
     {1, 1, 1},
     {1},
     true,
     false,
     true,
     0,
     {{TCommand::Previous, 0, true}}},
};

class FindCommands : public FindFixture, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindCommands, Steps) {
    const FindCase& c = GetParam();
    Load(c.Document);
    Geo.SetCursorToByte(c.Start, false, false);
    Confirm(c.Pattern, c.CaseSensitive, c.Backward, c.FromCursor);
    // Find next and previous work from a confirmed dialog, also as the very first command.
    Form.FindData.Assign(c.Pattern);
    Form.CaseCB = c.CaseSensitive;
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        const Step& s = c.Steps[i];
        // Counted before each step, so every step is checked for its own beep only.
        const int beeps = Host.Beeps;
        switch (s.Command) {
        case TCommand::Find:
            Find.FindMainMenuItemClick();
            break;
        case TCommand::Next:
            Find.FindNextMainMenuItemClick();
            break;
        case TCommand::Previous:
            Find.FindPreviousMainMenuItemClick();
            break;
        }
        EXPECT_EQ(Cursor(), s.Cursor) << "step " << i;
        EXPECT_EQ(Host.Beeps - beeps, s.Beep ? 1 : 0) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FindCommands, ::testing::ValuesIn(FindCases), TCaseName());

TEST_F(FindFixture, TheHitKeepsTheCursorsArea) {
    Load([] {
        Bytes b(40, 0);
        // Two 0xAB bytes, at 5 and 33, in 40 zero bytes; 33 lies far enough down to need scrolling
        // once only one line is visible.
        b[5] = b[33] = 0xAB;
        return b;
    }());
    // In the character area the cursor lands on the hit's character.
    Geo.SetCursorToByte(0, true, false);
    Confirm({0xAB});
    Find.FindMainMenuItemClick();
    EXPECT_EQ(Cursor(), 5);
    EXPECT_TRUE(InChars());
    // In the number area on the first digit of the hit's cell.
    Geo.PlaceCursor(1, 0, false); // the second digit of byte 0
    Find.FindNextMainMenuItemClick();
    EXPECT_EQ(Cursor(), 5);
    EXPECT_FALSE(InChars());
    // Byte n's cell in the number area starts at column n * CharsPerCell.
    EXPECT_EQ(Geo.CursorColumn, 5 * Geo.CharsPerCell);
    // A hit on the cursor's own byte keeps the digit the cursor is on.
    Geo.PlaceCursor(5 * Geo.CharsPerCell + 1, 0, false);
    // Searching from the cursor starts at its own byte 5 and finds it there, so the column stays
    // on the second digit.
    Confirm({0xAB});
    Find.FindMainMenuItemClick();
    EXPECT_EQ(Geo.CursorColumn, 5 * Geo.CharsPerCell + 1);
    // The far hit scrolls into view.
    Geo.VisibleLines = 1;
    Find.FindNextMainMenuItemClick();
    EXPECT_EQ(Cursor(), 33);
    // With one visible line the hit's line becomes the top line.
    EXPECT_EQ(Geo.TopLine, 33 / Geo.BytesPerLine);
}

TEST_F(FindFixture, CancelLeavesTheCursorAndTheConfirmationOff) {
    Load({1, 2, 3});
    Confirm({3});
    Find.FindMainMenuItemClick();
    EXPECT_TRUE(Form.Accepted);
    EXPECT_EQ(Cursor(), 2);
    // Taken before the cancel, to count the refresh that follows it.
    const int refreshes = Host.Refreshes;
    // The cancelled answer sets pattern 1, which lies at byte 0; the cursor staying on 2 with no
    // beep shows no search ran.
    Dialogs.Answers.push_back([](TFindFormData& f) {
        f.FindData.Assign({1});
        return frCancel;
    });
    Find.FindMainMenuItemClick();
    EXPECT_FALSE(Form.Accepted);
    EXPECT_EQ(Cursor(), 2);
    EXPECT_EQ(Host.Beeps, 0);
    EXPECT_EQ(Host.Refreshes, refreshes + 1) << "the items follow the confirmation";
    EXPECT_FALSE(Form.ReplaceMode || Form.MarkMode);
}

TEST_F(FindFixture, FindShowsTheDialogInFindMode) {
    Load({1});
    // Both modes are on beforehand, so the check in the answer shows that Find turns them off
    // before showing the dialog.
    Form.ReplaceMode = true;
    Form.MarkMode = true;
    bool findMode = false;
    Dialogs.Answers.push_back([&](TFindFormData& f) {
        findMode = !f.ReplaceMode && !f.MarkMode;
        return frCancel;
    });
    Find.FindMainMenuItemClick();
    EXPECT_TRUE(findMode);
}

} // namespace
