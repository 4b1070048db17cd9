// Goto, Delete bytes, Insert bytes and Append bytes through their dialogs: where the cursor lands,
// what the document holds afterwards, what each dialog offers the next time, and what a run too
// large for memory leaves behind.

#include "core/block_commands.h"
#include "support/case_name.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Results the scripted answers return: Ok confirms, and Cancel closes the dialog without effect.
constexpr int Ok = 1;
constexpr int Cancel = 2;
// The largest count a dialog can take, for counts and positions far beyond any document.
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
// Memory messages expected for a refused insert or append, in English and German.
const std::string MemoryEn = "Operation failed! Possible reason: Not enough memory.";
const std::string MemoryDe = "Vorgang fehlgeschlagen! Vermutlich nicht genug Speicher.";

struct BlockCommandsFixture : TEditorFixture {
    // Declared before Cmd because members are built in declaration order and Cmd is constructed
    // from it.
    TScriptedDialogs Dialogs;
    TBlockCommands Cmd{State, Dialogs};

    // The goto dialog: the number typed in, then OK or Cancel.
    void AnswerGoto(std::int32_t number, int result = Ok) {
        // Answers are used in order, one per showing; the lambda captures by value, so number and
        // result outlive this call.
        Dialogs.GotoAnswers.push_back([=](TGotoFormData& d) {
            d.NumberData.SetValue(number, nullptr);
            return result;
        });
    }
    // The insert dialog: count and pattern typed in, then OK or Cancel.
    void AnswerInsert(std::int32_t count, Bytes pattern, int result = Ok) {
        // Count and pattern are copied into the answer, which fills the form and returns the
        // result when the dialog is shown.
        Dialogs.InsertAnswers.push_back([=](TInsertBytesFormData& d) {
            d.CountData.SetValue(count, nullptr);
            d.FillData.Assign(pattern);
            return result;
        });
    }
    // What the goto dialog offers at its next showing (which is then cancelled).
    std::int32_t NextGotoOffer(bool gotoMode) {
        // No answer is queued, so this showing only adds to GotoOffered and leaves the document
        // alone.
        if (gotoMode) {
            Cmd.DoGoto();
        } else {
            Cmd.DeleteBytesMainMenuItemClick();
        }
        return Dialogs.GotoOffered.back();
    }
    std::int32_t Cursor() const { return Geo.CursorByteIndex(); }
    bool InChars() const { return Geo.InCharArea(Geo.CursorColumn); }
};

// Fixture for the plain tests; the parameterised suites combine TestWithParam with the same base.
struct BlockCommands : ::testing::Test, BlockCommandsFixture {};

// --- Goto ---

struct GotoCase {
    const char* Name;
    bool FromChars; // the cursor's area before the command
    std::int32_t Typed;
    std::int32_t Cursor;
    bool Beep;
};

// Forty bytes make 39 the last index. Any position past it lands on 39 with one beep, while the
// offer keeps the typed value, even MaxInt.
const GotoCase GotoCases[] = {
    {"a byte in the number area", false, 20, 20, false},
    {"a byte in the character area", true, 33, 33, false},
    {"byte 0", true, 0, 0, false},
    {"the last byte", false, 39, 39, false},
    {"one past the end", false, 40, 39, true},
    {"far past the end from the character area", true, MaxInt, 39, true},
};

struct Goto : ::testing::TestWithParam<GotoCase>, BlockCommandsFixture {};

