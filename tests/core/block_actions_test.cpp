/*
 * Tests the block actions that insert a repeated pattern, delete a run and replace a run, each
 * added as one step through Actions.AddAction. Bytes and mark codes are compared around Do, Undo
 * and Redo. The fixture helpers take a fresh group per call and always show the change.
 * Doc.AllocationHook lets a test refuse memory, so the failure tests can check several things
 * after a refused growth: bytes and mark memory are unchanged, one error message in the current
 * language is reported, and the history is emptied.
 */
#include "core/block_actions.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Without a Load the document starts empty, which the first test relies on.
struct BlockActions : ::testing::Test, TEditorFixture {
    // Returns what AddAction returns, which the failure tests expect to be false when the insert
    // cannot get its memory.
    bool InsertBytes(std::int32_t p, std::int32_t count, const Bytes& pattern) {
        return Actions.AddAction(std::make_unique<TInsertBytesAction>(
                                     akInsertBytes, State.NextGroup(), p, false, count,
                                     pattern.data(), static_cast<std::int32_t>(pattern.size())),
                                 true);
    }
    bool DeleteBytes(std::int32_t p, std::int32_t count) {
        return Actions.AddAction(std::make_unique<TDeleteBytesAction>(
                                     State, akDelete, State.NextGroup(), p, count, false),
                                 true);
    }
    bool Replace(std::int32_t p, std::int32_t length, const Bytes& with) {
        return Actions.AddAction(std::make_unique<TReplaceAction>(
                                     State, akReplace, State.NextGroup(), p, false, length, with),
                                 true);
    }
    // Every later allocation request is refused until the hook is reset.
    void RefuseAllocations() {
        Doc.AllocationHook = [](std::size_t) { return false; };
    }
};

TEST_F(BlockActions, InsertRepeatsThePatternIntoAnEmptyDocument) {
    // Five bytes from a two-byte pattern: the pattern repeats from its start and is cut at the
    // count. The new bytes are unmarked and count as one change, and undo returns to an empty
    // document without data.
    ASSERT_TRUE(InsertBytes(0, 5, {'A', 'B'}));
    EXPECT_EQ(DataBytes(), (Bytes{'A', 'B', 'A', 'B', 'A'}));
    EXPECT_EQ(MarkCodes(), Bytes(5, mcNone));
    EXPECT_EQ(Doc.ChangeCount(), 1);
    Actions.Undo();
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    EXPECT_EQ(Doc.ChangeCount(), 0);
}

TEST_F(BlockActions, InsertInTheMiddleAndAtTheEnd) {
    struct Case {
        std::int32_t p, count;
        Bytes pattern, result;
    };
    // In the last case, ten bytes of 1 2 3 4 at position 2 give 1 2 3 4 1 2 3 4 1 2, placed
    // between the original 1 2 and 3.
    const Case cases[] = {
        {1, 4, {7, 8, 9}, {1, 7, 8, 9, 7, 2, 3}},
        {3, 2, {5}, {1, 2, 3, 5, 5}},
        {0, 1, {4, 4, 4}, {4, 1, 2, 3}},
        {2, 10, {1, 2, 3, 4}, {1, 2, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Load({1, 2, 3}, {mcRed, mcGreen, mcBlue});
        InsertBytes(c.p, c.count, c.pattern);
        EXPECT_EQ(DataBytes(), c.result);
        Bytes marks = MarkCodes();
        // The last inserted byte, at p + count - 1, carries no mark, while undo restores the marks
        // of the original bytes.
        EXPECT_EQ(marks[c.p + c.count - 1], mcNone);
        Actions.Undo();
        EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3}));
        EXPECT_EQ(MarkCodes(), (Bytes{mcRed, mcGreen, mcBlue}));
    }
}

