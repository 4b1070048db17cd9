// The mark commands on the cursor byte, Unmark all, and the walks by mark, colour and value.

#include "marks_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Combines the gtest fixture with TMarksFixture, so each test gets its own document, geometry,
// host and action history, built from the constructor's data and marks.
struct MarkCommands : ::testing::Test, TMarksFixture {
    // 20 bytes, value i % 7; red at 2 and 9, green at 5, blue at 15.
    MarkCommands() {
        Bytes data(20), marks(20, 0);
        for (int i = 0; i < 20; ++i) {
            // With values i % 7, equal bytes lie seven apart: byte 3 matches byte 10, and byte 19
            // (value 5) matches byte 12 going back.
            data[i] = static_cast<std::uint8_t>(i % 7);
        }
        marks[2] = mcRed;
        marks[5] = mcGreen;
        marks[9] = mcRed;
        marks[15] = mcBlue;
        // Data and marks go in together, so the starting marks are part of the document before any
        // test runs.
        Load(data, marks);
    }
    // Places the cursor on a byte in either the number or the character area, so each walk can be
    // checked from both sides.
    void CursorTo(std::int32_t i, bool inChars) { Geo.SetCursorToByte(i, inChars, false); }
};

struct WalkCase {
    const char* Name;
    std::function<void(TMarkCommands&)> Command;
    std::int32_t From;
    // A negative To stands for a failed walk; the test then expects the cursor to stay at From and
    // one beep.
    std::int32_t To; // -1: a beep, the cursor stays
};

// Each row follows from the constructor's layout. For example, from the unmarked byte 1, the next
// identical mark is byte 3, because byte 2 is red and the match is on mark code 0. From byte 13
// (value 6), the next 6 would be byte 20, which lies past the end, so the walk beeps.
const WalkCase WalkCases[] = {
    {"next mark", [](TMarkCommands& m) { m.DoGotoNextMark(); }, 0, 2},
    {"next mark skips the cursor's own", [](TMarkCommands& m) { m.DoGotoNextMark(); }, 2, 5},
    {"next mark after the last", [](TMarkCommands& m) { m.DoGotoNextMark(); }, 15, -1},
    {"next mark from the last byte", [](TMarkCommands& m) { m.DoGotoNextMark(); }, 19, -1},
    {"previous mark", [](TMarkCommands& m) { m.DoGotoPreviousMark(); }, 19, 15},
    {"previous mark before the first", [](TMarkCommands& m) { m.DoGotoPreviousMark(); }, 2, -1},
    {"previous mark from byte 0", [](TMarkCommands& m) { m.DoGotoPreviousMark(); }, 0, -1},
    {"next red", [](TMarkCommands& m) { m.GotoNextMarkOfColor(mcRed); }, 2, 9},
    {"next red, none left", [](TMarkCommands& m) { m.GotoNextMarkOfColor(mcRed); }, 9, -1},
    {"previous green", [](TMarkCommands& m) { m.GotoPreviousMarkOfColor(mcGreen); }, 19, 5},
    {"previous yellow", [](TMarkCommands& m) { m.GotoPreviousMarkOfColor(mcYellow); }, 19, -1},
    {"next identical mark", [](TMarkCommands& m) { m.MarkGotoNextIdenticalMainMenuItemClick(); },
     2, 9},
    {"next identical mark of an unmarked byte",
     [](TMarkCommands& m) { m.MarkGotoNextIdenticalMainMenuItemClick(); }, 1, 3},
    {"next identical mark, none left",
     [](TMarkCommands& m) { m.MarkGotoNextIdenticalMainMenuItemClick(); }, 15, -1},
    {"previous identical mark",
     [](TMarkCommands& m) { m.MarkGotoPreviousIdenticalMainMenuItemClick(); }, 9, 2},
    {"previous identical mark of an unmarked byte",
     [](TMarkCommands& m) { m.MarkGotoPreviousIdenticalMainMenuItemClick(); }, 3, 1},
    {"next identical byte", [](TMarkCommands& m) { m.GotoNextIdenticalByteMainMenuItemClick(); },
     3, 10},
    {"next identical byte, none left",
     [](TMarkCommands& m) { m.GotoNextIdenticalByteMainMenuItemClick(); }, 13, -1},
    {"next identical byte from the last byte",
     [](TMarkCommands& m) { m.GotoNextIdenticalByteMainMenuItemClick(); }, 19, -1},
    {"previous identical byte",
     [](TMarkCommands& m) { m.GotoPreviousIdenticalByteMainMenuItemClick(); }, 19, 12},
    {"previous identical byte from byte 0",
     [](TMarkCommands& m) { m.GotoPreviousIdenticalByteMainMenuItemClick(); }, 0, -1},
};

