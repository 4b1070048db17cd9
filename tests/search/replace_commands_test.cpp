// Replace and Find and mark through the commands: the results of the typical runs, the answers
// to the prompt, the time estimate, the figures shown, and what happens when memory runs out or
// the document would grow too large.

#include "platform/clock.h"
#include "search/replace_commands.h"
#include "search/run_figures.h"
#include "support/case_name.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

// Answers every reading from a list; the last value repeats.
struct TListClock : TClock {
    std::deque<std::int64_t> Readings{0};
    std::int64_t TickCount() override {
        const std::int64_t t = Readings.front();
        if (Readings.size() > 1) {
            Readings.pop_front();
        }
        return t;
    }
};

struct ReplaceFixture : TEditorFixture {
    TFindFormData Form;
    TScriptedDialogs Dialogs;
    TListClock Clock;
    TReplaceCommands Commands{State, Form, Dialogs, Clock};

    ReplaceFixture() {
        Host.OnRelayout = [this] { Relayout(); };
    }

    // The dialog closed with result on these sequences; prompting off unless asked for.
    void Dialog(Bytes pattern, Bytes replacement, int result = frAll, bool prompt = false) {
        Form.FindData.Assign(std::move(pattern));
        Form.ReplaceData.Assign(std::move(replacement));
        Form.ConfirmCB = prompt;
        Dialogs.Answers.push_back([result](TFindFormData&) { return result; });
    }
    std::int32_t Cursor() const { return Geo.CursorByteIndex(); }
    Texts MessageTexts() const {
        Texts texts;
        for (const auto& m : Host.Messages) {
            texts.push_back(m.Text);
        }
        return texts;
    }
};

struct RunTest : ::testing::Test, ReplaceFixture {};

// --- the typical runs, without prompts ---

struct RunCase {
    const char* Name;
    Bytes Document;
    Bytes Marks;
    Bytes Pattern;
    Bytes Replacement;
    bool Backward;
    bool CaseSensitive;
    Bytes Result;
    Bytes ResultMarks;
    const char* Undo; // the Edit menu's undo step afterwards
};

struct ReplaceAll : ::testing::TestWithParam<RunCase>, ReplaceFixture {};

TEST_P(ReplaceAll, ReplacesEveryHitOnceAndUndoesAsOneStep) {
    const RunCase& c = GetParam();
    Load(c.Document, c.Marks);
    Form.BeginCursorRB = false; // the whole document
    Form.DirectionUpRB = c.Backward;
    Form.CaseCB = c.CaseSensitive;
    Dialog(c.Pattern, c.Replacement);
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(DataBytes(), c.Result);
    EXPECT_EQ(MarkCodes(), c.ResultMarks);
    EXPECT_EQ(Actions.UndoName(), c.Undo);
    EXPECT_EQ(Host.Progress.back(), "");
    EXPECT_EQ(Host.Beeps, 0);
    Actions.Undo();
    EXPECT_EQ(DataBytes(), c.Document);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    Actions.Redo();
    EXPECT_EQ(DataBytes(), c.Result);
}

