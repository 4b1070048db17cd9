/*
 * Adds single-byte actions (mark, edit, backspace, delete, insert) straight to the history through
 * the fixture's Actions. It checks data, marks, change count, cursor and history after doing and
 * undoing them. The cases include positions that no longer exist and allocations refused through
 * Doc.AllocationHook.
 */
#include "core/block_actions.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct SingleByteActions : ::testing::Test, TEditorFixture {
    // Builds action A from the arguments and adds it with show set. Returns whether AddAction
    // accepted it.
    template <class A, class... Args> bool Add(Args... args) {
        return Actions.AddAction(std::make_unique<A>(args...), true);
    }
    // A fresh group on each call, so each added action is its own undo step.
    std::int32_t Group() { return State.NextGroup(); }
};

TEST_F(SingleByteActions, DeletingTheOnlyByteReleasesAndUndoRestoresWithItsMark) {
    Load({0x41}, {mcBlue});
    ASSERT_TRUE(Add<TDeleteAction>(akDelete, Group(), 0, false));
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    // No mark memory is held once the document is empty.
    EXPECT_EQ(Doc.MarkMemory(), 0);
    EXPECT_EQ(Geo.CursorLine, 0);
    EXPECT_FALSE(Geo.CursorOnByte());

    Actions.Undo();
    EXPECT_EQ(DataBytes(), Bytes{0x41});
    EXPECT_EQ(MarkCodes(), Bytes{mcBlue});
    EXPECT_EQ(Doc.ChangeCount(), 0);
}

TEST_F(SingleByteActions, BackspaceRemovesTheByteBeforeTheCursor) {
    Load({0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, mcGreen, 0, 0});
    Geo.SetCursorToByte(5, false, false);
    // Backspace at 5 removes index 4, the byte carrying the green mark, and the cursor moves onto
    // index 4.
    ASSERT_TRUE(Add<TBackspaceAction>(akBack, Group(), 5, false));
    EXPECT_EQ(DataBytes(), (Bytes{0, 1, 2, 3, 5, 6}));
    EXPECT_EQ(Geo.CursorByteIndex(), 4);

    Actions.Undo();
    EXPECT_EQ(DataBytes(), (Bytes{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MarkCodes()[4], mcGreen);
    // Undo puts the mark back along with the byte and returns the cursor to 5.
    EXPECT_EQ(Geo.CursorByteIndex(), 5);
}

TEST_F(SingleByteActions, ChangeCountCountsDataChangesOnly) {
    Load({7, 8});
    Add<TMarkAction>(akMark, Group(), 0, false, mcRed);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_EQ(MarkCodes()[0], mcRed);
    // Counts even though the value is unchanged, while the mark before it counted nothing.
    Add<TEditAction>(akChangeValue, Group(), 1, false, 8); // the value it already has
    EXPECT_EQ(Doc.ChangeCount(), 1);
    Actions.Undo();
    Actions.Undo();
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_EQ(MarkCodes()[0], mcNone);
}

TEST_F(SingleByteActions, InsertShiftsBytesWithTheirMarks) {
    Load({0xA, 0xB, 0xC}, {mcRed, mcGreen, mcBlue});
    ASSERT_TRUE(Add<TInsertAction>(akInsert, Group(), 0, false));
    EXPECT_EQ(DataBytes(), (Bytes{0, 0xA, 0xB, 0xC}));
    EXPECT_EQ(MarkCodes(), (Bytes{mcNone, mcRed, mcGreen, mcBlue}));
    // Append at position 4, which is the size, adds a 0 at the end.
    Add<TInsertAction>(akAppend, Group(), 4, false);
    EXPECT_EQ(DataBytes(), (Bytes{0, 0xA, 0xB, 0xC, 0}));
}

TEST_F(SingleByteActions, UndoOfAnInsertRemovesItEvenAfterAnEdit) {
    Load({1, 2});
    Add<TInsertAction>(akInsert, Group(), 1, false);
    Add<TEditAction>(akChangeValue, Group(), 1, false, 0x99);
    // The edit of the inserted byte is undone first, then the insert removes the byte, leaving
    // {1,2} and a count of 0.
    Actions.Undo();
    Actions.Undo();
    EXPECT_EQ(DataBytes(), (Bytes{1, 2}));
    EXPECT_EQ(Doc.ChangeCount(), 0);
}

TEST_F(SingleByteActions, OverwrittenByteKeepsItsMark) {
    Load({1}, {mcCyan});
    Add<TEditAction>(akChangeValue, Group(), 0, false, 0x55);
    EXPECT_EQ(DataBytes(), Bytes{0x55});
    EXPECT_EQ(MarkCodes(), Bytes{mcCyan});
}

// Actions whose position is no longer inside the document do nothing in either direction and
// still count as done.
TEST_F(SingleByteActions, StalePositionsAreHarmless) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TAction>(std::int32_t group)> make;
    };
    // With three bytes, position 3 is just past the end for mark, edit, backspace and delete.
    // Backspace at 0 has nothing before it. Inserts at 4 or below 0 are outside the document.
    const Case cases[] = {
        {"mark", [](int g) { return std::make_unique<TMarkAction>(akMark, g, 3, false, 1); }},
        {"edit",
         [](int g) { return std::make_unique<TEditAction>(akChangeValue, g, 3, false, 9); }},
        {"edit<0",
         [](int g) { return std::make_unique<TEditAction>(akChangeValue, g, -1, false, 9); }},
        {"back@0", [](int g) { return std::make_unique<TBackspaceAction>(akBack, g, 0, false); }},
        {"back", [](int g) { return std::make_unique<TBackspaceAction>(akBack, g, 3, false); }},
        {"delete", [](int g) { return std::make_unique<TDeleteAction>(akDelete, g, 3, false); }},
        {"insert>", [](int g) { return std::make_unique<TInsertAction>(akInsert, g, 4, false); }},
        {"insert<0", [](int g) { return std::make_unique<TInsertAction>(akInsert, g, -2, false); }},
    };
    for (const Case& c : cases) {
        Load({1, 2, 3}, {0, mcRed, 0});
        // A stale action is still accepted and leaves an undo step, but changes neither the data
        // nor the count.
        ASSERT_TRUE(Actions.AddAction(c.make(Group()), true)) << c.name;
        EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3})) << c.name;
        EXPECT_EQ(Doc.ChangeCount(), 0) << c.name;
        EXPECT_TRUE(Actions.CanUndo()) << c.name;
        Actions.Undo();
        EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3})) << c.name;
        EXPECT_EQ(MarkCodes(), (Bytes{0, mcRed, 0})) << c.name;
        EXPECT_EQ(Doc.ChangeCount(), 0) << c.name;
    }
}

