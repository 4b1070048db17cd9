// The batch path of unmark all and of reading marks files writes the marks directly and makes
// only the actions the history keeps. Here it is checked against the operations as defined:
// one TMarkAction recorded with AddAction (show off) per changed byte.
//
// VKO_BATCH_SEED and VKO_BATCH_ROUNDS choose another seed or a longer run.

#include "files/file_commands.h"
#include "marks/compare_commands.h"
#include "marks/mark_batch.h"
#include "marks/progress_steps.h"
#include "marks_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

void Record(TEditorFixture& f, std::uint8_t kind, std::int32_t group, std::int32_t p,
            std::uint8_t code) {
    f.Actions.AddAction(std::make_unique<TMarkAction>(kind, group, p, false, code), false);
}

void ShowIfNew(TEditorFixture& f, int q, int& shown) {
    if (q != shown) {
        f.Host.Progress.push_back(std::to_string(q) + "%");
        shown = q;
    }
}

// Unmark all as defined, action by action.
void ReferenceUnmarkAll(TEditorFixture& f) {
    TByteDocument& d = f.Doc;
    const std::int32_t g = f.State.NextGroup();
    const std::int64_t size = d.Size();
    int shown = 0;
    for (std::int64_t i = 0; i < size; ++i) {
        if (d.MarkAt(i) != 0) {
            Record(f, akUnmark, g, static_cast<std::int32_t>(i), 0);
        }
        ShowIfNew(f, static_cast<int>(i * 100 / size), shown);
    }
    f.Actions.UpdateView();
}

// Reading a marks file as defined, run byte by run byte and position by position.
void ReferenceReadMarks(TEditorFixture& f, const std::string& file) {
    TByteDocument& d = f.Doc;
    const std::int32_t g = f.State.NextGroup();
    if (file.compare(0, MarksFileIdentLength, MarksFileIdent) != 0) {
        return;
    }
    const std::int64_t size = d.Size();
    std::int64_t i = 0;
    int shown = -1;
    bool stopped = false;
    for (std::size_t k = MarksFileIdentLength; k < file.size() && !stopped; ++k) {
        const auto run = static_cast<std::uint8_t>(file[k]);
        const auto c = static_cast<std::uint8_t>(run & 7);
        for (int r = 0; r <= run >> 3; ++r) {
            if (i >= size) {
                stopped = true;
            } else if (d.MarkAt(i) != c) {
                Record(f, akLoadMark, g, static_cast<std::int32_t>(i), c);
            }
            ++i;
        }
        ShowIfNew(f, static_cast<int>(std::min(i, size) * 100 / size), shown);
    }
    for (; i < size; ++i) {
        if (d.MarkAt(i) != 0) {
            Record(f, akLoadMark, g, static_cast<std::int32_t>(i), 0);
        }
        ShowIfNew(f, static_cast<int>((200 * i + size) / (2 * size)), shown);
    }
    f.Host.Progress.push_back("");
}

void ExpectSameHistory(const TEditorFixture& fast, const TEditorFixture& ref) {
    ASSERT_EQ(fast.Actions.Count(), ref.Actions.Count());
    EXPECT_EQ(fast.Actions.UndoIndex, ref.Actions.UndoIndex);
    for (std::int32_t i = 0; i < ref.Actions.Count(); ++i) {
        const TAction& a = fast.Actions.At(i);
        const TAction& b = ref.Actions.At(i);
        ASSERT_EQ(std::tie(a.Kind, a.Group, a.Position, a.WasInCharArea, a.Value, a.PrevValue),
                  std::tie(b.Kind, b.Group, b.Position, b.WasInCharArea, b.Value, b.PrevValue))
            << "action " << i;
    }
    EXPECT_EQ(fast.Actions.UndoName(), ref.Actions.UndoName());
    EXPECT_EQ(fast.Actions.RedoName(), ref.Actions.RedoName());
}

