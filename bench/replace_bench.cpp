// Replace all, the undo and the redo of its run, and find and mark all, on a 64 MiB document with
// a million hits of a four-byte pattern, each beside a plain reference over the same bytes in the
// same process; and, for the record, the hit-by-hit loop that the one-pass run stands in for, on
// an 8 MiB document, beside our replace all there. A table of the ratios follows the usual output.
//
// The commands run as the main window runs them: the find dialog closes with All (no prompts,
// forward, from the start), the clock is the real one, and the host is a quiet one that answers
// every message box with Yes (or OK) and shows nothing. Every timed iteration starts from a
// freshly loaded document, loaded while the timer is paused; the references pause the same way.
//
// The history keeps at most its newest 512 actions, so the undo and the redo of the million-hit
// run take only the replacements it kept (the counter shows how many), near the document's end.
// Two rows for the record undo and redo a run of 500 hits spread over the whole document, which
// the history keeps whole.

#include "core/block_actions.h"
#include "core/editor_state.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "search/find_form_data.h"
#include "search/find_pattern.h"
#include "search/replace_commands.h"
#include "support/document_bytes.h"
#include "support/scripted_dialogs.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr std::int32_t LargeSize = 64 << 20;
constexpr std::int64_t LargeHits = 1000000;
constexpr std::int32_t SmallSize = 8 << 20;
constexpr std::int64_t SmallHits = 65536;
// Few enough that the history keeps every replacement of the run, so that its undo and redo
// cover the whole document.
constexpr std::int64_t SparseHits = 500;

// The first byte of the pattern is nowhere else in the pattern and nowhere in the filler, so the
// pattern occurs exactly where it is put.
const TBytes Pattern = {0x9D, 0x42, 0x17, 0xE8};
const TBytes Longer = {0x31, 0x32, 0x33, 0x34, 0x35};
const TBytes Shorter = {0x61, 0x62, 0x63};
constexpr std::uint8_t MarkCode = mcGreen;

constexpr TFontMetrics Font{8, 15};

// --- the documents ---

struct TSample {
    TBytes Data;
    TBytes Marks;
    std::vector<std::int32_t> Hits;
};

std::int64_t CountHits(const std::uint8_t* data, std::size_t size) {
    std::int64_t hits = 0;
    const std::uint8_t* end = data + size;
    for (const std::uint8_t* from = data;; from += Pattern.size()) {
        from = static_cast<const std::uint8_t*>(
            memmem(from, static_cast<std::size_t>(end - from), Pattern.data(), Pattern.size()));
        if (from == nullptr) {
            return hits;
        }
        ++hits;
    }
}

// Random filler with one hit at a random place in each of `hits` equal slots from the start;
// about one byte in sixteen carries a mark code from 1 to 6.
TSample MakeSample(std::int32_t size, std::int64_t hits, std::uint64_t seed) {
    TSample s;
    s.Data.resize(static_cast<std::size_t>(size));
    s.Marks.assign(static_cast<std::size_t>(size), mcNone);
    std::uint8_t values[255];
    int n = 0;
    for (int b = 0; b < 256; ++b) {
        if (b != Pattern[0]) {
            values[n++] = static_cast<std::uint8_t>(b);
        }
    }
    TRandom rng{seed};
    for (std::size_t i = 0; i < s.Data.size(); i += 8) {
        std::uint64_t x = rng.Next();
        for (int k = 0; k < 8; ++k, x >>= 8) {
            s.Data[i + k] = values[(x & 0xFF) * 255 >> 8];
        }
    }
    for (std::size_t i = 0; i < s.Marks.size(); i += 16) {
        std::uint64_t x = rng.Next();
        for (std::size_t k = 0; k < 16; ++k, x >>= 4) {
            if ((x & 0xF) == 0) {
                s.Marks[i + k] = static_cast<std::uint8_t>(1 + (i + k) % 6);
            }
        }
    }
    const auto slot = static_cast<std::uint32_t>(size / hits);
    for (std::int64_t h = 0; h < hits; ++h) {
        const auto p = static_cast<std::int32_t>(
            h * slot + rng.Below(slot - static_cast<std::uint32_t>(Pattern.size()) + 1));
        std::memcpy(s.Data.data() + p, Pattern.data(), Pattern.size());
        s.Hits.push_back(p);
    }
    if (CountHits(s.Data.data(), s.Data.size()) != hits) {
        std::fprintf(stderr, "the sample does not hold %lld hits\n", static_cast<long long>(hits));
        std::abort();
    }
    return s;
}

