// Long random sequences of edits, undos and redos, and now and then a file loaded over the
// document (its marks kept or cleared), checked after every step against a plain model built on
// std::vector with its own undo stack.
//
// VKO_HISTORY_SEED and VKO_HISTORY_STEPS choose another seed or a longer run.

#include "core/block_actions.h"
#include "files/file_commands.h"
#include "files/temp_folder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a decimal number from the environment. An unset variable gives fallback, and text that is
// not a number gives 0 through strtoull.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

// A new step casts below(8) to this type, so the eight enumerators must keep this count and order.
enum class Op { Mark, Edit, Back, Delete, Insert, InsertBytes, DeleteBytes, Replace };

// One recorded change of the plain model, with what it needs to undo itself.
struct RefAction {
    Op op = Op::Mark;
    // History kind code used for the step's name. stepName must know every value stored here, or
    // map::at throws.
    std::uint8_t kind = 0;
    // Consecutive entries with equal group are undone and redone as one step and named together.
    std::int32_t group = 0;
    std::int32_t pos = 0;
    std::int32_t length = 0; // run length (delete bytes, replace, insert bytes)
    Bytes with;              // pattern or replacement
    Bytes savedBytes, savedMarks;
    std::uint8_t saved = 0;
    // Set by perform only when the document changed. revert skips unapplied actions, so a stale
    // position does nothing in either direction.
    bool applied = false;
};

// Plain reference model. data and marks always have the same length. list holds every recorded
// action, and undoIndex points at the last one done, or -1 when none is done. The entries after
// undoIndex are the redoable ones.
struct RefModel {
    Bytes data, marks;
    // Goes up for each applied data change and down for each revert. Marks never touch it.
    std::int32_t changeCount = 0;
    std::vector<RefAction> list;
    std::int32_t undoIndex = -1;

    std::int32_t size() const { return static_cast<std::int32_t>(data.size()); }
    bool inside(std::int32_t p) const { return p >= 0 && p < size(); }

    // codes must be as long as bytes, or data and marks drift apart.
    void insertRun(std::int32_t p, const Bytes& bytes, const Bytes& codes) {
        data.insert(data.begin() + p, bytes.begin(), bytes.end());
        marks.insert(marks.begin() + p, codes.begin(), codes.end());
    }
    void eraseRun(std::int32_t p, std::int32_t n) {
        data.erase(data.begin() + p, data.begin() + p + n);
        marks.erase(marks.begin() + p, marks.begin() + p + n);
    }

    // A load replaces the document and forgets the history; kept marks stay where both the old
    // and the new document have bytes.
    void load(const Bytes& bytes, bool keepMarks) {
        if (!keepMarks) {
            marks.clear();
        }
        // resize keeps the old marks below the new size and pads with 0. Old marks {1,2,3,4,5}
        // with a three-byte file give {1,2,3}; with a seven-byte file they give {1,2,3,4,5,0,0}.
        marks.resize(bytes.size(), 0);
        data = bytes;
        changeCount = 0;
        list.clear();
        undoIndex = -1;
    }

    void perform(RefAction& a) {
        // Reset first, so a redo judges the position again against the current document.
        a.applied = false;
        switch (a.op) {
        // Returns instead of breaking, so a mark change never reaches the change count.
        case Op::Mark:
            if (inside(a.pos)) {
                a.saved = marks[a.pos];
                marks[a.pos] = a.with[0];
                a.applied = true;
            }
            return;
        case Op::Edit:
            if (inside(a.pos)) {
                // An edit counts as a change even when the new value equals the old one.
                a.saved = data[a.pos];
                data[a.pos] = a.with[0];
                a.applied = true;
            }
            break;
        case Op::Back:
            // Removes the byte before pos, but only while pos itself is inside. Pos 5 in seven
            // bytes removes index 4, while pos equal to the size does nothing.
            if (a.pos >= 1 && a.pos < size()) {
                a.savedBytes = {data[a.pos - 1]};
                a.savedMarks = {marks[a.pos - 1]};
                eraseRun(a.pos - 1, 1);
                a.applied = true;
            }
            break;
        case Op::Delete:
        case Op::DeleteBytes:
            // The whole run must fit. Callers store length 0 for a run that does not fit, which
            // skips it.
            if (a.length > 0 && inside(a.pos) && a.length <= size() - a.pos) {
                a.savedBytes.assign(data.begin() + a.pos, data.begin() + a.pos + a.length);
                a.savedMarks.assign(marks.begin() + a.pos, marks.begin() + a.pos + a.length);
                eraseRun(a.pos, a.length);
                a.applied = true;
            }
            break;
        case Op::Insert:
        case Op::InsertBytes:
            // pos may equal the size, which appends. The pattern repeats up to length: with {7,9}
            // and length 5 the run is 7,9,7,9,7, all unmarked.
            if (a.length > 0 && a.pos >= 0 && a.pos <= size()) {
                Bytes run;
                for (std::int32_t i = 0; i < a.length; ++i) {
                    run.push_back(a.with[i % a.with.size()]);
                }
                insertRun(a.pos, run, Bytes(run.size(), 0));
                a.applied = true;
            }
            break;
        case Op::Replace:
            if (a.length > 0 && inside(a.pos) && a.length <= size() - a.pos) {
                a.savedBytes.assign(data.begin() + a.pos, data.begin() + a.pos + a.length);
                // The first min(length, with.size()) old marks carry over to the new bytes, and
                // the rest are 0. Replacing four bytes with two keeps two marks. Replacing two
                // with five keeps two and adds three zeros. An empty with only deletes.
                Bytes kept(marks.begin() + a.pos,
                           marks.begin() + a.pos + std::min<std::size_t>(a.length, a.with.size()));
                kept.resize(a.with.size(), 0);
                eraseRun(a.pos, a.length);
                insertRun(a.pos, a.with, kept);
                a.applied = true;
            }
            break;
        }
        if (a.applied) {
            ++changeCount;
        }
    }

