// The one-pass replace and find-and-mark runs against the plain hit-by-hit loop, on random
// documents, marks, patterns, replacements, options, answers and clock readings: bytes, marks,
// history, captions, cursor, ChangeCount, progress texts and messages must all come out the
// same, and again after Undo and after Redo. The one-pass side holds its document in chunks of
// a random, mostly tiny size, so that hits, replacements and marks straddle chunks.
// VKO_REPLACE_ROUNDS and VKO_REPLACE_SEED widen or repeat the search.

#include "replace_reference.h"

#include "search/replace_commands.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Clock readings that depend only on how often it was read.
struct TSteppedClock : TClock {
    std::int64_t Step = 0;
    std::int64_t Growth = 0; // makes the run slow down, so the estimate rises hit by hit
    std::int64_t Reads = 0;
    std::int64_t TickCount() override {
        const std::int64_t n = Reads++;
        return 1000 + Step * n + Growth * n * n;
    }
};

// A host whose answers depend only on the number of the message, so both runs get the same
// answers as long as they ask the same questions.
struct TAnsweringHost : TRecordingHost {
    std::uint32_t Seed = 0;
    int Asked = 0;
    int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                      int) override {
        Messages.push_back({text, kind, buttons, std::nullopt});
        std::mt19937 pick(Seed + static_cast<std::uint32_t>(Asked++));
        if (buttons == mbYesNoCancelAll) {
            static const int answers[] = {mrYes, mrYes, mrYes, mrNo, mrNo, mrAll, mrCancel};
            return answers[pick() % 7];
        }
        static const int answers[] = {mrYes, mrYes, mrNo, mrCancel};
        return answers[pick() % 4];
    }
};

// An editor over the answering host, with the layout following every relayout request.
struct TSide {
    TAnsweringHost Host;
    TEditorState State{Host};
    TSteppedClock Clock;
    TFindFormData Form;
    TScriptedDialogs Dialogs;

    TSide() {
        Host.Geo = &State.Geo;
        Host.OnRelayout = [this] { Layout(); };
        Layout();
    }
    void Layout() {
        State.Geo.ComputeLayout({8, 15});
        State.Geo.VisibleLines = 6;
    }
};

struct TRound {
    Bytes Document;
    Bytes Marks;
    Bytes Pattern;
    Bytes Replacement;
    bool Replace = true;
    bool All = true;
    bool Prompt = false;
    bool Backward = false;
    bool FromCursor = true;
    bool CaseSensitive = true;
    std::uint8_t Code = 1;
    std::int32_t Cursor = 0;
    bool CursorInChars = false;
    int Earlier = 0; // mark changes recorded before the run
    std::int64_t ClockStep = 0;
    std::int64_t ClockGrowth = 0;
    std::uint32_t AnswerSeed = 0;
    bool German = false;
    bool Hex = true;
    std::int64_t Chunk = TByteDocument::DefaultChunkSize; // of the one-pass side
};

TRound MakeRound(std::mt19937& rng) {
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Few distinct bytes, upper and lower case, so hits are many and touch each other.
    static const std::uint8_t alphabet[] = {0x41, 0x61, 0x42, 0x62, 0x00, 0xE4};
    const auto letter = [&] { return alphabet[pick(pick(3) == 0 ? 6 : 3)]; };
    TRound r;
    const int size = pick(8) == 0 ? pick(4) : 1 + pick(pick(4) == 0 ? 3000 : 120);
    for (int i = 0; i < size; ++i) {
        r.Document.push_back(letter());
        r.Marks.push_back(pick(3) == 0 ? static_cast<std::uint8_t>(pick(7)) : 0);
    }
    const int l = 1 + pick(3);
    for (int i = 0; i < l; ++i) {
        r.Pattern.push_back(letter());
    }
    const int lengths[] = {0, l - 1, l, l + 1, l + 3};
    const int rl = std::max(0, lengths[pick(5)]);
    for (int i = 0; i < rl; ++i) {
        r.Replacement.push_back(letter());
    }
    r.Replace = pick(4) != 0;
    r.All = pick(5) != 0;
    r.Prompt = pick(4) == 0;
    r.Backward = pick(2) == 0;
    r.FromCursor = pick(2) == 0;
    r.CaseSensitive = pick(3) != 0;
    r.Code = static_cast<std::uint8_t>(1 + pick(6));
    r.Cursor = size > 0 ? pick(size) : 0;
    r.CursorInChars = pick(2) == 0;
    r.Earlier = pick(3) == 0 ? pick(600) : pick(4);
    const std::int64_t steps[] = {0, 0, 1, 700, 20000, 400000};
    r.ClockStep = pick(3) == 0 ? pick(3000) : steps[pick(6)];
    r.ClockGrowth = pick(3) == 0 ? pick(200) : 0;
    r.AnswerSeed = rng();
    r.German = pick(4) == 0;
    r.Hex = pick(3) != 0;
    r.Chunk = pick(4) == 0 ? TByteDocument::DefaultChunkSize : 1 + pick(pick(2) == 0 ? 8 : 100);
    return r;
}