// Both editors through the same steps: after the batch, after undoing the whole history and
// after redoing it, bytes, marks, history, captions and cursor agree.
void ExpectSameAfterUndoAndRedo(TEditorFixture& fast, TEditorFixture& ref) {
    const auto same = [&] {
        ExpectSameHistory(fast, ref);
        EXPECT_EQ(fast.MarkCodes(), ref.MarkCodes());
        EXPECT_EQ(fast.Geo.CursorByteIndex(), ref.Geo.CursorByteIndex());
    };
    same();
    while (ref.Actions.CanUndo()) {
        ref.Actions.Undo();
        fast.Actions.Undo();
    }
    same();
    while (ref.Actions.CanRedo()) {
        ref.Actions.Redo();
        fast.Actions.Redo();
    }
    same();
}

struct Scenario {
    Bytes Marks;
    int Prior = 0;    // mark actions recorded before the batch, one operation each few
    int Undone = 0;   // operations undone before it, leaving a redo branch
};

Scenario RandomScenario(std::mt19937_64& rng) {
    static const std::int32_t sizes[] = {1, 7, 99, 100, 101, 333, 1000, 4096, 65535, 65536,
                                         65537, 140000};
    Scenario s;
    const std::int32_t size = sizes[rng() % std::size(sizes)];
    s.Marks.assign(static_cast<std::size_t>(size), 0);
    const int density = static_cast<int>(rng() % 5); // none, sparse .. full
    for (auto& m : s.Marks) {
        const bool marked = density == 4 || (density > 0 && rng() % (1u << (3 * (4 - density))) == 0);
        m = marked ? static_cast<std::uint8_t>(rng() % 7) : 0;
    }
    s.Prior = static_cast<int>(rng() % 700);
    s.Undone = static_cast<int>(rng() % 3);
    return s;
}

void Prepare(TEditorFixture& f, const Scenario& s, std::uint64_t seed) {
    f.Load(Bytes(s.Marks.size(), 0x5A), s.Marks);
    std::mt19937_64 rng(seed);
    std::int32_t g = 0;
    for (int i = 0; i < s.Prior; ++i) {
        if (i % 3 == 0) {
            g = f.State.NextGroup();
        }
        Record(f, akMark, g, static_cast<std::int32_t>(rng() % s.Marks.size()),
               static_cast<std::uint8_t>(rng() % 7));
    }
    for (int i = 0; i < s.Undone; ++i) {
        f.Actions.Undo();
    }
    f.Host.Progress.clear();
}

std::string RandomMarksFile(std::mt19937_64& rng, std::size_t size) {
    std::string file = MarksFileIdent;
    // Runs for about a random share of the document, sometimes beyond its end.
    const std::size_t covered = rng() % (size + size / 2 + 40);
    for (std::size_t at = 0; at < covered;) {
        const int length = static_cast<int>(rng() % 32) + 1;
        const int code = rng() % 4 == 0 ? 0 : static_cast<int>(rng() % 8);
        file += static_cast<char>((length - 1) << 3 | code);
        at += static_cast<std::size_t>(length);
    }
    return file;
}

const std::int64_t ChunkSizes[] = {TByteDocument::DefaultChunkSize, 61, 4096};

TEST(MarkBatch, UnmarkAllAndReadingMarksMatchRecordingEveryAction) {
    const std::uint64_t seed = EnvNumber("VKO_BATCH_SEED", 20261211);
    const std::uint64_t rounds = EnvNumber("VKO_BATCH_ROUNDS", 60);
    std::mt19937_64 rng(seed);
    TTempFolder folder;
    for (std::uint64_t round = 0; round < rounds; ++round) {
        const Scenario s = RandomScenario(rng);
        const bool read = rng() % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", " +
                     std::to_string(s.Marks.size()) + " bytes, " +
                     (read ? "read marks" : "unmark all"));
        const std::uint64_t priorSeed = rng();
        TMarksFixture fast;
        TEditorFixture ref;
        // The batch against the reference also where spans end every few positions.
        const std::int64_t chunk = ChunkSizes[round % std::size(ChunkSizes)];
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        fast.Doc.SetChunkSize(chunk);
        Prepare(fast, s, priorSeed);
        Prepare(ref, s, priorSeed);
        if (read) {
            const std::string file = RandomMarksFile(rng, s.Marks.size());
            const std::string name = folder / ("r" + std::to_string(round) + ".mrk");
            WriteBytes(name, file);
            fast.OpenMarks(name);
            ReferenceReadMarks(ref, file);
        } else {
            fast.Marks.DoUnmarkAll();
            ReferenceUnmarkAll(ref);
        }
        EXPECT_EQ(fast.Host.Progress, ref.Host.Progress);
        EXPECT_EQ(fast.Doc.LastGroup(), ref.Doc.LastGroup());
        ExpectSameAfterUndoAndRedo(fast, ref);
        if (HasFailure()) {
            return;
        }
    }
}