    void revert(RefAction& a) {
        if (!a.applied) {
            return;
        }
        switch (a.op) {
        case Op::Mark:
            marks[a.pos] = a.saved;
            return;
        case Op::Edit:
            data[a.pos] = a.saved;
            break;
        case Op::Back:
            insertRun(a.pos - 1, a.savedBytes, a.savedMarks);
            break;
        case Op::Delete:
        case Op::DeleteBytes:
            insertRun(a.pos, a.savedBytes, a.savedMarks);
            break;
        case Op::Insert:
        case Op::InsertBytes:
            eraseRun(a.pos, a.length);
            break;
        case Op::Replace: {
            // Undo takes the carried marks back onto the first old bytes. Old bytes beyond
            // with.size() come back unmarked.
            Bytes kept(marks.begin() + a.pos,
                       marks.begin() + a.pos + std::min<std::size_t>(a.length, a.with.size()));
            kept.resize(a.length, 0);
            eraseRun(a.pos, static_cast<std::int32_t>(a.with.size()));
            insertRun(a.pos, a.savedBytes, kept);
            break;
        }
        }
        --changeCount;
    }

    void add(RefAction a) {
        // A new action first drops every redo entry.
        list.resize(undoIndex + 1);
        // At 512 entries the oldest 256 go. 512 done entries become 256 with undoIndex 255, and
        // the new one lands at index 256, so the list never exceeds 512. A group can lose its
        // oldest members this way.
        if (list.size() >= 512) {
            list.erase(list.begin(), list.begin() + 256);
            undoIndex = static_cast<std::int32_t>(list.size()) - 1;
        }
        ++undoIndex;
        list.push_back(std::move(a));
        perform(list.back());
    }
    bool canUndo() const { return undoIndex >= 0; }
    bool canRedo() const { return undoIndex < static_cast<std::int32_t>(list.size()) - 1; }
    // Reverts, newest first, every consecutive entry that shares the top group.
    void undo() {
        if (!canUndo()) {
            return;
        }
        const std::int32_t g = list[undoIndex].group;
        while (canUndo() && list[undoIndex].group == g) {
            revert(list[undoIndex--]);
        }
    }
    // Performs, oldest first, every following entry that shares the next group.
    void redo() {
        if (!canRedo()) {
            return;
        }
        const std::int32_t g = list[undoIndex + 1].group;
        while (canRedo() && list[undoIndex + 1].group == g) {
            perform(list[++undoIndex]);
        }
    }

