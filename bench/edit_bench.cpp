// One byte inserted or deleted (the Insert and Delete keys) at the front, in the middle and at
// the end of a document of 1 KiB and of 1 GiB, and the Undo and Redo of each: an edit must cost
// the same whatever the size of the document. For the record, the two tail moves (bytes and
// marks) that a document held in one flat block would need for the same edit at the front of
// 1 GiB.

#include "core/action.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t GiB = 1024 * 1024 * 1024;

TEditorFixture& Editor(std::int64_t size) {
    static std::map<std::int64_t, std::unique_ptr<TEditorFixture>> editors;
    std::unique_ptr<TEditorFixture>& e = editors[size];
    if (!e) {
        e = std::make_unique<TEditorFixture>();
        e->Load(std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0x5A));
    }
    return *e;
}

enum TPlace { Front, Middle, End };
enum TStep { Do, Undo, Redo };

std::int32_t Position(std::int64_t size, TPlace place, bool insert) {
    switch (place) {
    case Front:
        return 0;
    case Middle:
        return static_cast<std::int32_t>(size / 2);
    default:
        return static_cast<std::int32_t>(insert ? size : size - 1);
    }
}

// One edit at a place; the step timed is the edit itself, its Undo or its Redo. The document is
// brought back between rounds with the timer paused, so every round starts from the same state.
template <bool Insert> void Edit(benchmark::State& st) {
    const std::int64_t size = st.range(0);
    const auto place = static_cast<TPlace>(st.range(1));
    const auto step = static_cast<TStep>(st.range(2));
    TEditorFixture& f = Editor(size);
    const std::int32_t p = Position(size, place, Insert);
    const auto add = [&] {
        std::unique_ptr<TAction> a;
        if (Insert) {
            a = std::make_unique<TInsertAction>(akInsert, f.State.NextGroup(), p, false);
        } else {
            a = std::make_unique<TDeleteAction>(akDelete, f.State.NextGroup(), p, false);
        }
        f.Actions.AddAction(std::move(a), true);
    };
    for (auto _ : st) {
        switch (step) {
        case Do:
            add();
            st.PauseTiming();
            f.Actions.Undo();
            f.Host.Calls.clear(); // the host's record of calls would grow by every round
            st.ResumeTiming();
            break;
        case Undo:
            st.PauseTiming();
            f.Host.Calls.clear();
            add();
            st.ResumeTiming();
            f.Actions.Undo();
            break;
        case Redo:
            st.PauseTiming();
            f.Host.Calls.clear();
            add();
            f.Actions.Undo();
            st.ResumeTiming();
            f.Actions.Redo();
            st.PauseTiming();
            f.Actions.Undo();
            st.ResumeTiming();
            break;
        }
    }
    if (f.Doc.Size() != size) {
        st.SkipWithError("the document did not come back to its size");
    }
}

void BM_InsertByte(benchmark::State& st) {
    Edit<true>(st);
}
void BM_DeleteByte(benchmark::State& st) {
    Edit<false>(st);
}

void Rows(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "place", "step"});
    for (const std::int64_t size : {KiB, GiB}) {
        for (const int place : {Front, Middle, End}) {
            for (const int step : {Do, Undo, Redo}) {
                b->Args({size, place, step});
            }
        }
    }
    b->Unit(benchmark::kMicrosecond)->MinTime(0.2);
}

// Today's flat layout, for the record: both tails moved up by one byte at the front of 1 GiB.
void BM_FlatMemmoveTailsUp(benchmark::State& st) {
    static std::vector<std::uint8_t> data(static_cast<std::size_t>(GiB) + 1, 0x5A);
    static std::vector<std::uint8_t> marks(static_cast<std::size_t>(GiB) + 1, 0);
    for (auto _ : st) {
        std::memmove(data.data() + 1, data.data(), static_cast<std::size_t>(GiB));
        std::memmove(marks.data() + 1, marks.data(), static_cast<std::size_t>(GiB));
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_InsertByte)->Apply(Rows);
BENCHMARK(BM_DeleteByte)->Apply(Rows);
BENCHMARK(BM_FlatMemmoveTailsUp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