TEST_F(MarkCommands, WalksFindTheirByteOrBeepInBothAreas) {
    for (const WalkCase& c : WalkCases) {
        for (const bool inChars : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (inChars ? " (characters)" : " (numbers)"));
            CursorTo(c.From, inChars);
            // Host.Beeps counts up over the whole test, so each case takes the difference from a
            // snapshot rather than the raw value.
            const int beeps = Host.Beeps;
            c.Command(Marks);
            EXPECT_EQ(Geo.CursorByteIndex(), c.To < 0 ? c.From : c.To);
            // The walk must leave the cursor in the area it started in, not move it to the other
            // one.
            EXPECT_EQ(Geo.InCharArea(Geo.CursorColumn), inChars);
            EXPECT_EQ(Host.Beeps - beeps, c.To < 0 ? 1 : 0);
            // Moving the cursor is not an edit, so the action history has to stay empty.
            EXPECT_EQ(Actions.Count(), 0); // walks record nothing
        }
    }
}

// Every walk from every byte of a document whose spans end every 16 positions, most of them
// without marks, against a plain loop over the same bytes and marks.
TEST(MarkWalks, AcrossSpansWithAndWithoutMarksAgreeWithPlainLoops) {
    constexpr int n = 400;
    Bytes data(n), marks(n, 0);
    for (int i = 0; i < n; ++i) {
        data[i] = static_cast<std::uint8_t>(i % 200); // each value twice, 200 apart
    }
    const std::pair<int, std::uint8_t> marked[] = {{3, mcRed},    {17, mcBlue}, {18, mcBlue},
                                                   {19, mcRed},   {200, mcGreen}, {231, mcRed},
                                                   {399, mcBlue}};
    TMarksFixture f;
    // The chunk size is set before Load, so the document is built from spans of at most 16
    // positions, as the assertion below checks.
    f.Doc.SetChunkSize(16);
    f.Load(data);
    // If larger spans were used, this test would no longer cover walks that cross span borders.
    ASSERT_LE(f.Doc.SpanFrom(0).Length, 16);
    for (const auto& [p, code] : marked) {
        f.Doc.SetMark(p, code);
        marks[p] = code;
    }
    // Marks fall in only five of the 25 spans of 16 (those holding 3, 17 to 19, 200, 231 and 399),
    // so most spans hold no marks at all.
    ASSERT_LT(f.Doc.MarkMemory(), n / 2); // most spans have no marks

    // The model: the nearest position after (before) the cursor that matches.
    const auto nearest = [&](int from, bool forward, const std::function<bool(int)>& match) {
        // The loop starts one step past the cursor and stops at either end, so the cursor's own
        // byte never counts, and -1 means nothing matched.
        for (int p = forward ? from + 1 : from - 1; p >= 0 && p < n; p += forward ? 1 : -1) {
            if (match(p)) {
                return p;
            }
        }
        return -1;
    };
    struct Walk {
        std::string Name;
        std::function<void(TMarkCommands&)> Command;
        bool Forward;
        std::function<bool(int cursor, int p)> Match;
    };
    std::vector<Walk> walks = {
        {"next mark", [](TMarkCommands& m) { m.DoGotoNextMark(); }, true,
         [&](int, int p) { return marks[p] != 0; }},
        {"previous mark", [](TMarkCommands& m) { m.DoGotoPreviousMark(); }, false,
         [&](int, int p) { return marks[p] != 0; }},
        {"next identical mark", [](TMarkCommands& m) { m.MarkGotoNextIdenticalMainMenuItemClick(); },
         true, [&](int c, int p) { return marks[p] == marks[c]; }},
        {"previous identical mark",
         [](TMarkCommands& m) { m.MarkGotoPreviousIdenticalMainMenuItemClick(); }, false,
         [&](int c, int p) { return marks[p] == marks[c]; }},
        {"next identical byte", [](TMarkCommands& m) { m.GotoNextIdenticalByteMainMenuItemClick(); },
         true, [&](int c, int p) { return data[p] == data[c]; }},
        {"previous identical byte",
         [](TMarkCommands& m) { m.GotoPreviousIdenticalByteMainMenuItemClick(); }, false,
         [&](int c, int p) { return data[p] == data[c]; }},
    };
    // The colour codes run from mcRed up to mcYellow without gaps, as EachColourCommandSetsItsCode
    // shows, so this adds two walks for each colour.
    for (std::uint8_t code = mcRed; code <= mcYellow; ++code) {
        walks.push_back({"next of colour " + std::to_string(code),
                         [code](TMarkCommands& m) { m.GotoNextMarkOfColor(code); }, true,
                         [&, code](int, int p) { return marks[p] == code; }});
        walks.push_back({"previous of colour " + std::to_string(code),
                         [code](TMarkCommands& m) { m.GotoPreviousMarkOfColor(code); }, false,
                         [&, code](int, int p) { return marks[p] == code; }});
    }
    for (const Walk& w : walks) {
        for (int cursor = 0; cursor < n; ++cursor) {
            // The cursor is placed in the number area only; WalksFindTheirByteOrBeepInBothAreas
            // covers the character area.
            f.Geo.SetCursorToByte(cursor, false, false);
            const int beeps = f.Host.Beeps;
            w.Command(f.Marks);
            // The model runs from the same cursor, so both the expected target and the expected
            // beep depend on this one value.
            const int want = nearest(cursor, w.Forward, [&](int p) { return w.Match(cursor, p); });
            ASSERT_EQ(f.Geo.CursorByteIndex(), want < 0 ? cursor : want)
                << w.Name << " from " << cursor;
            ASSERT_EQ(f.Host.Beeps - beeps, want < 0 ? 1 : 0) << w.Name << " from " << cursor;
        }
    }
    // The walks may only read marks; after all the runs the document's marks must still equal the
    // model's array.
    EXPECT_EQ(f.MarkCodes(), marks); // walks change nothing
}