const RunCase RunCases[] = {
    // An empty replacement deletes; the search goes on where the hit was, so the bytes that
    // close up behind it never form a new hit.
    {"delete forward",
     {0x41, 0x41, 0x42, 0x42},
     {},
     {0x41, 0x42},
     {},
     false,
     true,
     {0x41, 0x42},
     {0, 0},
     "(Replace)"},
    {"delete backward",
     {0x41, 0x41, 0x42, 0x42},
     {},
     {0x41, 0x42},
     {},
     true,
     true,
     {0x41, 0x42},
     {0, 0},
     "(Replace)"},
    {"longer forward",
     {0x41, 0x41, 0x41, 0x41},
     {},
     {0x41},
     {0x58, 0x59},
     false,
     true,
     {0x58, 0x59, 0x58, 0x59, 0x58, 0x59, 0x58, 0x59},
     {0, 0, 0, 0, 0, 0, 0, 0},
     "(4 * Replace)"},
    {"longer backward",
     {0x41, 0x41, 0x41, 0x41},
     {},
     {0x41},
     {0x58, 0x59},
     true,
     true,
     {0x58, 0x59, 0x58, 0x59, 0x58, 0x59, 0x58, 0x59},
     {0, 0, 0, 0, 0, 0, 0, 0},
     "(4 * Replace)"},
    // A replacement is never searched again: each 41 is doubled exactly once.
    {"doubling forward",
     {0x41, 0x42, 0x41},
     {},
     {0x41},
     {0x41, 0x41},
     false,
     true,
     {0x41, 0x41, 0x42, 0x41, 0x41},
     {0, 0, 0, 0, 0},
     "(2 * Replace)"},
    {"doubling backward",
     {0x41, 0x42, 0x41},
     {},
     {0x41},
     {0x41, 0x41},
     true,
     true,
     {0x41, 0x41, 0x42, 0x41, 0x41},
     {0, 0, 0, 0, 0},
     "(2 * Replace)"},
    // The first positions keep their marks, gained ones are unmarked, dropped ones are gone.
    {"marks of a longer replacement",
     {0x41, 0x42, 0x43},
     {1, 2, 3},
     {0x41, 0x42},
     {0x44, 0x45, 0x46},
     false,
     true,
     {0x44, 0x45, 0x46, 0x43},
     {1, 2, 0, 3},
     "(Replace)"},
    {"marks of a shorter replacement",
     {0x41, 0x42, 0x43, 0x44},
     {1, 2, 3, 4},
     {0x42, 0x43},
     {0x58},
     false,
     true,
     {0x41, 0x58, 0x44},
     {1, 2, 4},
     "(Replace)"},
    {"without case",
     {0x61, 0x41, 0xE4, 0xC4},
     {},
     {0x41},
     {0x5A},
     false,
     false,
     {0x5A, 0x5A, 0xE4, 0xC4},
     {0, 0, 0, 0},
     "(2 * Replace)"},
    {"with case",
     {0x61, 0x41, 0xE4, 0xC4},
     {},
     {0xC4},
     {0x5A},
     false,
     true,
     {0x61, 0x41, 0xE4, 0x5A},
     {0, 0, 0, 0},
     "(Replace)"},
};
INSTANTIATE_TEST_SUITE_P(Runs, ReplaceAll, ::testing::ValuesIn(RunCases), TCaseName());

TEST_F(RunTest, UndoOfARunLongerThanTheHistoryTakesBackOnlyWhatIsKept) {
    // 600 hits: the history keeps the newest 344, so the undo leaves the first 256 replaced.
    Bytes document(1200, 0x00);
    for (std::size_t i = 0; i < document.size(); i += 2) {
        document[i] = 0x41;
    }
    Load(document);
    Form.BeginCursorRB = false;
    Dialog({0x41}, {0x42, 0x42});
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(Doc.Size(), 1800);
    EXPECT_EQ(Actions.UndoName(), "(344 * Replace)");
    Actions.Undo();
    EXPECT_EQ(Doc.Size(), 1200 + 256);
    EXPECT_EQ(Doc.ChangeCount(), 256);
    EXPECT_EQ(Doc.BytesOf(765, 4), (Bytes{0x42, 0x42, 0x00, 0x41}));
    EXPECT_FALSE(Actions.CanUndo());
}

TEST_F(RunTest, FindAndMarkGivesActionsOnlyToBytesOfAnotherColour) {
    Load({0x41, 0x42, 0x00, 0x41, 0x42, 0x41}, {1, 0, 3, 1, 1, 0});
    Form.BeginCursorRB = false;
    Form.MarkCode = 1;
    Dialog({0x41, 0x42}, {});
    Commands.FindAndMarkMainMenuItemClick();
    EXPECT_EQ(MarkCodes(), (Bytes{1, 1, 3, 1, 1, 0}));
    EXPECT_EQ(DataBytes(), (Bytes{0x41, 0x42, 0x00, 0x41, 0x42, 0x41}));
    EXPECT_EQ(Actions.UndoName(), "(Mark)");
    EXPECT_EQ(Cursor(), 1); // the newest action's byte
    Actions.Undo();
    EXPECT_EQ(MarkCodes(), (Bytes{1, 0, 3, 1, 1, 0}));
}