const TSample& Large() {
    static const TSample* s = new TSample(MakeSample(LargeSize, LargeHits, 1));
    return *s;
}
const TSample& Sparse() {
    static const TSample* s = new TSample(MakeSample(LargeSize, SparseHits, 2));
    return *s;
}
const TSample& Small() {
    static const TSample* s = new TSample(MakeSample(SmallSize, SmallHits, 3));
    return *s;
}

// --- the editor ---

// Shows nothing and answers every message box with Yes, or OK where it has no Yes. Lays out
// again on request, as the main window does, so that the cursor can land on the bytes a run
// added.
class TQuietHost : public THost {
public:
    TGridGeometry* Geo = nullptr;
    int Messages = 0;

    void RedrawCursorCells(bool, bool) override {}
    void InvalidateView() override {}
    void PaintPendingUpdates() override {}
    void RequestRelayout() override { Geo->ComputeLayout(Font); }
    void SetScrollPosition(std::int32_t topLine) override { Geo->TopLine = topLine; }
    void RestartCursorBlink() override {}
    void ShowCursorStatus() override {}
    void RefreshCommandState() override {}
    void ShowProgress(const std::string&) override {}
    int MessageDialog(const std::string&, TMsgDlgType, TMsgDlgButtons buttons, int) override {
        ++Messages;
        return (buttons & ButtonBit(mbYes)) != 0 ? mrYes : mrOk;
    }
    int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int helpContext, int, int) override {
        return MessageDialog(text, kind, buttons, helpContext);
    }
    TScreenPlace ScreenPlace() override { return {0, 1920, 1080}; }
    void Beep() override {}
    int MessageDialogDefault(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                             int helpContext, TMsgDlgBtn) override {
        return MessageDialog(text, kind, buttons, helpContext);
    }
    std::optional<std::string> ExecuteOpenDialog(const TFileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> ExecuteSaveDialog(const TFileDialogRequest&) override {
        return std::nullopt;
    }
    void SetWindowTitle(const std::string&) override {}
};

// The find dialog closes with All on the fields as they stand; the other dialogs are cancelled.
struct TAllDialogs : TScriptedDialogs {
    int ExecuteFindForm(TFindFormData& data) override {
        data.Accepted = true;
        return frAll;
    }
};

struct TEditor {
    TQuietHost Host;
    TEditorState State{Host};
    TFindFormData Form;
    TAllDialogs Dialogs;
    TSteadyClock Clock;
    TReplaceCommands Commands{State, Form, Dialogs, Clock};

    TEditor() {
        Host.Geo = &State.Geo;
        Form.FindData.Bytes = Pattern;
        Form.CaseCB = true;
        Form.ConfirmCB = false;
        Form.DirectionUpRB = false;
        Form.BeginCursorRB = false;
        Form.MarkCode = MarkCode;
    }

    // The sample as a load leaves it: a fresh history, the cursor on the first byte.
    void Load(const TSample& s) {
        ReplaceDocument(State.Doc, s.Data, s.Marks);
        State.Actions.Forget();
        State.Geo.ComputeLayout(Font);
        State.Geo.VisibleLines = 40;
        State.Geo.TopLine = 0;
        State.Geo.PlaceCursor(0, 0, false);
    }
    void ReplaceAll(const TBytes& replacement) {
        Form.ReplaceData.Bytes = replacement;
        Commands.ReplaceMainMenuItemClick();
    }
    void MarkAll() { Commands.FindAndMarkMainMenuItemClick(); }

    // Each hit replaced by its own action, each search starting behind the previous
    // replacement: what a run did before it had a pass of its own.
    void ReplaceHitByHit(const TBytes& replacement) {
        TByteDocument& d = State.Doc;
        const std::int32_t group = State.NextGroup();
        const bool area = State.Geo.InCharArea(State.Geo.CursorColumn);
        const auto length = static_cast<std::int32_t>(Pattern.size());
        for (std::int64_t start = 0;;) {
            const std::int64_t hit = FindInDocument(d, Pattern.data(), length, start, false, false);
            if (hit < 0) {
                break;
            }
            State.Actions.AddAction(std::make_unique<TReplaceAction>(State, akReplace, group,
                                                                     static_cast<std::int32_t>(hit),
                                                                     area, length, replacement),
                                    false);
            start = hit + static_cast<std::int64_t>(replacement.size());
        }
        State.Actions.UpdateView();
    }
};

TEditor& Editor() {
    static TEditor* e = new TEditor;
    return *e;
}

