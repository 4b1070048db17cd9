// CountBytes over a document of 256 MiB of zeros and of random bytes, all unmarked, beside a plain
// counting loop with four tables over the same bytes in one piece. Each iteration runs both, in turns, so a slow spell of the
// machine falls on both; the row's time is ours, and its counters give the reference's time and
// ours divided by it (the goal is at most 1.3).

#include "reports/statistic_report.h"

#include "bench_support.h"
#include "core/byte_document.h"
#include "support/document_bytes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::int64_t Size = 256 * 1024 * 1024;

const std::vector<std::uint8_t>& Zeros() {
    static const std::vector<std::uint8_t> b(Size, 0);
    return b;
}

const std::vector<std::uint8_t>& RandomBytes() {
    static const std::vector<std::uint8_t> b = [] {
        std::vector<std::uint8_t> r(Size);
        TRandom random{12345};
        for (std::int64_t i = 0; i < Size; i += 8) {
            const std::uint64_t v = random.Next();
            std::memcpy(r.data() + i, &v, 8);
        }
        return r;
    }();
    return b;
}

// The bytes as an unmarked document (one at a time).
const TByteDocument& DocumentOf(const std::vector<std::uint8_t>& bytes) {
    static TByteDocument document;
    static const std::vector<std::uint8_t>* holds = nullptr;
    if (holds != &bytes) {
        ReplaceDocument(document, bytes);
        holds = &bytes;
    }
    return document;
}

// The textbook histogram: four tables in turn, summed at the end. Data only: the marks of the
// usual document are all 0, and the goal is that counting them costs next to nothing.
__attribute__((noinline)) std::array<std::int64_t, 256> PlainCount(const std::uint8_t* p,
                                                                   std::int64_t n) {
    std::int64_t t[4][256] = {};
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        ++t[0][p[i]];
        ++t[1][p[i + 1]];
        ++t[2][p[i + 2]];
        ++t[3][p[i + 3]];
    }
    for (; i < n; ++i) {
        ++t[0][p[i]];
    }
    std::array<std::int64_t, 256> sum{};
    for (int v = 0; v < 256; ++v) {
        sum[v] = t[0][v] + t[1][v] + t[2][v] + t[3][v];
    }
    return sum;
}

template <typename F> double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CountBytesBeside(benchmark::State& st, const std::vector<std::uint8_t>& data) {
    const TByteDocument& document = DocumentOf(data);
    double ours = 0;
    double reference = 0;
    bool oursFirst = true;
    for (auto _ : st) {
        double t = 0;
        const auto runOurs = [&] {
            t = Seconds([&] { benchmark::DoNotOptimize(CountBytes(document)); });
        };
        const auto runReference = [&] {
            reference += Seconds([&] { benchmark::DoNotOptimize(PlainCount(data.data(), Size)); });
        };
        if (oursFirst) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        oursFirst = !oursFirst;
        ours += t;
        st.SetIterationTime(t);
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    st.counters["ref_ms"] = benchmark::Counter(reference * 1e3, perIteration);
    st.counters["ours/ref"] = ours / reference;
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * Size);
}

void BM_CountBytesZeros(benchmark::State& st) {
    CountBytesBeside(st, Zeros());
}

void BM_CountBytesRandom(benchmark::State& st) {
    CountBytesBeside(st, RandomBytes());
}

BENCHMARK(BM_CountBytesZeros)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_CountBytesRandom)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