TEST_F(RunTest, ProgressIsShownWhenItChangesAndEmptiedAtTheEnd) {
    Load(Bytes(201, 0x41));
    Form.BeginCursorRB = false;
    Dialog({0x41, 0x41, 0x41, 0x41, 0x41}, {0x42});
    Commands.ReplaceMainMenuItemClick();
    // Forty hits; hit k stands at byte k after the replacements before it, and each percentage
    // refers to the shrinking document's last byte, 196 - 4k: 35 different values, the last
    // 39 / 40 = 97.5 %, rounded to 98.
    ASSERT_EQ(Host.Progress.size(), 36u);
    EXPECT_EQ(Host.Progress[0], "1%");
    EXPECT_EQ(Host.Progress[13], "15%");
    EXPECT_EQ(Host.Progress[34], "98%");
    EXPECT_EQ(Host.Progress[35], "");
    Host.Progress.clear();
    // A forward run from the last byte has no distance to show.
    Load(Bytes(5, 0x41));
    Geo.SetCursorToByte(4, false, false);
    Form.BeginCursorRB = true;
    Dialog({0x41}, {});
    Commands.FindAndMarkMainMenuItemClick();
    EXPECT_EQ(Host.Progress, Texts{""});
    EXPECT_EQ(Doc.MarkAt(4), 1);
}

