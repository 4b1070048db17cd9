// Thousands of random keys through the main window, offscreen, on random documents. Every undo
// step must give back the document as it was before the key that recorded it, every redo step
// the document as that key left it and put the cursor where the step's last action says, a key
// that records nothing must leave the document alone, and the position panel must always name
// the cursor byte.
//
// The seeds come from VKO_PROPERTY_SEED (decimal, comma separated) when it is set, otherwise
// from a fixed list, so a failure names its seed and can be replayed:
//   VKO_PROPERTY_SEED=1234 build/tests/view/key_undo_property_tests

#include "app/editor_parts.h"
#include "core/editor_state.h"
#include "core/goto_form_data.h"
#include "core/insert_bytes_form_data.h"
#include "core/status_text.h"
#include "dialogs/dialog_shell.h"
#include "i18n/key_table.h"
#include "platform/deferred_host.h"
#include "search/find_form_data.h"
#include "view/form_document.h"
#include "view/main_form.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::uint64_t> PropertySeeds() {
    std::vector<std::uint64_t> seeds;
    if (const char* text = std::getenv("VKO_PROPERTY_SEED"); text != nullptr && *text != 0) {
        std::stringstream list(text);
        std::string item;
        while (std::getline(list, item, ',')) {
            if (!item.empty()) {
                seeds.push_back(std::strtoull(item.c_str(), nullptr, 10));
            }
        }
    }
    if (seeds.empty()) {
        seeds = {1, 20250611, 4242};
    }
    return seeds;
}

// The document's bytes and marks (their lengths are its size).
struct TSnapshot {
    Bytes Data;
    Bytes Marks;
    friend bool operator==(const TSnapshot&, const TSnapshot&) = default;
};

TSnapshot Take(const TByteDocument& d) {
    TSnapshot s;
    if (d.Size() > 0) {
        s.Data = d.BytesOf(0, d.Size());
        s.Marks = d.MarksOf(0, d.Size());
    }
    return s;
}

// Where two snapshots first differ, for the failure message.
std::string Difference(const TSnapshot& got, const TSnapshot& want) {
    if (got.Data.size() != want.Data.size()) {
        return "size " + std::to_string(got.Data.size()) + ", expected " +
               std::to_string(want.Data.size());
    }
    for (std::size_t i = 0; i < got.Data.size(); ++i) {
        if (got.Data[i] != want.Data[i] || got.Marks[i] != want.Marks[i]) {
            return "byte " + std::to_string(i) + " is " + std::to_string(got.Data[i]) + "/mark " +
                   std::to_string(got.Marks[i]) + ", expected " + std::to_string(want.Data[i]) +
                   "/mark " + std::to_string(want.Marks[i]);
        }
    }
    return "equal";
}

// One key as the keyboard delivers it: a key with modifiers, or a typed text.
struct TKeyPress {
    std::string Name;
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Mods = Qt::NoModifier;
    QString Text; // typed text; Key is then Key_unknown
    int Weight = 1;
};

// The menu-item keys left out of the random mix:
// - F1 opens the help window, a window of its own beside the editor that no hook answers; it
//   changes nothing in the document or the history.
// Every other key of the table is in, with its dialog answered by the hooks below: Open and
// Save as are cancelled, the statistic window is swallowed, Goto, Delete bytes, Insert bytes,
// Append bytes, Find and Replace get random answers, and the questions of New and of Replace
// random answers too.
const char* const LeftOut[] = {"HilfeInhaltMenuItem"};