TEST_P(Goto, LandsInTheCursorsAreaAndOffersTheTypedPositionAgain) {
    const GotoCase& c = GetParam();
    Load(Bytes(40, 0x55));
    // The cursor starts at byte 7 in the area under test, which Goto must keep.
    Geo.SetCursorToByte(7, c.FromChars, false);
    AnswerGoto(c.Typed);
    Cmd.DoGoto();
    EXPECT_EQ(Dialogs.GotoOffered.front(), 0); // nothing typed yet in this run
    EXPECT_EQ(Cursor(), c.Cursor);
    EXPECT_EQ(InChars(), c.FromChars);
    EXPECT_EQ(Host.Beeps, c.Beep ? 1 : 0);
    // The next offer is the typed number, not the clamped cursor, and Goto records no undo step.
    EXPECT_EQ(NextGotoOffer(true), c.Typed);
    EXPECT_FALSE(Actions.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Positions, Goto, ::testing::ValuesIn(GotoCases), TCaseName());

TEST_F(BlockCommands, CancelledGotoChangesNothingAndKeepsTheConfirmedPosition) {
    Load(Bytes(40, 0));
    AnswerGoto(12);
    Cmd.DoGoto();
    // The cursor is moved by hand after the confirmed goto to 12; the cancelled goto to 30 must
    // leave it at 3 in the character area and keep 12 as the offer.
    Geo.SetCursorToByte(3, true, false);
    AnswerGoto(30, Cancel);
    Cmd.DoGoto();
    EXPECT_EQ(Cursor(), 3);
    EXPECT_TRUE(InChars());
    EXPECT_EQ(Host.Beeps, 0);
    EXPECT_EQ(NextGotoOffer(true), 12);
}

// Goto and Delete bytes share one dialog: each sets its mode and offers its own number.
TEST_F(BlockCommands, GotoAndDeleteBytesShareTheDialogButNotTheNumber) {
    Load(Bytes(40, 0));
    AnswerGoto(25);
    Cmd.DoGoto();
    AnswerGoto(4);
    // Deletes 4 bytes from the cursor that the goto left at 25, leaving 36 of 40.
    Cmd.DeleteBytesMainMenuItemClick();
    EXPECT_EQ(NextGotoOffer(true), 25);
    EXPECT_EQ(NextGotoOffer(false), 4);
    // Modes in showing order: goto, delete, then the two cancelled showings from NextGotoOffer.
    EXPECT_EQ(Dialogs.GotoModes, (std::deque<bool>{true, false, true, false}));
    EXPECT_EQ(Doc.Size(), 36);
}

// --- Delete bytes ---

const Bytes Eight = {10, 11, 12, 13, 14, 15, 16, 17};
// One mark per byte of Eight, so a deletion can be checked to take marks along with their bytes.
const Bytes EightMarks = {mcRed, mcGreen, mcBlue, mcNone, mcCyan, mcMagenta, mcYellow, mcRed};

struct DeleteCase {
    const char* Name;
    std::int32_t Start;
    bool InChars;
    std::int32_t Count;
    Bytes After;
    Bytes MarksAfter;
    std::int32_t CursorAfter;
};

// CursorAfter is the byte under the cursor afterwards: the run's start, or the new last byte when
// the run reached the end. For example, a count of 10 from byte 5 removes bytes 5 to 7 and leaves
// the cursor on 4. A value of -1 skips the check when nothing remains.
const DeleteCase DeleteCases[] = {
    {"a run in the middle",
     2,
     false,
     3,
     {10, 11, 15, 16, 17},
     {mcRed, mcGreen, mcMagenta, mcYellow, mcRed},
     2},
    {"a count past the end stops at the end",
     5,
     true,
     10,
     {10, 11, 12, 13, 14},
     {mcRed, mcGreen, mcBlue, mcNone, mcCyan},
     4},
    {"the largest count on the last byte",
     7,
     false,
     MaxInt,
     {10, 11, 12, 13, 14, 15, 16},
     {mcRed, mcGreen, mcBlue, mcNone, mcCyan, mcMagenta, mcYellow},
     6},
    {"the whole document", 0, false, 8, {}, {}, -1},
};

struct DeleteBytes : ::testing::TestWithParam<DeleteCase>, BlockCommandsFixture {};

TEST_P(DeleteBytes, RemovesUpToTheEndAndOneUndoBringsBytesAndMarksBack) {
    const DeleteCase& c = GetParam();
    Load(Eight, EightMarks);
    Geo.SetCursorToByte(c.Start, c.InChars, false);
    AnswerGoto(c.Count);
    Cmd.DeleteBytesMainMenuItemClick();
    EXPECT_EQ(DataBytes(), c.After);
    EXPECT_EQ(MarkCodes(), c.MarksAfter);
    if (c.CursorAfter >= 0) {
        EXPECT_EQ(Cursor(), c.CursorAfter);
        EXPECT_EQ(InChars(), c.InChars);
    }
    // One step named "(Delete)" and one refresh, whatever the count.
    EXPECT_EQ(Actions.Count(), 1);
    EXPECT_EQ(Actions.UndoName(), "(Delete)");
    EXPECT_EQ(Host.Refreshes, 1);

    Cmd.DeleteBytesMainMenuItemClick();             // cancelled: only shows what it offers
    EXPECT_EQ(Dialogs.GotoOffered.back(), c.Count); // as confirmed, not as cut
    EXPECT_EQ(DataBytes(), c.After);

    // A single undo restores all eight bytes with their marks and returns the change count to 0.
    Actions.Undo();
    EXPECT_EQ(DataBytes(), Eight);
    EXPECT_EQ(MarkCodes(), EightMarks);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_FALSE(Actions.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Runs, DeleteBytes, ::testing::ValuesIn(DeleteCases), TCaseName());

TEST_F(BlockCommands, DeleteBytesThatRecordNothing) {
    Load(Eight, EightMarks);
    Geo.SetCursorToByte(1, false, false);
    AnswerGoto(2);
    // A first delete of two bytes from byte 1 gives the history its only step and group.
    Cmd.DeleteBytesMainMenuItemClick();
    const Bytes afterFirst = DataBytes();
    const std::int32_t group = Doc.LastGroup();

    AnswerGoto(5, Cancel);
    Cmd.DeleteBytesMainMenuItemClick();
    EXPECT_EQ(DataBytes(), afterFirst);
    EXPECT_EQ(Actions.Count(), 1);
    EXPECT_EQ(NextGotoOffer(false), 2) << "a cancelled count is not remembered";

    // A confirmed count of 0 deletes nothing and records nothing, yet it becomes the next offer.
    AnswerGoto(0);
    Cmd.DeleteBytesMainMenuItemClick();
    EXPECT_EQ(DataBytes(), afterFirst);
    EXPECT_EQ(Actions.Count(), 1);
    EXPECT_EQ(Doc.LastGroup(), group) << "count 0 takes no operation number";
    EXPECT_EQ(NextGotoOffer(false), 0);

    // After loading an empty document, a confirmed count deletes nothing and leaves nothing to
    // undo.
    Load({});
    AnswerGoto(3);
    Cmd.DeleteBytesMainMenuItemClick();
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Actions.CanUndo());
}

// --- Insert bytes and Append bytes ---

struct InsertCase {
    const char* Name;
    bool Append;
    Bytes Document;
    Bytes Marks;
    std::int32_t Start;
    bool InChars;
    std::int32_t Count;
    Bytes Pattern;
    Bytes After;
    Bytes MarksAfter;
    std::int32_t CursorAfter;
};

// In the first case, seven bytes of 1 2 3 at byte 1 give 1 2 3 1 2 3 1 between A0 and A1. New
// bytes are always unmarked. Insert leaves the cursor on its start, while append puts it on the
// first appended byte, index equal to the old size.
const InsertCase InsertCases[] = {
    {"insert repeats the pattern from its start",
     false,
     {0xA0, 0xA1, 0xA2},
     {mcRed, mcGreen, mcBlue},
     1,
     false,
     7,
     {1, 2, 3},
     {0xA0, 1, 2, 3, 1, 2, 3, 1, 0xA1, 0xA2},
     {mcRed, 0, 0, 0, 0, 0, 0, 0, mcGreen, mcBlue},
     1},
    {"a count below the pattern length takes its head",
     false,
     {0xA0, 0xA1},
     {mcYellow, mcCyan},
     0,
     true,
     2,
     {1, 2, 3},
     {1, 2, 0xA0, 0xA1},
     {0, 0, mcYellow, mcCyan},
     0},
    {"insert before the last byte",
     false,
     {0xA0, 0xA1},
     {mcNone, mcMagenta},
     1,
     true,
     3,
     {0xEE},
     {0xA0, 0xEE, 0xEE, 0xEE, 0xA1},
     {0, 0, 0, 0, mcMagenta},
     1},
    {"append goes to the end whatever the cursor",
     true,
     {0xA0, 0xA1, 0xA2},
     {mcRed, mcGreen, mcBlue},
     0,
     true,
     5,
     {0xAB, 0xCD},
     {0xA0, 0xA1, 0xA2, 0xAB, 0xCD, 0xAB, 0xCD, 0xAB},
     {mcRed, mcGreen, mcBlue, 0, 0, 0, 0, 0},
     3},
    {"insert into an empty document",
     false,
     {},
     {},
     0,
     false,
     5,
     {'A', 'B'},
     {'A', 'B', 'A', 'B', 'A'},
     {0, 0, 0, 0, 0},
     0},
    {"append to an empty document", true, {}, {}, 0, false, 1, {0xFF}, {0xFF}, {0}, 0},
};

struct InsertBytes : ::testing::TestWithParam<InsertCase>, BlockCommandsFixture {
    void Run(bool append) {
        if (append) {
            Cmd.AppendBytesMainMenuItemClick();
        } else {
            Cmd.InsertBytesMainMenuItemClick();
        }
    }
};

TEST_P(InsertBytes, FillsTheRunUnmarkedAsOneUndoStep) {
    const InsertCase& c = GetParam();
    Load(c.Document, c.Marks);
    // The cursor is placed only when there is a byte for it.
    if (!c.Document.empty()) {
        Geo.SetCursorToByte(c.Start, c.InChars, false);
    }
    AnswerInsert(c.Count, c.Pattern);
    Run(c.Append);
    // Exactly one showing, in insert or append mode as chosen.
    EXPECT_EQ(Dialogs.InsertModes, std::deque<bool>{c.Append});
    EXPECT_EQ(DataBytes(), c.After);
    EXPECT_EQ(MarkCodes(), c.MarksAfter);
    EXPECT_EQ(Cursor(), c.CursorAfter);
    EXPECT_EQ(InChars(), c.InChars);
    EXPECT_EQ(Actions.Count(), 1);
    EXPECT_EQ(Actions.UndoName(), "(Insert bytes)");
    EXPECT_EQ(Host.Refreshes, 1);

    // Undo returns the original bytes and marks with change count 0, and redo refills the same
    // run.
    Actions.Undo();
    EXPECT_EQ(DataBytes(), c.Document);
    EXPECT_EQ(MarkCodes(), c.Document.empty() ? Bytes{} : c.Marks);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    Actions.Redo();
    EXPECT_EQ(DataBytes(), c.After);
}

INSTANTIATE_TEST_SUITE_P(Runs, InsertBytes, ::testing::ValuesIn(InsertCases), TCaseName());

// The dialog opens with count 0 and pattern 00, then with whatever Insert or Append left in it.
TEST_F(BlockCommands, InsertAndAppendOfferWhatWasConfirmedLast) {
    Load({0xA0, 0xA1});
    Geo.SetCursorToByte(1, false, false);
    // Records count and pattern as each showing presents them, before the answer returns its
    // result.
    std::vector<std::pair<std::int32_t, Bytes>> shown;
    const auto keep = [&](int result) {
        // shown is captured by reference; it lives to the end of the test, past every showing.
        Dialogs.InsertAnswers.push_back([&shown, result](TInsertBytesFormData& d) {
            shown.emplace_back(d.CountData.Value, d.FillData.Bytes);
            return result;
        });
    };
    keep(Cancel); // the first showing, closed untouched
    Cmd.InsertBytesMainMenuItemClick();
    EXPECT_EQ(DataBytes(), (Bytes{0xA0, 0xA1}));
    // A cancelled insert takes no group number, so LastGroup stays at 0.
    EXPECT_EQ(Doc.LastGroup(), 0);

    // Inserts 7 8 7 8 at the cursor on byte 1, after 0xA0.
    AnswerInsert(4, {7, 8});
    Cmd.InsertBytesMainMenuItemClick();
    // Confirming untouched: the append reuses the 4 and 7 8 it was offered, adding 7 8 7 8 at the
    // end.
    keep(Ok);
    Cmd.AppendBytesMainMenuItemClick();
    keep(Cancel);
    Cmd.InsertBytesMainMenuItemClick();

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::make_pair(0, Bytes{0}));
    EXPECT_EQ(shown[1], std::make_pair(4, Bytes{7, 8}));
    EXPECT_EQ(shown[2], std::make_pair(4, Bytes{7, 8}));
    // All four showings are recorded, answered and cancelled alike, with only the append in append
    // mode.
    EXPECT_EQ(Dialogs.InsertModes, (std::deque<bool>{false, false, true, false}));
    EXPECT_EQ(DataBytes(), (Bytes{0xA0, 7, 8, 7, 8, 0xA1, 7, 8, 7, 8}));
    EXPECT_EQ(Actions.Count(), 2);
}