    static std::string stepName(std::int32_t n, std::uint8_t kind) {
        static const std::map<int, std::string> names = {
            {0, "Mark"},   {1, "Change value"}, {2, "Back"},   {3, "Delete"},  {5, "Unmark"},
            {6, "Insert"}, {7, "Insert bytes"}, {9, "Append"}, {11, "Replace"}};
        // n 1 with kind 9 gives "(Append)"; n 3 with kind 0 gives "(3 * Mark)".
        return "(" + (n == 1 ? std::string() : std::to_string(n) + " * ") + names.at(kind) + ")";
    }
    std::string undoName() const {
        if (!canUndo()) {
            return "";
        }
        // Counts back from the top while the group matches. Groups {4,7,7,7} with undoIndex 3 stop
        // at index 0, so n is 3, and the name uses the newest entry's kind.
        std::int32_t a = undoIndex;
        while (a >= 0 && list[a].group == list[undoIndex].group) {
            --a;
        }
        return stepName(undoIndex - a, list[undoIndex].kind);
    }
    std::string redoName() const {
        if (!canRedo()) {
            return "";
        }
        // Walks forward over the next group. The name takes the kind of that group's first entry.
        std::int32_t i = undoIndex;
        const std::int32_t g = list[undoIndex + 1].group;
        while (i < static_cast<std::int32_t>(list.size()) - 1 && list[i + 1].group == g) {
            ++i;
        }
        return stepName(i - undoIndex, list[undoIndex + 1].kind);
    }
};