// Set, the path of marks placed one at a time (compare, find and mark), around every trim of
// the history: the batch leaves exactly what one AddAction per change leaves.
TEST(MarkBatch, SetKeepsWhatTheHistoryBoundKeeps) {
    for (const int prior : {0, 1, 255, 256, 300, 511, 512}) {
        for (const int total : {0, 1, 10, 255, 256, 257, 511, 512, 513, 767, 768, 769, 2000}) {
            SCOPED_TRACE(std::to_string(prior) + " before, " + std::to_string(total) + " in");
            Scenario s;
            s.Marks.assign(3000, 0);
            s.Prior = prior;
            s.Undone = prior % 2;
            TEditorFixture fast;
            TEditorFixture ref;
            Prepare(fast, s, 7);
            Prepare(ref, s, 7);
            const std::int32_t g = fast.State.NextGroup();
            ref.State.NextGroup();
            TMarkBatch batch(fast.State, akMark, g, true);
            for (int i = 0; i < total; ++i) {
                // Descending positions, as a backward find and mark hits them.
                const std::int32_t p = 2999 - i;
                batch.Set(p, mcYellow);
                if (ref.Doc.MarkAt(p) != mcYellow) {
                    ref.Actions.AddAction(
                        std::make_unique<TMarkAction>(akMark, g, p, true, mcYellow), false);
                }
            }
            batch.Commit();
            ExpectSameAfterUndoAndRedo(fast, ref);
        }
    }
}

