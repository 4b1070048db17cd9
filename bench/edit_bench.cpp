// Inserting (the Insert key) or deleting one byte at the front of a document of 256 MiB and of
// 1 GiB, beside plain memmoves of the same two tails (data and marks) in the same process: the
// cost is linear in what follows the byte.

#include "core/action.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t MiB = 1024 * 1024;

// Just below 256 MiB and 1 GiB, so that one more byte stays inside the same 64 KiB capacity step
// and the cost measured is the tail move alone.
std::int32_t DocumentSize(const benchmark::State& st) {
    return static_cast<std::int32_t>(st.range(0)) * MiB - 4096;
}

TEditorFixture& Editor(std::int32_t size) {
    static std::map<std::int32_t, std::unique_ptr<TEditorFixture>> editors;
    std::unique_ptr<TEditorFixture>& e = editors[size];
    if (!e) {
        e = std::make_unique<TEditorFixture>();
        e->Load(std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0x5A));
    }
    return *e;
}

void BM_InsertByteAtFront(benchmark::State& st) {
    TEditorFixture& f = Editor(DocumentSize(st));
    for (auto _ : st) {
        f.Actions.AddAction(
            std::make_unique<TInsertAction>(akInsert, f.State.NextGroup(), 0, false), true);
        st.PauseTiming();
        f.Actions.Undo();
        st.ResumeTiming();
    }
}

void BM_DeleteByteAtFront(benchmark::State& st) {
    TEditorFixture& f = Editor(DocumentSize(st));
    for (auto _ : st) {
        f.Actions.AddAction(
            std::make_unique<TDeleteAction>(akDelete, f.State.NextGroup(), 0, false), true);
        st.PauseTiming();
        f.Actions.Undo();
        st.ResumeTiming();
    }
}

struct Plain {
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> marks;
};

Plain& Reference(std::int32_t size) {
    static std::map<std::int32_t, Plain> plain;
    Plain& p = plain[size];
    if (p.data.empty()) {
        p.data.assign(static_cast<std::size_t>(size) + 1, 0x5A);
        p.marks.assign(static_cast<std::size_t>(size) + 1, 0);
    }
    return p;
}

void BM_MemmoveTailsUp(benchmark::State& st) {
    const std::int32_t size = DocumentSize(st);
    Plain& p = Reference(size);
    for (auto _ : st) {
        std::memmove(p.data.data() + 1, p.data.data(), static_cast<std::size_t>(size));
        std::memmove(p.marks.data() + 1, p.marks.data(), static_cast<std::size_t>(size));
        benchmark::ClobberMemory();
        st.PauseTiming();
        st.ResumeTiming();
    }
}

void BM_MemmoveTailsDown(benchmark::State& st) {
    const std::int32_t size = DocumentSize(st);
    Plain& p = Reference(size);
    for (auto _ : st) {
        std::memmove(p.data.data(), p.data.data() + 1, static_cast<std::size_t>(size) - 1);
        std::memmove(p.marks.data(), p.marks.data() + 1, static_cast<std::size_t>(size) - 1);
        benchmark::ClobberMemory();
        st.PauseTiming();
        st.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("MiB")->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

} // namespace

BENCHMARK(BM_InsertByteAtFront)->Apply(Sizes);
BENCHMARK(BM_MemmoveTailsUp)->Apply(Sizes);
BENCHMARK(BM_DeleteByteAtFront)->Apply(Sizes);
BENCHMARK(BM_MemmoveTailsDown)->Apply(Sizes);

BENCHMARK_MAIN();