// How often a key comes up against the others (1 when not listed).
int WeightOf(const std::string& component) {
    static const std::map<std::string, int> weights = {
        {"NewMainMenuItem", 1},
        {"FileOpenMainMenuItem", 1},
        {"FileSaveMainMenuItem", 1},
        {"FileInfoStatistikMainMenuItem", 1},
        {"EditUndoMainMenuItem", 8},
        {"EditRedoMainMenuItem", 6},
        {"AltBackAcc", 4},
        {"ShiftAltBackAcc", 3},
        {"BackAcc", 8},
        {"DeleteByteMainMenuItem", 8},
        {"InsertByteMainMenuItem", 8},
        {"AppendByteMainMenuItem", 4},
        {"DeleteBytesMainMenuItem", 3},
        {"InsertBytesMainMenuItem", 3},
        {"AppendBytesMainMenuItem", 2},
        {"FindMainMenuItem", 2},
        {"ReplaceMainMenuItem", 3},
        {"GotoMainMenuItem", 3},
        {"MarkRedMainMenuItem", 3},
        {"MarkGreenMainMenuItem", 3},
        {"MarkBlueMainMenuItem", 3},
        {"MarkCyanMainMenuItem", 3},
        {"MarkMagentaMainMenuItem", 3},
        {"MarkYellowMainMenuItem", 3},
        {"MarkUnmarkMainMenuItem", 3},
        {"OptionHexMainMenuItem", 2},
        {"OptionDecMainMenuItem", 2},
        {"PageUpAcc", 3},
        {"PageDownAcc", 3},
        {"UpAcc", 6},
        {"DownAcc", 6},
        {"LeftAcc", 8},
        {"RightAcc", 8},
        {"HomeAcc", 3},
        {"EndAcc", 3},
        {"TabAcc", 6},
        {"ShiftTabAcc", 3},
    };
    const auto it = weights.find(component);
    return it == weights.end() ? 1 : it->second;
}