// --- Runs too large for memory ---

struct TooLargeCase {
    const char* Name;
    bool Append;
    int Language;
    std::int32_t Count;
    // Whether the run is refused before anything is tried (the history stays), or the
    // allocation is tried and fails (the history is forgotten).
    bool RefusedUpFront;
    std::string Message;
};

// Size of the document once the earlier delete has removed one of five bytes.
constexpr std::int32_t SmallSize = 4;

// Each count is set against 4 + count and the largest size. MaxSize - 3 goes one byte over and is
// refused up front, and so are MaxInt and MaxInt - 4. MaxSize - 4 fits exactly, so memory is asked
// for and the hook refuses it. 100000 fits in size but not within the 64 KiB the hook allows.
const TooLargeCase TooLargeCases[] = {
    {"insert one byte beyond the largest document", false, LangEnglish,
     TByteDocument::MaxSize - SmallSize + 1, true, MemoryEn},
    {"append the largest count", true, LangEnglish, MaxInt, true, MemoryEn},
    {"insert beyond the largest document in German", false, LangGerman, MaxInt - SmallSize, true,
     MemoryDe},
    {"insert up to exactly the largest document", false, LangEnglish,
     TByteDocument::MaxSize - SmallSize, false, MemoryEn},
    {"insert a run whose memory is refused", false, LangEnglish, 100000, false, MemoryEn},
    {"append a run whose memory is refused", true, LangEnglish, 100000, false, MemoryEn},
};