TEST_F(RunTest, NothingFoundBeepsAndLeavesTheCursorAlone) {
    Load({0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    Geo.SetCursorToByte(5, false, false);
    Actions.AddAction(std::make_unique<TEditAction>(akChangeValue, State.NextGroup(), 5, false, 9),
                      true);
    Geo.SetCursorToByte(2, true, false);
    for (const bool replace : {true, false}) {
        Dialog({0x58}, {0x59});
        replace ? Commands.ReplaceMainMenuItemClick() : Commands.FindAndMarkMainMenuItemClick();
        EXPECT_EQ(Cursor(), 2);
        EXPECT_TRUE(Geo.InCharArea(Geo.CursorColumn));
    }
    EXPECT_EQ(Host.Beeps, 2);
    EXPECT_EQ(Actions.UndoName(), "(Change value)");
}

TEST_F(RunTest, OkStopsAfterTheFirstHit) {
    Load({0x00, 0x41, 0x00, 0x41});
    Dialog({0x41}, {0x42, 0x43}, frOk);
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(DataBytes(), (Bytes{0x00, 0x42, 0x43, 0x00, 0x41}));
    EXPECT_EQ(Cursor(), 1);
    Dialog({0x41}, {}, frCancel);
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(Doc.ChangeCount(), 1);
    EXPECT_EQ(Host.Refreshes, 2);
}

// --- the prompt ---

struct PromptCase {
    const char* Name;
    int Result; // how the dialog closed
    std::vector<int> Answers;
    Bytes After;
    std::int32_t Cursor;
    bool ProgressShown;
    const char* Undo;
};

struct Prompt : ::testing::TestWithParam<PromptCase>, ReplaceFixture {};

TEST_P(Prompt, AnswersDecideHitByHit) {
    const PromptCase& c = GetParam();
    Load({0x41, 0x00, 0x41, 0x00, 0x41});
    Host.Answers.assign(c.Answers.begin(), c.Answers.end());
    Dialog({0x41}, {0x42}, c.Result, true);
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(DataBytes(), c.After);
    EXPECT_EQ(Cursor(), c.Cursor);
    EXPECT_EQ(!Host.Progress.empty(), c.ProgressShown);
    EXPECT_EQ(Actions.UndoName(), c.Undo);
    EXPECT_TRUE(Host.Answers.empty()) << "fewer questions than expected";
    for (const auto& m : Host.Messages) {
        EXPECT_EQ(m.Text, "Replace?");
        EXPECT_EQ(m.Kind, TMsgDlgType::Confirmation);
        EXPECT_EQ(m.Buttons, mbYesNoCancelAll);
    }
}

const PromptCase PromptCases[] = {
    {"yes no yes",
     frAll,
     {mrYes, mrNo, mrYes},
     {0x42, 0x00, 0x41, 0x00, 0x42},
     4,
     false,
     "(2 * Replace)"},
    {"no then all", frAll, {mrNo, mrAll}, {0x41, 0x00, 0x42, 0x00, 0x42}, 4, true, "(2 * Replace)"},
    {"cancel first", frAll, {mrCancel}, {0x41, 0x00, 0x41, 0x00, 0x41}, 0, false, ""},
    {"closed box", frAll, {mrNone}, {0x41, 0x00, 0x41, 0x00, 0x41}, 0, false, ""},
    {"yes then cancel",
     frAll,
     {mrYes, mrCancel},
     {0x42, 0x00, 0x41, 0x00, 0x41},
     2,
     false,
     "(Replace)"},
    {"ok and no", frOk, {mrNo}, {0x41, 0x00, 0x41, 0x00, 0x41}, 0, false, ""},
    {"ok and all", frOk, {mrAll}, {0x42, 0x00, 0x42, 0x00, 0x42}, 4, true, "(3 * Replace)"},
};
INSTANTIATE_TEST_SUITE_P(Answers, Prompt, ::testing::ValuesIn(PromptCases), TCaseName());

TEST_F(RunTest, PromptStaysClearOfTheHitsLine) {
    Load(Bytes(16 * 40, 0x00));
    Doc.SetByte(16 * 3, 0x41);
    Geo.SetCursorToByte(0, false, false);
    Host.Screen = {100, 1200, 900};
    Host.Answers = {mrNo};
    Dialog({0x41}, {}, frOk, true);
    Commands.FindAndMarkMainMenuItemClick();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Mark?");
    EXPECT_EQ(Host.Messages[0].X, 200);
    EXPECT_EQ(Host.Messages[0].Y, 600); // the line is in the upper half: the box goes low
    // A hit whose line lies below the screen's middle puts the box high.
    Host.Screen = {420, 1200, 900}; // the line then starts at 465
    Host.Answers = {mrNo};
    Geo.SetCursorToByte(0, false, false);
    Dialog({0x41}, {}, frOk, true);
    Commands.FindAndMarkMainMenuItemClick();
    EXPECT_EQ(Host.Messages[1].Y, 150);
    EXPECT_EQ(MarkCodes(), Bytes(16 * 40, 0));
}

// --- the time estimate ---

struct EstimateCase {
    const char* Name;
    std::vector<std::int64_t> Readings; // after counting, then one per hit
    int Answer;
    const char* Question;
    Bytes After;
};

struct Estimate : ::testing::TestWithParam<EstimateCase>, ReplaceFixture {};

TEST_P(Estimate, AsksOnceWhenTheRunLooksLong) {
    const EstimateCase& c = GetParam();
    Load({0x41, 0x41, 0x41, 0x41, 0x41});
    Form.BeginCursorRB = false;
    Clock.Readings.assign(c.Readings.begin(), c.Readings.end());
    Host.Answers = {c.Answer};
    Dialog({0x41}, {0x42});
    Commands.ReplaceMainMenuItemClick();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, c.Question);
    EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Warning);
    EXPECT_EQ(Host.Messages[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(DataBytes(), c.After);
}

const EstimateCase EstimateCases[] = {
    // 0.5 and 1 minute pass; 1.5 rounds to 2 at the third hit.
    {"two minutes, no",
     {0, 30000, 60000, 90000},
     mrNo,
     "Estimated time for this operation: 2 min. Continue?",
     {0x42, 0x42, 0x41, 0x41, 0x41}},
    {"two minutes, yes",
     {0, 30000, 60000, 90000},
     mrYes,
     "Estimated time for this operation: 2 min. Continue?",
     {0x42, 0x42, 0x42, 0x42, 0x42}},
    {"several hours at once",
     {0, 3700000},
     mrCancel,
     "Estimated time for this operation: Several hours. Continue?",
     {0x41, 0x41, 0x41, 0x41, 0x41}},
};
INSTANTIATE_TEST_SUITE_P(Questions, Estimate, ::testing::ValuesIn(EstimateCases), TCaseName());

TEST_F(RunTest, EstimateInGermanAndNeverWhilePrompting) {
    State.Language = LangGerman;
    Load({0x41, 0x41});
    Form.BeginCursorRB = false;
    Clock.Readings = {0, 150000};
    Host.Answers = {mrNo};
    Dialog({0x41}, {0x42});
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(MessageTexts(), Texts{"Geschätzte Zeit für diese Operation: 2 min. Fortfahren?"});
    Host.Messages.clear();
    Clock.Readings = {0, 150000};
    Host.Answers = {mrYes, mrYes};
    Dialog({0x41}, {0x42}, frAll, true);
    Commands.ReplaceMainMenuItemClick();
    EXPECT_EQ(MessageTexts(), (Texts{"Ersetzen?", "Ersetzen?"}));
}

// --- memory and size ---

TEST_F(RunTest, MemoryThatCannotBeHadLeavesTheDocumentUntouched) {
    struct Case {
        const char* Name;
        Bytes Replacement;
        std::size_t Refused; // allocations of this size or more fail
    };
    // 2047 hits in 4 KiB, each growing by nine bytes with the longer replacement: the document's
    // growth asks for more than anything else the run needs (the hit list 520 bytes, the copies
    // of a replacement 10).
    const Case cases[] = {
        {"growth of the document", Bytes(10, 0x42), 1024},
        {"the hit list", {0x42}, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Messages.clear();
        Bytes document(4096, 0x00);
        for (std::size_t i = 0; i < document.size(); i += 2) {
            document[i] = 0x41;
        }
        Load(document);
        Actions.AddAction(
            std::make_unique<TEditAction>(akChangeValue, State.NextGroup(), 0, false, 7), true);
        const Bytes before = DataBytes();
        Form.BeginCursorRB = false;
        Doc.AllocationHook = [&](std::size_t n) { return n < c.Refused; };
        Dialog({0x41}, c.Replacement);
        Commands.ReplaceMainMenuItemClick();
        Doc.AllocationHook = nullptr;
        EXPECT_EQ(DataBytes(), before);
        EXPECT_EQ(
            MessageTexts(),
            Texts{"Operation failed! Possible reason: Not enough memory. Close application!"});
        EXPECT_FALSE(Actions.CanUndo());
        EXPECT_EQ(Doc.MarkMemory(), 0);
        EXPECT_EQ(Doc.ChangeCount(), 1);
    }
}

// Marks are made chunk by chunk, when a byte of the chunk is first marked. Where they cannot be
// had, find and mark stops with the message: the hits before it (in the run's order) are marked
// whole, the rest not at all, and never the last one. Without prompts what it marked is its
// undo step; with prompts each mark is its own action, and the one that fails takes the
// history with it, as every failed action does.
TEST_F(RunTest, FindAndMarkStopsWhereMarksCannotBeHad) {
    const struct {
        int Language;
        const char* Question;
        const char* Message;
    } languages[] = {
        {LangEnglish, "Mark?", "Operation failed! Possible reason: Not enough memory."},
        {LangGerman, "Markieren?", "Vorgang fehlgeschlagen! Vermutlich nicht genug Speicher."},
    };
    // A hit in each chunk of 8 bytes.
    const std::vector<std::int64_t> hits = {2, 12, 20, 28};
    Bytes document(32, 0x00);
    for (const std::int64_t at : hits) {
        document[static_cast<std::size_t>(at)] = document[static_cast<std::size_t>(at + 1)] = 0x41;
    }
    for (const auto& language : languages) {
        for (const bool backward : {false, true}) {
            for (const bool prompt : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << language.Message << (backward ? ", backward" : "")
                             << (prompt ? ", prompting" : ""));
                State.Language = language.Language;
                Host.Messages.clear();
                Host.Progress.clear();
                Doc.Clear();
                Doc.SetChunkSize(8);
                Load(document);
                Form.BeginCursorRB = false;
                Form.DirectionUpRB = backward;
                Form.MarkCode = 3;
                Host.Answers = {mrYes, mrYes, mrYes, mrYes};
                // Memory for the marks of the first chunk marked, none after.
                Doc.AllocationHook = [this](std::size_t) { return Doc.MarkMemory() == 0; };
                Dialog({0x41, 0x41}, {}, frAll, prompt);
                Commands.FindAndMarkMainMenuItemClick();
                Doc.AllocationHook = nullptr;

                const Bytes marks = MarkCodes();
                std::size_t marked = 0;
                for (std::size_t k = 0; k < hits.size(); ++k) {
                    const std::int64_t at = hits[backward ? hits.size() - 1 - k : k];
                    const Bytes codes(marks.begin() + at, marks.begin() + at + 2);
                    if (codes == Bytes{3, 3} && marked == k) {
                        ++marked;
                    } else {
                        EXPECT_EQ(codes, (Bytes{0, 0})) << "the hit at " << at;
                    }
                }
                EXPECT_LT(marked, hits.size());
                EXPECT_EQ(DataBytes(), document);
                Texts expected(prompt ? marked + 1 : 0, language.Question);
                expected.push_back(language.Message);
                EXPECT_EQ(MessageTexts(), expected);
                if (prompt) {
                    EXPECT_FALSE(Actions.CanUndo());
                } else {
                    EXPECT_EQ(Host.Progress.back(), "");
                    EXPECT_EQ(Actions.CanUndo(), marked > 0);
                    Actions.Undo();
                    EXPECT_EQ(MarkCodes(), Bytes(32, 0));
                }
            }
        }
    }
}

// A document two bytes short of the largest: the first 41 -> 41 41 41 fits exactly, the second
// does not. The run stops there with the message, and what it did stays one undo step.
TEST_F(RunTest, RunStopsBeforeTheDocumentGrowsPastTheLargestSize) {
    for (const bool prompt : {false, true}) {
        SCOPED_TRACE(prompt ? "prompting" : "all at once");
        // In chunks so large that the memory they take is handed out untouched, and stays so
        // but for the bytes at the end the run works on.
        Doc.Clear();
        Doc.SetChunkSize(64 << 20);
        TContents contents = Doc.NewContents();
        contents.Reserve(TByteDocument::MaxSize - 2);
        contents.Commit(TByteDocument::MaxSize - 2);
        Doc.Adopt(std::move(contents), false);
        ASSERT_EQ(Doc.Size(), TByteDocument::MaxSize - 2);
        const auto last = static_cast<std::int32_t>(Doc.Size() - 1);
        const std::uint8_t hits[] = {0x41, 0x41};
        Doc.Overwrite(last - 1, hits, 2);
        Actions.Forget();
        Relayout();
        Geo.SetCursorToByte(last - 1, false, false);
        Host.Messages.clear();
        Host.Answers = {mrYes, mrYes};
        Dialog({0x41}, {0x41, 0x41, 0x41}, frAll, prompt);
        Commands.ReplaceMainMenuItemClick();
        const Texts expected = {"Operation failed! Possible reason: Not enough memory."};
        Texts shown = MessageTexts();
        if (prompt) {
            EXPECT_EQ(shown, (Texts{"Replace?", "Replace?", expected[0]}));
        } else {
            EXPECT_EQ(shown, expected);
        }
        EXPECT_EQ(Doc.Size(), TByteDocument::MaxSize);
        EXPECT_EQ(Actions.UndoName(), "(Replace)");
        Actions.Undo();
        EXPECT_EQ(Doc.Size(), TByteDocument::MaxSize - 2);
        Doc.Clear();
        Actions.Forget();
    }
}

// --- the figures ---

TEST(RunFigures, RoundHalvesToEvenAndScaleExactly) {
    struct Case {
        std::int64_t Num, Den, Rounded;
    };
    const Case rounding[] = {{5, 2, 2}, {7, 2, 4},   {-5, 2, -2}, {-7, 2, -4},  {1, 3, 0},
                             {2, 3, 1}, {5, -2, -2}, {0, -1, 0},  {199, 2, 100}};
    for (const Case& c : rounding) {
        EXPECT_EQ(RoundHalfEven(c.Num, c.Den), c.Rounded) << c.Num << "/" << c.Den;
    }
    // Forward from 10 to 1009: byte 15 is 0.5 % along, which rounds to 0; byte 25 is 1.5 %.
    EXPECT_EQ(ProgressPercent(15, 10, 1010, false), 0);
    EXPECT_EQ(ProgressPercent(25, 10, 1010, false), 2);
    EXPECT_EQ(ProgressPercent(5, 1000, 0, true), 100);
    EXPECT_EQ(ProgressPercent(7, 7, 7, false), -1);
    // Percentages of the largest documents stay exact.
    EXPECT_EQ(ProgressPercent(2147000000, 0, 2147418111, false), 100);
    EXPECT_EQ(ProgressPercent(1073709055, 0, 2147418111, false), 50);

    struct Minutes {
        std::int64_t Done, Ahead, Elapsed, Result;
    };
    const Minutes minutes[] = {
        {0, 100, 90000, 2},       // the first hits: elapsed only, 1.5 rounds up
        {5, 100, 150000, 2},      // 2.5 rounds down
        {6, 12, 45000, 2},        // half done after 0.75 minutes: 1.5
        {6, 1000000, 1000, 60},   // far beyond an hour
        {10, 20, 1799999, 60},    // just under 60 minutes, doubled
        {10, 0, 60000, 1},        // nothing counted: elapsed only
        {1000000, 2000000, 1, 0}, // no time spent
    };
    for (const Minutes& m : minutes) {
        EXPECT_EQ(EstimateMinutes(m.Done, m.Ahead, m.Elapsed), m.Result)
            << m.Done << " of " << m.Ahead << " in " << m.Elapsed;
    }
}

} // namespace