std::int32_t SizeAfter(const TSample& s, std::int64_t replaced, const TBytes& replacement) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(s.Data.size()) +
                                     replaced * (static_cast<std::int64_t>(replacement.size()) -
                                                 static_cast<std::int64_t>(Pattern.size())));
}

// The plain side's buffers, as large as the largest document and touched once.
TBytes& DataCopy() {
    static TBytes* b = new TBytes(LargeSize, 0);
    return *b;
}
TBytes& MarksCopy() {
    static TBytes* b = new TBytes(LargeSize, 0);
    return *b;
}

// --- ours ---

using TSampleOf = const TSample& (*)();

void ReplaceAll(benchmark::State& st, TSampleOf sample, const TBytes* replacement) {
    const TSample* s = &sample();
    TEditor& e = Editor();
    e.Host.Messages = 0;
    for (auto _ : st) {
        st.PauseTiming();
        e.Load(*s);
        st.ResumeTiming();
        e.ReplaceAll(*replacement);
    }
    const auto hits = static_cast<std::int64_t>(s->Hits.size());
    if (e.State.Doc.Size() != SizeAfter(*s, hits, *replacement)) {
        st.SkipWithError("the run did not replace every hit");
    }
    st.counters["messages"] = e.Host.Messages;
}

// The undo (or the redo) of a replace-all run; the run itself is made with the timer paused.
void UndoOrRedo(benchmark::State& st, TSampleOf sample, const TBytes* replacement, bool redo) {
    const TSample* s = &sample();
    TEditor& e = Editor();
    TActions& history = e.State.Actions;
    e.Host.Messages = 0;
    std::int32_t kept = 0;
    for (auto _ : st) {
        st.PauseTiming();
        e.Load(*s);
        e.ReplaceAll(*replacement);
        kept = history.Count();
        if (redo) {
            history.Undo();
        }
        st.ResumeTiming();
        redo ? history.Redo() : history.Undo();
    }
    const auto hits = static_cast<std::int64_t>(s->Hits.size());
    const std::int32_t expected = SizeAfter(*s, redo ? hits : hits - kept, *replacement);
    if (e.State.Doc.Size() != expected || history.CanRedo() == redo) {
        st.SkipWithError("the step did not leave the document and the history expected");
    }
    st.counters["replacements"] = kept;
    st.counters["messages"] = e.Host.Messages;
}

void MarkAll(benchmark::State& st) {
    const TSample& s = Large();
    TEditor& e = Editor();
    e.Host.Messages = 0;
    for (auto _ : st) {
        st.PauseTiming();
        e.Load(s);
        st.ResumeTiming();
        e.MarkAll();
    }
    const TBytes marked(Pattern.size(), MarkCode);
    for (const std::int32_t p : s.Hits) {
        if (e.State.Doc.MarksOf(p, static_cast<std::int64_t>(marked.size())) != marked) {
            st.SkipWithError("a hit was not marked");
            break;
        }
    }
    st.counters["messages"] = e.Host.Messages;
}

void HitByHit(benchmark::State& st) {
    const TSample& s = Small();
    TEditor& e = Editor();
    for (auto _ : st) {
        st.PauseTiming();
        e.Load(s);
        st.ResumeTiming();
        e.ReplaceHitByHit(Longer);
    }
    if (e.State.Doc.Size() != SizeAfter(s, SmallHits, Longer)) {
        st.SkipWithError("the loop did not replace every hit");
    }
}

// --- the references ---

// One memmem scan counting the hits, then the document and its marks copied.
void ScanAndCopy(benchmark::State& st) {
    const TSample& s = Large();
    TBytes& data = DataCopy();
    TBytes& marks = MarksCopy();
    std::int64_t hits = 0;
    for (auto _ : st) {
        st.PauseTiming();
        st.ResumeTiming();
        hits = CountHits(s.Data.data(), s.Data.size());
        std::memcpy(data.data(), s.Data.data(), s.Data.size());
        std::memcpy(marks.data(), s.Marks.data(), s.Marks.size());
        benchmark::ClobberMemory();
    }
    if (hits != LargeHits) {
        st.SkipWithError("the scan missed hits");
    }
}

void CopyBoth(benchmark::State& st) {
    const TSample& s = Large();
    TBytes& data = DataCopy();
    TBytes& marks = MarksCopy();
    for (auto _ : st) {
        st.PauseTiming();
        st.ResumeTiming();
        std::memcpy(data.data(), s.Data.data(), s.Data.size());
        std::memcpy(marks.data(), s.Marks.data(), s.Marks.size());
        benchmark::ClobberMemory();
    }
}