TEST_F(SingleByteActions, MarkCodesNeverExceedThreeBits) {
    Load({1});
    // Asked for 0xFE, the stored code must still be at most 7.
    Add<TMarkAction>(akMark, Group(), 0, false, 0xFE);
    EXPECT_LE(MarkCodes()[0], 7);
}

// A single byte that cannot get memory: the document is unchanged, the user is told, and the
// failed action is not left in the history as done.
TEST_F(SingleByteActions, MemoryFailureLeavesDocumentAndReportsIt) {
    Load(Bytes(65536, 5));
    // This edit sets the change count to 1 before allocations start being refused.
    Add<TEditAction>(akChangeValue, Group(), 0, false, 6);
    // From here on, every allocation fails.
    Doc.AllocationHook = [](std::size_t) { return false; };
    EXPECT_FALSE(Add<TInsertAction>(akInsert, Group(), 0, false));
    EXPECT_EQ(Doc.Size(), 65536);
    EXPECT_EQ(Doc.ChangeCount(), 1);
    // After the failure neither undo nor redo is offered, the earlier edit included.
    EXPECT_FALSE(Actions.CanUndo());
    EXPECT_FALSE(Actions.CanRedo());
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Operation failed! Possible reason: Not enough memory.");
    EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
    EXPECT_EQ(Host.Messages[0].Buttons, mbOKOnly);
}

TEST_F(SingleByteActions, UndoOfADeleteThatCannotGrowForgetsTheHistory) {
    Doc.SetChunkSize(1); // the byte taken out leaves no room behind, so its return needs memory
    Load(Bytes(65537, 5));
    Add<TDeleteAction>(akDelete, Group(), 7, false);
    // The language is switched after the delete, so the message follows the language in effect
    // when the failure happens.
    State.Language = LangGerman;
    Doc.AllocationHook = [](std::size_t) { return false; };
    // The undo would regrow the document and fails. The size stays 65536 and the whole history is
    // gone.
    Actions.Undo();
    EXPECT_EQ(Doc.Size(), 65536);
    EXPECT_FALSE(Actions.CanUndo());
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Vorgang fehlgeschlagen! Vermutlich nicht genug Speicher.");
}

} // namespace