TEST_F(BlockActions, DeleteStopsAtTheEndAndUndoRestoresMarks) {
    Load({1, 2, 3, 4, 5}, {0, mcRed, 0, mcYellow, mcBlue});
    // A count of 100 from position 3 of five bytes removes only the two bytes there, and the step
    // records length 2.
    ASSERT_TRUE(DeleteBytes(3, 100));
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(Actions.At(0).Length1, 2);
    Actions.Undo();
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(MarkCodes(), (Bytes{0, mcRed, 0, mcYellow, mcBlue}));

    // Bytes at 1 and 2 go with their marks; undo puts mcRed back at 1, and redo removes them
    // again.
    DeleteBytes(1, 2);
    EXPECT_EQ(DataBytes(), (Bytes{1, 4, 5}));
    EXPECT_EQ(MarkCodes(), (Bytes{0, mcYellow, mcBlue}));
    Actions.Undo();
    EXPECT_EQ(MarkCodes(), (Bytes{0, mcRed, 0, mcYellow, mcBlue}));
    Actions.Redo();
    EXPECT_EQ(DataBytes(), (Bytes{1, 4, 5}));
}

TEST_F(BlockActions, ReplaceKeepsMarksOfTheCommonPart) {
    struct Case {
        Bytes with;
        Bytes bytes, marks, undoneMarks;
    };
    // Document A B C D; the run A B C (A red, B and C blue) or A B is replaced at 0.
    const Case cases[] = {
        {{'X', 'Y', 'Z', 'W'},
         {'X', 'Y', 'Z', 'W', 'D'},
         {mcRed, mcBlue, mcBlue, 0, mcGreen},
         {mcRed, mcBlue, mcBlue, mcGreen}},
        {{'X'}, {'X', 'D'}, {mcRed, mcGreen}, {mcRed, 0, 0, mcGreen}},
        {{}, {'D'}, {mcGreen}, {0, 0, 0, mcGreen}},
        {{'X', 'Y', 'Z'},
         {'X', 'Y', 'Z', 'D'},
         {mcRed, mcBlue, mcBlue, mcGreen},
         {mcRed, mcBlue, mcBlue, mcGreen}},
    };
    // Three bytes are replaced. The first min(old, new) positions keep their marks and gained
    // bytes get 0. After undo, restored bytes beyond that common part come back unmarked, so with
    // X alone only A keeps red.
    for (const Case& c : cases) {
        Load({'A', 'B', 'C', 'D'}, {mcRed, mcBlue, mcBlue, mcGreen});
        ASSERT_TRUE(Replace(0, 3, c.with));
        EXPECT_EQ(DataBytes(), c.bytes);
        EXPECT_EQ(MarkCodes(), c.marks);
        Actions.Undo();
        EXPECT_EQ(DataBytes(), (Bytes{'A', 'B', 'C', 'D'}));
        EXPECT_EQ(MarkCodes(), c.undoneMarks);
        EXPECT_EQ(Doc.ChangeCount(), 0);
    }
}

TEST_F(BlockActions, ReplaceTwoByThreeUnmarksTheGainedByte) {
    // Two marked bytes replaced by three: the first two keep red and green and the third is
    // mcNone; undo drops it along with its mark.
    Load({'A', 'B', 'Q'}, {mcRed, mcGreen, 0});
    Replace(0, 2, {'X', 'Y', 'Z'});
    EXPECT_EQ(DataBytes(), (Bytes{'X', 'Y', 'Z', 'Q'}));
    EXPECT_EQ(MarkCodes(), (Bytes{mcRed, mcGreen, mcNone, 0}));
    Actions.Undo();
    EXPECT_EQ(MarkCodes(), (Bytes{mcRed, mcGreen, 0}));
}

// One failure scenario: attempt runs on the fixture, and bytesAfter and message are what must
// remain and be shown afterwards.
struct Failure {
    const char* name;
    int language;
    std::function<void(BlockActions&)> attempt;
    Bytes bytesAfter;
    std::string message;
};