// Marks that need memory the system refuses: the user is told, and the document shows exactly
// what the history recorded, as one undo step (or nothing at all).
TEST(MarkBatch, MarkingRefusedMemoryIsReportedAndLeavesDocumentAndHistoryAlike) {
    // 1024 bytes in spans of 64, unmarked but for position 200 (green); the bytes at 10, 500 and
    // 900 are to be marked, each in a span of its own. Marks for one more span can be had.
    constexpr int n = 1024;
    Bytes before(n, 0);
    before[200] = mcGreen;
    Bytes marked = before; // up to the refusal, the green mark cleared on the way
    marked[10] = mcRed;
    marked[200] = mcNone;
    struct Case {
        const char* Name;
        std::function<void(TMarksFixture&)> Run;
        bool Told; // the command tells the user itself
        Bytes After;
        const char* UndoName; // "" when nothing was recorded
    };
    const auto compare = [](TMarksFixture& f) {
        Bytes file(n, 0x44);
        file[10] = file[500] = file[900] = 0x45;
        const std::string name = f.Folder / "other.bin";
        WriteBytes(name, std::string(file.begin(), file.end()));
        TFileCommands files(f.State);
        TCompareCommands comparer(f.State, files);
        f.Host.OpenAnswers.push_back(name);
        f.Host.Answers.push_back(mrYes);
        comparer.CompareMenuItemClick();
    };
    const auto openMarks = [](TMarksFixture& f) {
        // Red at 10, blue at 900: one block of positions, refused whole.
        Bytes runs = {0x48, 0x01};
        for (int at = 11; at < 900; at += 32) {
            runs.push_back(static_cast<std::uint8_t>((std::min(32, 900 - at) - 1) << 3));
        }
        runs.push_back(mcBlue);
        const std::string name = f.Folder / "few.mrk";
        WriteBytes(name, TMarksFixture::File(runs));
        f.OpenMarks(name);
    };
    // Placing marks one at a time, and a run of codes, as find and mark does: the refused call
    // changes nothing, nor does any after it, and what was applied before it is committed.
    const auto set = [](TMarksFixture& f) {
        TMarkBatch batch(f.State, akMark, f.State.NextGroup());
        EXPECT_TRUE(batch.Set(10, mcRed));
        EXPECT_TRUE(batch.Set(200, mcNone));
        EXPECT_FALSE(batch.Set(500, mcRed));
        EXPECT_TRUE(batch.Failed());
        EXPECT_FALSE(batch.Set(11, mcRed)); // marks for 11 exist, but the batch has stopped
        batch.Commit();
    };
    const auto assign = [](TMarksFixture& f) {
        // A chunk marked and unmarked whole: its marks, old codes still in them, wait in the
        // store to be used again.
        auto hook = std::exchange(f.Doc.AllocationHook, {});
        f.Doc.FillMarks(64, 64, mcBlue);
        f.Doc.FillMarks(64, 64, mcNone);
        f.Doc.AllocationHook = hook;
        TMarkBatch batch(f.State, akMark, f.State.NextGroup());
        const Bytes zero(1, mcNone);
        EXPECT_TRUE(batch.Assign(200, zero.data(), 1));
        // Marks for 10 can be had, those for 500 not: 10 is given back unmarked. The codes
        // cover the first chunk whole, so its new marks (those blue ones) are not cleared
        // before they are written: the refusal must not leave the old blue behind.
        Bytes codes(1000, mcNone);
        codes[10] = codes[500] = codes[900] = mcRed;
        EXPECT_FALSE(batch.Assign(0, codes.data(), 1000));
        EXPECT_TRUE(batch.Failed());
        EXPECT_EQ(f.Doc.MarkMemory(), 0);
        batch.Commit();
    };
    Bytes cleared = before;
    cleared[200] = mcNone;
    const Case cases[] = {
        {"compare", compare, true, marked, "(2 * Mark)"},
        {"open marks", openMarks, true, before, ""},
        {"the batch, mark by mark", set, false, marked, "(2 * Mark)"},
        {"the batch, a run of codes", assign, false, cleared, "(Mark)"},
    };
    for (const Case& c : cases) {
        for (const int language : {LangEnglish, LangGerman}) {
            SCOPED_TRACE(std::string(c.Name) + (language == LangGerman ? " (German)" : ""));
            TMarksFixture f;
            f.State.Language = language;
            f.Doc.SetChunkSize(64);
            f.Load(Bytes(n, 0x44));
            f.Doc.SetMark(200, mcGreen);
            f.Doc.AllocationHook = [allowed = 1](std::size_t) mutable { return allowed-- > 0; };
            c.Run(f);
            f.Doc.AllocationHook = {};
            if (c.Told) {
                ASSERT_FALSE(f.Host.Messages.empty());
                EXPECT_EQ(f.Host.Messages.back().Text,
                          language == LangGerman
                              ? "Vorgang fehlgeschlagen! Vermutlich nicht genug Speicher."
                              : "Operation failed! Possible reason: Not enough memory.");
                EXPECT_EQ(f.Host.Messages.back().Kind, TMsgDlgType::Error);
            }
            EXPECT_EQ(f.MarkCodes(), c.After);
            EXPECT_EQ(f.DataBytes(), Bytes(n, 0x44));
            f.State.Language = LangEnglish;
            EXPECT_EQ(f.Actions.UndoName(), c.UndoName);
            // Undo takes back exactly what was done, redo does it again.
            if (f.Actions.CanUndo()) {
                f.Actions.Undo();
                EXPECT_FALSE(f.Actions.CanUndo());
                EXPECT_EQ(f.MarkCodes(), before);
                f.Actions.Redo();
                EXPECT_EQ(f.MarkCodes(), c.After);
            }
        }
    }
}

TEST(ProgressSteps, ShowEveryNewPercentWithoutOverflowOnLargeDocuments) {
    for (const std::int64_t n : {std::int64_t{50}, std::int64_t{3} << 30}) {
        TRecordingHost host;
        TProgressSteps progress(host, n, 0);
        progress.Pass(n - 1);
        ASSERT_EQ(host.Progress.size(), n >= 100 ? 99u : 49u);
        EXPECT_EQ(host.Progress.front(), n >= 100 ? "1%" : "2%");
        EXPECT_EQ(host.Progress.back(), n >= 100 ? "99%" : "98%");
    }
    // A sampled walk shows only the values it lands on.
    TRecordingHost host;
    TProgressSteps progress(host, 1000, -1);
    for (const std::int64_t i : {0, 32, 64, 64, 999, 1000}) {
        progress.Sample(i);
    }
    EXPECT_EQ(host.Progress, (std::vector<std::string>{"0%", "3%", "6%", "99%", "100%"}));
}

} // namespace