std::vector<TKeyPress> KeyMix() {
    std::vector<TKeyPress> mix;
    for (const TKeyBinding& b : KeyBindings()) {
        if (b.ShownOnly || std::find_if(std::begin(LeftOut), std::end(LeftOut), [&](const char* n) {
                               return std::string(n) == b.Component;
                           }) != std::end(LeftOut)) {
            continue;
        }
        TKeyPress k{b.Component, b.Key.key(), b.Key.keyboardModifiers(), {}, WeightOf(b.Component)};
        if (k.Key == Qt::Key_Tab && (k.Mods & Qt::ShiftModifier)) {
            k.Key = Qt::Key_Backtab; // what the keyboard sends for Shift+Tab
        }
        mix.push_back(k);
    }
    // Keys no item owns: they must do nothing at all.
    mix.push_back({"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {}, 2});
    mix.push_back({"Ctrl+End", Qt::Key_End, Qt::ControlModifier, {}, 2});
    // Typed digits and letters: hexadecimal and decimal digits, letters the number cells refuse
    // and the character area takes, and characters inside and outside Windows-1252.
    for (char c = '0'; c <= '9'; ++c) {
        mix.push_back({std::string("'") + c + "'", Qt::Key_unknown, {}, QString(QChar(c)), 3});
    }
    for (const char* s : {"a", "b", "c", "d", "e", "f", "A", "F", "g", "x", "Z", " "}) {
        mix.push_back({std::string("'") + s + "'", Qt::Key_unknown, {}, QString::fromLatin1(s), 2});
    }
    for (const char* s : {"\u20AC", "\u00E4", "\u4E2D"}) {
        mix.push_back({std::string("'") + s + "'", Qt::Key_unknown, {}, QString::fromUtf8(s), 1});
    }
    return mix;
}

// What the history held of one recorded key: the document before and after it, and how many
// actions it recorded. The oldest step may lose actions to the history's bound; its snapshots
// then no longer describe an undo step and are not compared.
struct TStep {
    TSnapshot Before;
    TSnapshot After;
    std::int32_t Actions = 0;
    bool Whole = true; // all its actions were kept when it was recorded
};

class KeyUndoFixture : public ::testing::Test {
protected:
    const std::uint64_t Seed;
    TDeferredHost Host;
    TEditorState State{Host};
    std::unique_ptr<TEditorParts> Editor;
    TVkoEditorMainForm* Form = nullptr;
    std::mt19937_64 Random{Seed};
    std::vector<TKeyPress> Mix = KeyMix();
    int MixTotal = 0;

    std::map<std::int32_t, TStep> Steps; // by group
    std::deque<std::string> Recent;      // the last keys, for a failure message
    bool Failed = false;
    // A replacement shorter than its run drops the marks of the positions it drops, and its undo
    // brings those bytes back unmarked. Once such an undo ran, the snapshots of this history no
    // longer tell the marks: a lost mark stays lost, and a mark step undone and redone over it
    // brings it back where a later snapshot saw it unmarked. Only the bytes are compared then,
    // until the history starts afresh.
    bool MarksMayBeLost = false;

    // Figures of the run, printed at its end.
    int KeysSent = 0;
    int UndoStepsChecked = 0;
    int RedoStepsChecked = 0;
    int Checkpoints = 0;
    int Trims = 0;

    explicit KeyUndoFixture(std::uint64_t seed) : Seed(seed) {
        for (const TKeyPress& k : Mix) {
            MixTotal += k.Weight;
        }
        TMainFormSetup setup;
        setup.Host = &Host;
        Editor = std::make_unique<TEditorParts>(State, setup);
        Form = &Editor->Window();
        Editor->Dialogs().MessageHook = [this](const std::string&, TMsgDlgType,
                                               TMsgDlgButtons buttons, int) {
            if (buttons == mbYesNoCancelAll) { // Replace's question at a hit
                static const int answers[] = {mrYes, mrYes, mrYes, mrNo, mrAll, mrCancel};
                return answers[Below(6)];
            }
            // New's question whether to save first, and whether a long replace should go on.
            return mrNo;
        };
        Editor->Dialogs().FileDialogHook = [](const TFileDialogRequest&, bool) {
            return std::optional<std::string>();
        };
        Editor->Dialogs().InfoStatisticFormHook = [](const std::vector<std::u16string>&) {};
        Editor->Dialogs().GotoFormHook = [this](TGotoFormData& d) {
            const std::int32_t size = State.Doc.Size();
            d.NumberData.SetValue(d.GotoMode ? Below(size + 8) : Below(40), nullptr);
            return Below(5) == 0 ? 2 : 1;
        };
        Editor->Dialogs().InsertBytesFormHook = [this](TInsertBytesFormData& d) {
            d.CountData.SetValue(Below(40), nullptr);
            Bytes pattern(Below(4));
            for (auto& b : pattern) {
                b = static_cast<std::uint8_t>(Below(256));
            }
            d.FillData.Assign(pattern);
            return Below(5) == 0 ? 2 : 1;
        };
        Editor->Dialogs().FindFormHook = [this](TFindFormData& d) { return AnswerFind(d); };
        Form->ApplyLanguage();
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form));
        // Fewer lines than the default window: every undo repaints the view, and thousands of
        // them should take seconds. The window snaps to whole lines.
        Form->resize(Form->width(), 220);
    }

    int Below(std::int64_t n) {
        return n <= 0 ? 0 : static_cast<int>(Random() % static_cast<std::uint64_t>(n));
    }

    // Find and Replace: a pattern taken from the document, so that there are hits, and random
    // options; Replace is also confirmed with All.
    int AnswerFind(TFindFormData& d) {
        const TByteDocument& doc = State.Doc;
        Bytes pattern;
        const int length = 1 + Below(2);
        if (doc.Size() >= length) {
            const int at = Below(static_cast<int>(doc.Size()) - length + 1);
            pattern = doc.BytesOf(at, length);
        } else {
            pattern.assign(static_cast<std::size_t>(length), static_cast<std::uint8_t>(Below(3)));
        }
        d.FindData.Assign(pattern);
        Bytes replacement(Below(4));
        for (auto& b : replacement) {
            b = static_cast<std::uint8_t>(Below(256));
        }
        d.ReplaceData.Assign(replacement);
        d.CaseCB = Below(2) == 0;
        d.ConfirmCB = Below(2) == 0;
        d.DirectionUpRB = Below(2) == 0;
        d.BeginCursorRB = Below(3) != 0;
        const int answer = Below(6);
        const int result = answer == 0 ? frCancel : answer <= 2 && d.ReplaceMode ? frAll : frOk;
        d.Accepted = result != frCancel;
        return result;
    }

    // A random document: sizes from empty over a few bytes to a few thousand, random bytes,
    // random marks on some of them. Loaded as a file load leaves it: history empty, cursor on 0.
    void LoadRandom() {
        static const int small[] = {0, 1, 2, 3, 9, 10, 15, 16, 17, 31, 32, 160};
        const int size = Below(3) == 0 ? small[Below(12)] : Below(3000);
        Bytes bytes(static_cast<std::size_t>(size));
        Bytes marks(bytes.size());
        const int alphabet = Below(2) == 0 ? 4 : 256; // few values: many identical bytes
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(Below(alphabet));
            marks[i] = Below(4) == 0 ? static_cast<std::uint8_t>(1 + Below(MarkColorCount)) : 0;
        }
        Load(bytes, marks);
    }

    void Load(const Bytes& bytes, const Bytes& marks) {
        LoadIntoForm(State, *Form, bytes, marks);
        Steps.clear();
        MarksMayBeLost = false;
        Recent.push_back("(load " + std::to_string(bytes.size()) + " bytes)");
    }

    void Send(const TKeyPress& k) {
        Recent.push_back(k.Name);
        if (Recent.size() > 24) {
            Recent.pop_front();
        }
        ++KeysSent;
        if (k.Key == Qt::Key_unknown) {
            QTest::sendKeyEvent(QTest::Click, Form, Qt::Key_unknown, k.Text, Qt::NoModifier);
        } else {
            QTest::keyClick(Form, k.Key, k.Mods);
        }
    }

    // growing: no key that undoes, redoes or starts anew, so the history grows to its bound.
    const TKeyPress& Pick(bool growing) {
        static const std::string shrinking[] = {"EditUndoMainMenuItem", "EditRedoMainMenuItem",
                                                "AltBackAcc", "ShiftAltBackAcc", "NewMainMenuItem"};
        for (;;) {
            int r = Below(MixTotal);
            const TKeyPress* k = &Mix.back();
            for (const TKeyPress& candidate : Mix) {
                if (r < candidate.Weight) {
                    k = &candidate;
                    break;
                }
                r -= candidate.Weight;
            }
            if (!growing || std::find(std::begin(shrinking), std::end(shrinking), k->Name) ==
                                std::end(shrinking)) {
                return *k;
            }
        }
    }

    std::string Context() const {
        std::string text =
            "seed " + std::to_string(Seed) + ", key " + std::to_string(KeysSent) + ", last keys:";
        for (const std::string& k : Recent) {
            text += " " + k;
        }
        return text;
    }

    void Fail(const std::string& what) {
        ADD_FAILURE() << what << "\n  " << Context();
        Failed = true;
    }

    std::int32_t ActionsOfGroup(std::int32_t group) const {
        std::int32_t n = 0;
        for (std::int32_t i = 0; i < State.Actions.Count(); ++i) {
            n += State.Actions.At(i).Group == group;
        }
        return n;
    }

    // The step of a group when its snapshots still describe what undo and redo do.
    const TStep* KnownStep(std::int32_t group) const {
        const auto it = Steps.find(group);
        if (it == Steps.end() || !it->second.Whole || ActionsOfGroup(group) != it->second.Actions) {
            return nullptr;
        }
        return &it->second;
    }

    bool Matches(const TSnapshot& got, const TSnapshot& want) const {
        if (got.Data != want.Data) {
            return false;
        }
        return MarksMayBeLost || got.Marks == want.Marks;
    }

    void CheckStatus() {
        const TByteDocument& d = State.Doc;
        const QString shown = Form->StatusPanel(0).text();
        if (d.Size() <= 0) {
            if (!shown.isEmpty()) {
                Fail("position panel shows \"" + shown.toStdString() + "\" for an empty document");
            }
            return;
        }
        const std::int32_t cursor = State.Geo.CursorByteIndex();
        const QString want = QString::fromStdString(CursorPositionText(cursor));
        if (shown != want) {
            Fail("position panel shows \"" + shown.toStdString() + "\", the cursor is on byte " +
                 std::to_string(cursor));
        }
        if (!State.Geo.CursorOnByte()) {
            Fail("cursor on byte " + std::to_string(cursor) + " of " + std::to_string(d.Size()));
        }
    }

    // Sends one key and checks what it did to the document against the history.
    void Step(const TKeyPress& k) {
        TActions& h = State.Actions;
        const TSnapshot before = Take(State.Doc);
        const std::int32_t groupBefore = State.Doc.LastGroup();
        const std::int32_t undoBefore = h.UndoIndex;
        const std::int32_t countBefore = h.Count();
        const TAction* oldest = countBefore > 0 ? &h.At(0) : nullptr;

        Send(k);

        const TSnapshot after = Take(State.Doc);
        const bool recorded = h.CanUndo() && h.At(h.UndoIndex).Group > groupBefore;
        if (recorded) {
            const std::int32_t group = h.At(h.UndoIndex).Group;
            TStep step{before, after, ActionsOfGroup(group), true};
            // Without a trim the kept done actions stay in front of the new ones; a trim leaves
            // more than TrimCount actions.
            const bool trimmed =
                h.Count() != undoBefore + 1 + step.Actions ||
                (undoBefore < 0 && h.Count() > static_cast<std::int32_t>(TActions::TrimCount));
            step.Whole = !trimmed || (undoBefore >= 0 && h.Count() > step.Actions);
            if (trimmed && undoBefore >= 0) {
                ++Trims;
            }
            Steps[group] = std::move(step);
        } else if (h.Count() == countBefore && h.Count() > 0 && &h.At(0) == oldest &&
                   h.UndoIndex != undoBefore) {
            CheckUndoOrRedo(undoBefore, after);
        } else if (h.Count() == 0 && (countBefore > 0 || after != before)) {
            // Only New throws the history away here (and with it the document).
            if (k.Name != "NewMainMenuItem") {
                Fail(k.Name + " emptied the history");
            } else if (State.Doc.Size() != 0) {
                Fail("New left " + std::to_string(State.Doc.Size()) + " bytes");
            }
            Steps.clear();
            MarksMayBeLost = false;
        } else if (after != before) {
            Fail(k.Name +
                 " changed the document without recording it: " + Difference(after, before));
        }
        // Forget the steps the history no longer holds.
        if (h.Count() > 0) {
            Steps.erase(Steps.begin(), Steps.lower_bound(h.At(0).Group));
        }
        CheckStatus();
    }

    // After a step the cursor stands where the step's last action puts it: a redone Backspace
    // on the byte before its position, every other action on its position or, beyond the end,
    // on the last byte; in the area the action was recorded in.
    void CheckStepCursor(const TAction& last, bool undo) {
        const std::int32_t size = State.Doc.Size();
        if (size <= 0) {
            return;
        }
        const std::int32_t want =
            !undo && last.Kind == akBack ? last.Position - 1 : std::min(last.Position, size - 1);
        const TGridGeometry& g = State.Geo;
        if (g.CursorByteIndex() != want || g.InCharArea(g.CursorColumn) != last.WasInCharArea) {
            Fail(std::string(undo ? "undo" : "redo") + " of " +
                 ActionKindName(last.Kind, LangEnglish) + " at " + std::to_string(last.Position) +
                 " left the cursor on byte " + std::to_string(g.CursorByteIndex()) +
                 (g.InCharArea(g.CursorColumn) ? " (characters)" : " (numbers)") + ", expected " +
                 std::to_string(want) + (last.WasInCharArea ? " (characters)" : " (numbers)"));
        }
    }

    // An undo or redo step moved the history from undoBefore: the document must be the one
    // before (undo) or after (redo) the key that recorded the step.
    void CheckUndoOrRedo(std::int32_t undoBefore, const TSnapshot& now) {
        const TActions& h = State.Actions;
        const bool undo = h.UndoIndex < undoBefore;
        const std::int32_t group = h.At(undo ? undoBefore : h.UndoIndex).Group;
        // One step is one whole group.
        const std::int32_t moved = undo ? undoBefore - h.UndoIndex : h.UndoIndex - undoBefore;
        CheckStepCursor(h.At(undo ? h.UndoIndex + 1 : h.UndoIndex), undo);
        const TStep* step = KnownStep(group);
        if (step == nullptr) {
            return;
        }
        if (moved != step->Actions) {
            Fail(std::string(undo ? "undo" : "redo") + " took " + std::to_string(moved) +
                 " actions of a step of " + std::to_string(step->Actions));
        }
        TSnapshot want = undo ? step->Before : step->After;
        bool dropsMarks = false;
        for (std::int32_t i = h.UndoIndex + 1; undo && i <= undoBefore; ++i) {
            const TAction& a = h.At(i);
            if (a.Kind == akReplace && a.Applied && a.Length2 < a.Length1) {
                dropsMarks = true;
                if (step->Actions == 1) {
                    // The dropped positions come back unmarked, every other keeps its mark.
                    std::fill(want.Marks.begin() + a.Position + a.Length2,
                              want.Marks.begin() + a.Position + a.Length1, mcNone);
                }
            }
        }
        if (dropsMarks && step->Actions > 1) {
            MarksMayBeLost = true; // where a run of replacements dropped marks is not followed
        }
        if (!Matches(now, want)) {
            const std::int32_t index = undo ? undoBefore : h.UndoIndex;
            Fail(std::string(undo ? "undo" : "redo") + " of " + h.ActionName(index) + " (" +
                 std::to_string(step->Actions) + " actions): " + Difference(now, want));
        }
        MarksMayBeLost = MarksMayBeLost || dropsMarks;
        ++(undo ? UndoStepsChecked : RedoStepsChecked);
    }

    const TKeyPress& Named(const std::string& name) const {
        for (const TKeyPress& k : Mix) {
            if (k.Name == name) {
                return k;
            }
        }
        ADD_FAILURE() << "no key " << name;
        return Mix.front();
    }

    // Undoes everything through the undo keys, redoes everything through the redo keys, then
    // goes back to where the history stood. Every step is checked by Step; the round trip must
    // pass through the document as it was, with the history as long as before.
    void Checkpoint() {
        ++Checkpoints;
        TActions& h = State.Actions;
        const TSnapshot start = Take(State.Doc);
        const std::int32_t count = h.Count();
        const std::int32_t undoIndex = h.UndoIndex;
        QAction* undoItem = Form->Item("EditUndoMainMenuItem");
        QAction* redoItem = Form->Item("EditRedoMainMenuItem");
        const TKeyPress* undoKeys[] = {&Named("EditUndoMainMenuItem"), &Named("AltBackAcc")};
        const TKeyPress* redoKeys[] = {&Named("EditRedoMainMenuItem"), &Named("ShiftAltBackAcc")};

        // The oldest step's document before it: the one at the last time the history was empty,
        // or, once the bound trimmed the history, the one before the oldest step kept.
        std::optional<TSnapshot> origin;
        if (count > 0) {
            if (const TStep* oldest = KnownStep(h.At(0).Group)) {
                origin = oldest->Before;
            }
        } else {
            origin = start;
        }

        for (int guard = 0; undoItem->isEnabled() && !Failed; ++guard) {
            if (guard > count) {
                Fail("undo still enabled after " + std::to_string(guard) + " undo keys");
                return;
            }
            Step(*undoKeys[Below(2)]);
        }
        if (Failed) {
            return;
        }
        if (h.UndoIndex != -1 || h.Count() != count) {
            Fail("after undoing all: undo index " + std::to_string(h.UndoIndex) + ", " +
                 std::to_string(h.Count()) + " actions of " + std::to_string(count));
            return;
        }
        if (origin && !Matches(Take(State.Doc), *origin)) {
            Fail("undoing all: " + Difference(Take(State.Doc), *origin));
        }

        bool passed = undoIndex == -1 && Matches(Take(State.Doc), start);
        for (int guard = 0; redoItem->isEnabled() && !Failed; ++guard) {
            if (guard > count) {
                Fail("redo still enabled after " + std::to_string(guard) + " redo keys");
                return;
            }
            Step(*redoKeys[Below(2)]);
            if (h.UndoIndex == undoIndex) {
                passed = true;
                if (!Matches(Take(State.Doc), start)) {
                    Fail("redoing to where the history stood: " +
                         Difference(Take(State.Doc), start));
                }
            }
        }
        if (Failed) {
            return;
        }
        if (!passed || h.UndoIndex != count - 1 || h.Count() != count) {
            Fail("redoing all: undo index " + std::to_string(h.UndoIndex) + " (stood at " +
                 std::to_string(undoIndex) + "), " + std::to_string(h.Count()) + " actions of " +
                 std::to_string(count));
            return;
        }
        while (h.UndoIndex > undoIndex && !Failed) {
            Step(*undoKeys[Below(2)]);
        }
        if (!Failed && !Matches(Take(State.Doc), start)) {
            Fail("back where the history stood: " + Difference(Take(State.Doc), start));
        }
    }
};