struct TooLarge : ::testing::TestWithParam<TooLargeCase>, BlockCommandsFixture {};

TEST_P(TooLarge, ShowsTheMemoryMessageAndLeavesTheDocument) {
    const TooLargeCase& c = GetParam();
    State.Language = c.Language;
    const Bytes start = {1, 2, 3, 4, 5};
    Load(start, {mcRed, 0, mcBlue, 0, mcGreen});
    AnswerGoto(1); // an earlier change: byte 0 deleted
    Cmd.DeleteBytesMainMenuItemClick();
    const Bytes before = DataBytes();
    const Bytes marksBefore = MarkCodes();
    const std::int64_t markMemoryBefore = Doc.MarkMemory();
    // Four bytes, one change and the delete as the only step before the run is tried.
    ASSERT_EQ(Doc.Size(), SmallSize);

    // No test may take gigabytes: anything beyond 64 KiB is refused.
    constexpr std::size_t Allowed = 65536;
    std::size_t largestAsked = 0;
    // Records the largest request, so the test can tell whether memory was asked for at all.
    Doc.AllocationHook = [&](std::size_t n) {
        largestAsked = std::max(largestAsked, n);
        return n <= Allowed;
    };
    AnswerInsert(c.Count, {0x5A});
    if (c.Append) {
        Cmd.AppendBytesMainMenuItemClick();
    } else {
        Cmd.InsertBytesMainMenuItemClick();
    }

    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, c.Message);
    EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
    EXPECT_EQ(DataBytes(), before);
    EXPECT_EQ(MarkCodes(), marksBefore);
    // The change count is still the 1 of the delete, and the delete and the failed run each
    // refreshed once.
    EXPECT_EQ(Doc.ChangeCount(), 1);
    EXPECT_EQ(Doc.MarkMemory(), markMemoryBefore); // nothing made for the run stays
    EXPECT_EQ(Host.Refreshes, 2);
    // A run refused up front keeps the history, so undo still reverts the delete; a failed
    // allocation empties it.
    if (c.RefusedUpFront) {
        EXPECT_EQ(largestAsked, 0u) << "nothing may be tried for a run that cannot fit";
        ASSERT_EQ(Actions.Count(), 1);
        Actions.Undo();
        EXPECT_EQ(DataBytes(), start);
    } else {
        EXPECT_GT(largestAsked, Allowed);
        EXPECT_FALSE(Actions.CanUndo());
    }

    // The commands work again once memory is there.
    Doc.AllocationHook = nullptr;
    Host.Messages.clear();
    // With the hook gone, three 0x5A bytes are appended without a message and end the document,
    // showing the commands work again.
    AnswerInsert(3, {0x5A});
    Cmd.AppendBytesMainMenuItemClick();
    EXPECT_TRUE(Host.Messages.empty());
    const Bytes after = DataBytes();
    EXPECT_EQ(Bytes(after.end() - 3, after.end()), (Bytes{0x5A, 0x5A, 0x5A}));
}

INSTANTIATE_TEST_SUITE_P(Runs, TooLarge, ::testing::ValuesIn(TooLargeCases), TCaseName());

} // namespace