// Growth that cannot get memory: bytes, Size and capacities stay as before the attempt, the user
// reads the message of that action, and the history is empty.
TEST_F(BlockActions, MemoryFailuresRestoreReportAndForget) {
    // Each case starts from 1 2 3 plus one earlier step. The second case asks for 3 + MaxSize - 2
    // bytes, one beyond the largest document, with no refusing hook at all.
    const Failure cases[] = {
        {"insert bytes",
         LangEnglish,
         [](BlockActions& t) {
             // 70000 copies of 9 need memory that the refusing hook will not give.
             t.RefuseAllocations();
             EXPECT_FALSE(t.InsertBytes(1, 70000, {9}));
         },
         {1, 2, 3},
         "Operation failed! Possible reason: Not enough memory."},
        {"insert bytes beyond the largest document",
         LangEnglish,
         [](BlockActions& t) { EXPECT_FALSE(t.InsertBytes(0, TByteDocument::MaxSize - 2, {9})); },
         {1, 2, 3},
         "Operation failed! Possible reason: Not enough memory."},
        {"undo delete bytes", LangEnglish,
         [](BlockActions& t) {
             // 65540 bytes less 20000 leaves the 45540 that must remain when the undo cannot
             // regrow them.
             t.Load(Bytes(65540, 4));
             t.DeleteBytes(0, 20000); // more than the room the deletion leaves behind
             t.RefuseAllocations();
             t.Actions.Undo();
         },
         Bytes(45540, 4),
         "Operation failed! Possible reason: Not enough memory. Please close this application."},
        {"replace growing",
         LangGerman,
         [](BlockActions& t) {
             // The action's two copies are granted, the document's growth is not.
             t.Doc.AllocationHook = [asked = 0](std::size_t) mutable { return ++asked <= 2; };
             EXPECT_FALSE(t.Replace(1, 1, Bytes(70000, 1)));
         },
         {1, 2, 3},
         "Vorgang fehlgeschlagen! Vermutlich nicht genug Speicher. Bitte Programm beenden!"},
        {"undo replace shrinking",
         LangEnglish,
         [](BlockActions& t) {
             // Replacing 69990 bytes with one leaves 1 followed by ten 4s, which the failed undo
             // must leave untouched.
             t.Load(Bytes(70000, 4));
             t.Replace(0, 69990, {1});
             t.RefuseAllocations();
             t.Actions.Undo();
         },
         {1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
         "Operation failed! Possible reason: Not enough memory. Close application!"},
    };
    for (const Failure& c : cases) {
        Doc.AllocationHook = nullptr; // the previous case may have refused everything
        Load({1, 2, 3});
        Host.Messages.clear();
        State.Language = c.language;
        InsertBytes(3, 0, {1}); // an earlier step that must be forgotten too
        c.attempt(*this);
        EXPECT_EQ(DataBytes(), c.bytesAfter) << c.name;
        EXPECT_EQ(Doc.MarkMemory(), 0) << c.name; // nothing made for a failed step stays
        EXPECT_FALSE(Actions.CanUndo()) << c.name;
        EXPECT_FALSE(Actions.CanRedo()) << c.name;
        // Exactly one error message per failure, worded for the action and the language.
        ASSERT_EQ(Host.Messages.size(), 1u) << c.name;
        EXPECT_EQ(Host.Messages[0].Text, c.message) << c.name;
        EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
    }
}

TEST_F(BlockActions, DeleteWhoseCopiesFailIsRecordedVoid) {
    Load({1, 2, 3, 4});
    RefuseAllocations();
    // AddAction still returns true here: failed copies turn the delete into a recorded step of
    // length 0 that changes nothing, with one memory message, and undoing it changes nothing
    // either.
    EXPECT_TRUE(DeleteBytes(1, 2));
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Doc.ChangeCount(), 0);
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Operation failed! Possible reason: Not enough memory.");
    ASSERT_TRUE(Actions.CanUndo());
    EXPECT_EQ(Actions.At(0).Length1, 0);
    Actions.Undo();
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3, 4}));
}

TEST_F(BlockActions, StaleRunsDoNothingEitherWay) {
    Load({1, 2, 3});
    // Each run starts at or past the end of the three bytes, or for the replace reaches past it.
    // All are accepted but alter nothing, and undoing them three times leaves the change count at
    // 0.
    EXPECT_TRUE(InsertBytes(5, 2, {7}));
    EXPECT_TRUE(DeleteBytes(3, 1));
    EXPECT_TRUE(Replace(2, 5, {9}));
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3}));
    Actions.Undo();
    Actions.Undo();
    Actions.Undo();
    EXPECT_EQ(DataBytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(Doc.ChangeCount(), 0);
}

} // namespace