TEST_F(MarkCommands, WalksOnAnEmptyDocument) {
    Load({});
    Marks.DoGotoNextMark();
    Marks.GotoPreviousMarkOfColor(mcRed);
    Marks.GotoNextIdenticalByteMainMenuItemClick();
    // On an empty document, walks by mark, by colour and by byte each beep once.
    EXPECT_EQ(Host.Beeps, 3);
    // Without a byte under the cursor there is no mark to match: silence.
    Marks.MarkGotoNextIdenticalMainMenuItemClick();
    Marks.MarkGotoPreviousIdenticalMainMenuItemClick();
    EXPECT_EQ(Host.Beeps, 3);
}

TEST_F(MarkCommands, MarkingTheCursorByteIsOneStepUnlessItHasTheColourAlready) {
    CursorTo(4, true);
    Marks.DoMarkRed();
    Marks.DoMarkGreen();
    EXPECT_EQ(Doc.MarkAt(4), mcGreen);
    // A mark is not a change to the bytes, so the document's change count stays at 0.
    EXPECT_EQ(Doc.ChangeCount(), 0);
    ASSERT_EQ(Actions.Count(), 2);
    EXPECT_TRUE(Actions.At(1).WasInCharArea);
    EXPECT_EQ(Actions.UndoName(), "(Mark)");

    // LastGroup is saved here to show that commands which change nothing also take no operation
    // number.
    const std::int32_t groups = Doc.LastGroup();
    Marks.DoMarkGreen(); // already green
    CursorTo(3, false);
    Marks.DoUnmark(); // not marked
    EXPECT_EQ(Actions.Count(), 2);
    EXPECT_EQ(Doc.LastGroup(), groups);

    // Each mark was its own step, so the first undo brings back red and the second brings back no
    // mark.
    Actions.Undo();
    EXPECT_EQ(Doc.MarkAt(4), mcRed);
    Actions.Undo();
    EXPECT_EQ(Doc.MarkAt(4), mcNone);

    CursorTo(2, false);
    Marks.DoUnmark();
    EXPECT_EQ(Doc.MarkAt(2), mcNone);
    EXPECT_EQ(Actions.UndoName(), "(Unmark)");
    EXPECT_GT(Host.Refreshes, 0);
}