// The memmem scan, setting the code of every hit's bytes in a fresh copy of the marks.
void ScanAndSetMarks(benchmark::State& st) {
    const TSample& s = Large();
    TBytes& marks = MarksCopy();
    std::int64_t hits = 0;
    for (auto _ : st) {
        st.PauseTiming();
        std::memcpy(marks.data(), s.Marks.data(), s.Marks.size());
        st.ResumeTiming();
        hits = 0;
        const std::uint8_t* data = s.Data.data();
        const std::uint8_t* end = data + s.Data.size();
        for (const std::uint8_t* from = data;; from += Pattern.size()) {
            from = static_cast<const std::uint8_t*>(
                memmem(from, static_cast<std::size_t>(end - from), Pattern.data(), Pattern.size()));
            if (from == nullptr) {
                break;
            }
            std::memset(marks.data() + (from - data), MarkCode, Pattern.size());
            ++hits;
        }
        benchmark::ClobberMemory();
    }
    if (hits != LargeHits) {
        st.SkipWithError("the scan missed hits");
    }
}

// --- the table of ratios ---

struct TRow {
    std::string Case;
    std::string Ours;
    std::string Reference;
    bool Goal; // at most twice the reference
};

std::vector<TRow>& Rows() {
    static std::vector<TRow> rows;
    return rows;
}

void Configure(benchmark::internal::Benchmark* b, int iterations, int repetitions) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

template <class... Args>
void Register(const std::string& name, int iterations, int repetitions, Args&&... args) {
    Configure(benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...), iterations,
              repetitions);
}

void RegisterAll() {
    const std::string scan = "memmem scan + memcpy x2";
    const std::string copy = "memcpy x2";
    const std::string mark = "memmem scan + memset";
    Register(scan, 8, 7, ScanAndCopy);
    Register(copy, 8, 7, CopyBoth);
    Register(mark, 8, 7, ScanAndSetMarks);
    const struct {
        const char* Name;
        const TBytes* Replacement;
    } replacements[] = {{"4->5", &Longer}, {"4->3", &Shorter}};
    for (const auto& r : replacements) {
        const std::string all = std::string("replace all ") + r.Name;
        Register(all, 8, 7, ReplaceAll, Large, r.Replacement);
        Rows().push_back({all, all, scan, true});
        for (const bool redo : {false, true}) {
            const std::string step = all + (redo ? ", redo" : ", undo");
            Register(step, 8, 5, UndoOrRedo, Large, r.Replacement, redo);
            Rows().push_back({step, step, copy, true});
        }
    }
    Register("find and mark all", 8, 7, MarkAll);
    Rows().push_back({"find and mark all", "find and mark all", mark, true});

    // For the record: the undo and redo of a run the history keeps whole, and the loop.
    for (const bool redo : {false, true}) {
        const std::string step = std::string("500 hits 4->5, ") + (redo ? "redo" : "undo");
        Register(step, 8, 5, UndoOrRedo, Sparse, &Longer, redo);
        Rows().push_back({step, step, copy, false});
    }
    const std::string loop = "8 MiB hit by hit 4->5";
    const std::string small = "8 MiB replace all 4->5";
    Register(loop, 1, 1, HitByHit);
    Register(small, 8, 5, ReplaceAll, Small, &Longer);
    Rows().push_back({"8 MiB, 65536 hits: all / loop", small, loop, false});
}

class TTableReporter : public benchmark::ConsoleReporter {
public:
    TTableReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> Times; // name -> median (or single) real milliseconds

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Times[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration && Times.count(name) == 0) {
                Times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintTable(const std::map<std::string, double>& times) {
    const auto time = [&times](const std::string& name) {
        const auto it = times.find(name);
        return it == times.end() ? -1.0 : it->second;
    };
    std::printf("\n%-32s %10s %10s %8s  %-9s %s\n", "case", "ours ms", "ref ms", "ratio", "goal",
                "met");
    for (const TRow& row : Rows()) {
        const double ours = time(row.Ours);
        const double ref = time(row.Reference);
        if (ours < 0 || ref < 0) {
            continue; // left out by a filter, or failed
        }
        std::printf("%-32s %10.3f %10.3f %8.3g  %-9s %s\n", row.Case.c_str(), ours, ref, ours / ref,
                    row.Goal ? "<= 2 ref" : "none",
                    !row.Goal         ? "-"
                    : ours <= 2 * ref ? "yes"
                                      : "NO");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }
    RegisterAll();
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.Times);
    benchmark::Shutdown();
    return 0;
}