TEST(HistoryRandom, MatchesThePlainModel) {
    const std::uint64_t seed = EnvNumber("VKO_HISTORY_SEED", 20261211);
    const std::uint64_t steps = EnvNumber("VKO_HISTORY_STEPS", 30000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set VKO_HISTORY_SEED to repeat)");
    std::mt19937_64 rng(seed);
    // Modulo draw in [0, n). n must be positive, which is why the position draw checks size > 0
    // first.
    auto below = [&](std::int32_t n) {
        return static_cast<std::int32_t>(rng() % static_cast<std::uint64_t>(n));
    };

    TEditorFixture f;
    f.Doc.SetChunkSize(64); // edits meet chunk boundaries often
    TFileCommands files(f.State);
    TTempFolder folder;
    RefModel ref;
    const Bytes start = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    f.Load(start);
    ref.data = start;
    ref.marks = Bytes(start.size(), 0);
    // 0 stands for no group yet, which forces a fresh group on the first operation.
    std::int32_t group = 0;
    // Counts the steps at which the model's history was full and add trimmed it.
    std::int32_t trims = 0;

    std::int32_t loads = 0;
    for (std::uint64_t step = 0; step < steps; ++step) {
        // Drawn on every step, even on a step that loads a file.
        const std::int32_t choice = below(100);
        // About 1 step in 1000 loads a file. Of the remaining steps, about 12% undo, 8% redo and
        // 80% add an operation.
        if (below(1000) == 0) {
            // Now and then a file replaces the document: mostly small, sometimes at and across
            // the capacity steps or large enough for blocks of their own from the system.
            constexpr std::int32_t Sizes[] = {0, 1, 65535, 65536, 65537, 200000, 1 << 20};
            // Two times in three a random size below 150; otherwise one taken from Sizes.
            const std::int32_t n = below(3) != 0 ? below(150) : Sizes[below(7)];
            Bytes bytes(static_cast<std::size_t>(n));
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(rng());
            }
            std::ofstream(folder / "load.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), n);
            // Half the loads keep marks, and the model gets the same flag.
            const bool keep = below(2) == 0;
            f.State.Settings.KeepMarksOnLoad = keep;
            f.Host.Answers = {mrNo}; // a changed document is discarded
            files.LoadDocument(folder / "load.bin");
            ref.load(bytes, keep);
            ++loads;
        } else if (choice < 12) {
            f.Actions.Undo();
            ref.undo();
        } else if (choice < 20) {
            f.Actions.Redo();
            ref.redo();
        } else {
            // Mostly a fresh operation; sometimes the same group as the last one, as a batch.
            if (below(4) != 0 || group == 0) {
                group = f.State.NextGroup();
            }
            const std::int32_t size = ref.size();
            // Valid positions mostly; now and then one just outside or far away.
            std::int32_t pos = size > 0 ? below(size) : 0;
            if (below(8) == 0) {
                // Offsets are -1..2 or -4..-1 from the size. With size 10, pos lands in 6..12, so
                // it may still fall inside.
                pos = size + below(4) - 1 - (below(2) ? 0 : 3);
            }
            // show goes to AddAction. When it is false, a third of the time UpdateView is called
            // separately.
            const bool show = below(2) == 0;
            // inChar reaches only the real actions. The model ignores it, so the checks demand the
            // same data for either area.
            const bool inChar = below(2) == 0;
            const std::uint8_t value = static_cast<std::uint8_t>(rng());
            const Op op = static_cast<Op>(below(8));
            RefAction r;
            r.op = op;
            r.group = group;
            r.pos = pos;
            std::unique_ptr<TAction> a;
            switch (op) {
            case Op::Mark: {
                // Codes 0..6, where 0 records an unmark.
                const std::uint8_t code = static_cast<std::uint8_t>(below(7));
                r.kind = code == 0 ? akUnmark : akMark;
                r.with = {code};
                a = std::make_unique<TMarkAction>(r.kind, group, pos, inChar, code);
                break;
            }
            case Op::Edit:
                r.kind = akChangeValue;
                r.with = {value};
                a = std::make_unique<TEditAction>(r.kind, group, pos, inChar, value);
                break;
            case Op::Back:
                r.kind = akBack;
                a = std::make_unique<TBackspaceAction>(r.kind, group, pos, inChar);
                break;
            case Op::Delete:
                r.kind = akDelete;
                r.length = 1;
                a = std::make_unique<TDeleteAction>(r.kind, group, pos, inChar);
                break;
            case Op::Insert:
                if (size > 200) {
                    r.pos = pos = size + 5; // keep the document small: a stale insert
                }
                // Insert and Append share the model operation and differ only in the name.
                r.kind = below(2) ? akInsert : akAppend;
                r.length = 1;
                r.with = {0};
                a = std::make_unique<TInsertAction>(r.kind, group, pos, inChar);
                break;
            case Op::InsertBytes: {
                r.kind = akInsertBytes;
                // Past 200 bytes the model gets length 0 and stays unchanged, while the real
                // action still receives that 0.
                r.length = size > 200 ? 0 : 1 + below(20);
                r.with.resize(1 + below(4));
                for (auto& b : r.with) {
                    b = static_cast<std::uint8_t>(rng());
                }
                a = std::make_unique<TInsertBytesAction>(r.kind, group, pos, inChar, r.length,
                                                         r.with.data(),
                                                         static_cast<std::int32_t>(r.with.size()));
                break;
            }
            case Op::DeleteBytes: {
                r.kind = akDelete;
                const std::int32_t count = 1 + below(30);
                // The real action gets the raw count, and the model clips it to the end. Count 20
                // at pos 90 of 100 bytes removes 10; a stale pos gives 0.
                r.length = ref.inside(pos) ? std::min(count, size - pos) : 0;
                a = std::make_unique<TDeleteBytesAction>(f.State, r.kind, group, pos, count,
                                                         inChar);
                break;
            }
            case Op::Replace: {
                r.kind = akReplace;
                const std::int32_t length = 1 + below(6);
                // Unlike the delete run, a replace that overruns the end is not clipped. The model
                // records 0 and expects nothing to happen.
                r.length = ref.inside(pos) && length <= size - pos ? length : 0;
                // 0 to 6 new bytes; 0 replaces the run with nothing.
                r.with.resize(below(7));
                for (auto& b : r.with) {
                    b = static_cast<std::uint8_t>(rng());
                }
                a = std::make_unique<TReplaceAction>(f.State, r.kind, group, pos, inChar, length,
                                                     r.with);
                break;
            }
            }
            // True exactly when add is about to trim: no redo entries and at least 512 recorded.
            // Checked before ref.add changes the list.
            const bool wasFull =
                ref.list.size() - (ref.undoIndex + 1) == 0 && ref.list.size() >= 512;
            trims += wasFull ? 1 : 0;
            ASSERT_TRUE(f.Actions.AddAction(std::move(a), show));
            if (!show && below(3) == 0) {
                f.Actions.UpdateView();
            }
            ref.add(std::move(r));
        }

        // Both sides are compared after every step, whichever branch ran, including the history's
        // counts and names.
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(f.Doc.Size(), ref.size());
        ASSERT_EQ(f.DataBytes(), ref.data);
        ASSERT_EQ(f.MarkCodes(), ref.marks);
        ASSERT_EQ(f.Doc.ChangeCount(), ref.changeCount);
        ASSERT_EQ(f.Doc.HasData(), ref.size() != 0);
        ASSERT_EQ(f.Actions.CanUndo(), ref.canUndo());
        ASSERT_EQ(f.Actions.CanRedo(), ref.canRedo());
        ASSERT_EQ(f.Actions.Count(), static_cast<std::int32_t>(ref.list.size()));
        ASSERT_EQ(f.Actions.UndoName(), ref.undoName());
        ASSERT_EQ(f.Actions.RedoName(), ref.redoName());
        ASSERT_LE(f.Actions.Count(), 512);
    }
    // These two bounds hold for the default run; a much shorter VKO_HISTORY_STEPS run fails them.
    EXPECT_GE(trims, 3) << "the run should cross the 512 bound several times";
    EXPECT_GE(loads, 10) << "the run should replace the document several times";
}

} // namespace