TEST_F(MarkCommands, EachColourCommandSetsItsCode) {
    const std::function<void(TMarkCommands&)> commands[] = {
        [](TMarkCommands& m) { m.DoUnmark(); },     [](TMarkCommands& m) { m.DoMarkRed(); },
        [](TMarkCommands& m) { m.DoMarkGreen(); },  [](TMarkCommands& m) { m.DoMarkBlue(); },
        [](TMarkCommands& m) { m.DoMarkCyan(); },   [](TMarkCommands& m) { m.DoMarkMagenta(); },
        [](TMarkCommands& m) { m.DoMarkYellow(); },
    };
    // The index into commands equals the code it sets. The loop counts down, so each command
    // overwrites the previous code on byte 0, ending with Unmark and code 0.
    for (int code = 6; code >= 0; --code) {
        CursorTo(0, false);
        commands[code](Marks);
        EXPECT_EQ(Doc.MarkAt(0), code);
    }
}

TEST_F(MarkCommands, UnmarkAllIsOneStepWithItsProgress) {
    Bytes marks(50, 0);
    for (int i = 0; i < 50; i += 3) {
        // Marks sit on positions 0, 3, … 48, which is 17 positions. This matches "(17 * Unmark)"
        // below.
        marks[i] = static_cast<std::uint8_t>(i % 6 + 1);
    }
    // Also where the percent steps end inside spans of 7: no span keeps marks it does not need.
    for (const std::int64_t chunk : {TByteDocument::DefaultChunkSize, std::int64_t{7}}) {
        SCOPED_TRACE(chunk);
        // Clear comes before SetChunkSize, so the next Load builds spans of the new size.
        Doc.Clear();
        Doc.SetChunkSize(chunk);
        Load(Bytes(50, 0xAB), marks);
        Host.Progress.clear();
        CursorTo(7, true);
        Marks.DoUnmarkAll();
        EXPECT_EQ(MarkCodes(), Bytes(50, 0));
        EXPECT_EQ(Doc.MarkMemory(), 0);
        EXPECT_EQ(Actions.UndoName(), "(17 * Unmark)");
        // The cursor goes to the newest action's byte, in the number area.
        EXPECT_EQ(Geo.CursorByteIndex(), 48);
        EXPECT_FALSE(Geo.InCharArea(Geo.CursorColumn));
        // Every new whole percent on the way, 0 taken as shown.
        std::vector<std::string> expected;
        // 50 positions make each one worth 2%. The list therefore runs 2% … 98%, with neither 0%
        // nor 100% reported.
        for (int q = 2; q < 100; q += 2) {
            expected.push_back(std::to_string(q) + "%");
        }
        EXPECT_EQ(Host.Progress, expected);

        // One undo restores all 17 marks, because Unmark all is a single step.
        Actions.Undo();
        EXPECT_EQ(MarkCodes(), marks);
    }
}

TEST_F(MarkCommands, UnmarkAllWithoutMarksRecordsNothingAndKeepsTheRedoStep) {
    Load(Bytes(20, 1));
    Marks.DoMarkCyan();
    Actions.Undo();
    const std::int32_t groups = Doc.LastGroup();
    Marks.DoUnmarkAll();
    // Unmark all found nothing to clear, so the pending redo of the cyan mark is not thrown away.
    EXPECT_TRUE(Actions.CanRedo());
    EXPECT_EQ(Actions.RedoName(), "(Mark)");
    EXPECT_EQ(Doc.LastGroup(), groups + 1); // an operation number is still taken
}

TEST_F(MarkCommands, UnmarkAllBeyondTheHistoryBoundCountsWhatIsKept) {
    Load(Bytes(1500, 0), Bytes(1500, mcMagenta));
    Marks.DoUnmarkAll();
    // 1500 recorded one by one: the bound trims at 512, 768, 1024 and 1280 additions.
    EXPECT_EQ(Actions.UndoName(), "(476 * Unmark)");
    Actions.Undo();
    EXPECT_EQ(Doc.MarkAt(1023), mcNone);
    EXPECT_EQ(Doc.MarkAt(1024), mcMagenta);
    EXPECT_EQ(Doc.MarkAt(1499), mcMagenta);
    // The trimmed actions are gone for good: after the one undo nothing is left, and positions
    // below 1024 stay unmarked.
    EXPECT_FALSE(Actions.CanUndo());
}

} // namespace