void Prepare(TSide& side, const TRound& r, std::int64_t chunk) {
    TEditorState& s = side.State;
    s.Doc.SetChunkSize(chunk);
    s.Language = r.German ? LangGerman : LangEnglish;
    if (!r.Hex) {
        s.Geo.HexMode = false;
        side.Layout();
    }
    ReplaceDocument(s.Doc, r.Document, r.Marks);
    s.Actions.Forget();
    side.Layout();
    if (!r.Document.empty()) {
        s.Geo.SetCursorToByte(r.Cursor, r.CursorInChars, false);
        for (int i = 0; i < r.Earlier; ++i) {
            const auto p = static_cast<std::int32_t>((i * 7919) % r.Document.size());
            s.Actions.AddAction(std::make_unique<TMarkAction>(akMark, s.NextGroup(), p, false,
                                                              static_cast<std::uint8_t>(i % 7)),
                                false);
        }
        s.Geo.SetCursorToByte(r.Cursor, r.CursorInChars, false);
    }
    side.Host.Messages.clear();
    side.Host.Progress.clear();
    side.Host.Beeps = 0;
    side.Host.Seed = r.AnswerSeed;
    side.Clock.Step = r.ClockStep;
    side.Clock.Growth = r.ClockGrowth;
    TFindFormData& f = side.Form;
    f.FindData.Assign(r.Pattern);
    f.ReplaceData.Assign(r.Replacement);
    f.ConfirmCB = r.Prompt;
    f.DirectionUpRB = r.Backward;
    f.BeginCursorRB = r.FromCursor;
    f.CaseCB = r.CaseSensitive;
    f.MarkCode = r.Code;
}

std::string Describe(const TAction& a) {
    std::ostringstream o;
    o << int(a.Kind) << " g" << a.Group << " @" << a.Position << (a.WasInCharArea ? "c" : "n")
      << " v" << int(a.Value) << "/" << int(a.PrevValue) << " L" << a.Length1 << "/" << a.Length2
      << (a.Applied ? " done" : "") << " [";
    for (auto b : a.Buffer1) {
        o << int(b) << ",";
    }
    o << "][";
    for (auto b : a.Buffer2) {
        o << int(b) << ",";
    }
    o << "]";
    return o.str();
}

// Everything a user or a later command can see of the state.
std::string Snapshot(TSide& side) {
    TEditorState& s = side.State;
    std::ostringstream o;
    // The next group number tells how many were taken; both sides take one more alike.
    o << "size " << s.Doc.Size() << " changes " << s.Doc.ChangeCount() << " groups "
      << s.NextGroup() << "\nbytes";
    for (const std::uint8_t b : s.Doc.BytesOf(0, s.Doc.Size())) {
        o << " " << int(b);
    }
    o << "\nmarks";
    for (const std::uint8_t m : s.Doc.MarksOf(0, s.Doc.Size())) {
        o << " " << int(m);
    }
    o << "\ncursor " << s.Geo.CursorColumn << "," << s.Geo.CursorLine << " top " << s.Geo.TopLine
      << "\nundo " << s.Actions.UndoName() << " redo " << s.Actions.RedoName() << " index "
      << s.Actions.UndoIndex << "\n";
    for (std::int32_t i = 0; i < s.Actions.Count(); ++i) {
        o << Describe(s.Actions.At(i)) << "\n";
    }
    for (const auto& m : side.Host.Messages) {
        o << "message " << m.Text << " " << int(m.Kind) << " " << m.Buttons << " at " << m.X << ","
          << m.Y << "\n";
    }
    o << "progress";
    for (const auto& p : side.Host.Progress) {
        o << " '" << p << "'";
    }
    o << "\nbeeps " << side.Host.Beeps << " clock reads " << side.Clock.Reads << "\n";
    return o.str();
}

int Rounds() {
    const char* text = std::getenv("VKO_REPLACE_ROUNDS");
    return text != nullptr ? std::atoi(text) : 1500;
}

std::uint32_t Seed() {
    const char* text = std::getenv("VKO_REPLACE_SEED");
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                           : 20261212u;
}

TEST(ReplaceEquivalence, OnePassRunsLeaveWhatTheHitByHitLoopLeaves) {
    const std::uint32_t seed = Seed();
    std::mt19937 rng(seed);
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const TRound r = MakeRound(rng);
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        TSide fast;
        TSide plain;
        Prepare(fast, r, r.Chunk);
        Prepare(plain, r, TByteDocument::DefaultChunkSize);

        TReplaceCommands commands(fast.State, fast.Form, fast.Dialogs, fast.Clock);
        fast.Dialogs.Answers.push_back([&](TFindFormData&) { return r.All ? frAll : frOk; });
        r.Replace ? commands.ReplaceMainMenuItemClick() : commands.FindAndMarkMainMenuItemClick();
        ReplaceReference::Run(plain.State, plain.Form, plain.Clock, r.Replace, r.All);
        ASSERT_EQ(Snapshot(fast), Snapshot(plain)) << "after the run";

        fast.State.Actions.Undo();
        ReplaceReference::Step(plain.State, true);
        ASSERT_EQ(Snapshot(fast), Snapshot(plain)) << "after Undo";
        fast.State.Actions.Redo();
        ReplaceReference::Step(plain.State, false);
        ASSERT_EQ(Snapshot(fast), Snapshot(plain)) << "after Redo";
        fast.State.Actions.Undo();
        ReplaceReference::Step(plain.State, true);
        ASSERT_EQ(Snapshot(fast), Snapshot(plain)) << "after Undo again";
    }
}

} // namespace