class KeyUndoProperty : public KeyUndoFixture, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    KeyUndoProperty() : KeyUndoFixture(GetParam()) {}
};

TEST_P(KeyUndoProperty, RandomKeysUndoAndRedoExactly) {
    SCOPED_TRACE("VKO_PROPERTY_SEED=" + std::to_string(GetParam()));
    // Rounds of different lengths on fresh documents, each checked every few hundred keys and
    // at its end. The growing round goes on until the history's bound has trimmed it (for at
    // most twice its keys) and is checked then.
    const struct {
        int Keys;
        int CheckEvery;
        bool Growing;
    } rounds[] = {{150, 150, false}, {300, 100, false}, {600, 0, true}, {400, 200, false}};
    for (const auto& round : rounds) {
        LoadRandom();
        const int trims = Trims;
        for (int i = 1; !Failed; ++i) {
            Step(Pick(round.Growing));
            const bool more = round.Growing ? Trims == trims && i < 2 * round.Keys : i < round.Keys;
            if (!more || (round.CheckEvery > 0 && i % round.CheckEvery == 0)) {
                Checkpoint();
            }
            if (!more) {
                break;
            }
        }
        if (Failed) {
            break;
        }
    }
    std::cout << "[ seed " << GetParam() << " ] " << KeysSent << " keys, " << Checkpoints
              << " round trips, " << UndoStepsChecked << " undo and " << RedoStepsChecked
              << " redo steps compared, " << Trims << " trims\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyUndoProperty, ::testing::ValuesIn(PropertySeeds()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

// A replacement that removes the document's last byte where the cursor stands: the cursor must
// come to stand on the new last byte, not behind the end.
class KeyUndoCases : public KeyUndoFixture {
protected:
    KeyUndoCases() : KeyUndoFixture(1) {}
};

TEST_F(KeyUndoCases, ReplacingTheLastBytesKeepsTheCursorOnTheDocument) {
    struct Case {
        const char* name;
        bool confirm;
        int result;
        bool inChars;
        Bytes replacement;
    };
    const Case cases[] = {
        {"in one pass, by nothing", false, frOk, false, {}},
        {"in one pass, by nothing, in the characters", false, frOk, true, {}},
        {"all, by nothing", true, frAll, false, {}},
        {"asked, by nothing", true, frOk, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Failed = false;
        Load({0x41, 0x42, 0x43}, {mcRed, mcGreen, mcBlue});
        State.Geo.SetCursorToByte(1, c.inChars, true);
        Editor->Dialogs().FindFormHook = [&c](TFindFormData& d) {
            d.FindData.Assign({0x42, 0x43});
            d.ReplaceData.Assign(c.replacement);
            d.ConfirmCB = c.confirm;
            d.BeginCursorRB = true;
            d.DirectionUpRB = false;
            d.Accepted = true;
            return c.result;
        };
        Editor->Dialogs().MessageHook = [](const std::string&, TMsgDlgType, TMsgDlgButtons, int) {
            return mrYes;
        };
        Step(Named("ReplaceMainMenuItem"));
        EXPECT_EQ(Take(State.Doc), (TSnapshot{{0x41}, {mcRed}}));
        EXPECT_EQ(State.Geo.CursorByteIndex(), 0);
        EXPECT_EQ(State.Geo.InCharArea(State.Geo.CursorColumn), c.inChars);
        EXPECT_EQ(Form->StatusPanel(0).text().toStdString(), "Pos: 0 $0");
        Checkpoint();
        EXPECT_FALSE(Failed);
    }
}

} // namespace
