// The first page of a 1 GiB document printed to a PDF file beside the first page of a 1 KiB
// document, in hexadecimal mode with a few marks hatched on both. Each iteration prints both, in
// turns, each through a fresh printer; the row's time is the 1 GiB page's, and its counters give
// the 1 KiB page's time and the ratio of the two (the goal is at most 1.1: a page must not cost
// more for a larger document), and the ratio of the best times, which a busy machine disturbs
// least. The small document fills 64 of the page's 68 lines, with shorter addresses.

#include "core/byte_document.h"
#include "core/grid_geometry.h"
#include "platform/qt_printer.h"
#include "reports/print_job.h"
#include "support/recording_printer.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A document of size bytes with varied values and a few marks of every colour on its first page.
struct TPrintedDocument {
    TByteDocument Doc;

    explicit TPrintedDocument(std::size_t size) {
        TContents contents = Doc.NewContents();
        std::vector<std::uint8_t> piece(std::min<std::size_t>(size, 1 << 20));
        for (std::size_t i = 0; i < size; i += piece.size()) {
            const std::size_t n = std::min(piece.size(), size - i);
            for (std::size_t k = 0; k < n; ++k) {
                piece[k] = static_cast<std::uint8_t>((i + k) * 7 + 0x20);
            }
            contents.Append(piece.data(), static_cast<std::int64_t>(n));
        }
        Doc.Adopt(std::move(contents), false);
        for (std::size_t i = 0; i < std::min<std::size_t>(size, 1024); i += 37) {
            Doc.SetMark(static_cast<std::int64_t>(i),
                        static_cast<std::uint8_t>(mcRed + i % MarkColorCount));
        }
    }

    TPrintListing Listing() const { return HexListing(Doc, u"/home/user/big.bin"); }
};

// Quietly accepts whatever the job reports.
class TSilentProgress : public TPrintProgress {
public:
    void ShowPageText(const std::string&) override {}
    void ProcessEvents() override {}
    bool StopRequested() const override { return false; }
};

double PrintFirstPage(const TPrintListing& listing, const QString& file) {
    const auto start = std::chrono::steady_clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TQtPrinter qt(printer);
    TSilentProgress progress;
    TPrintJob job(listing, 1, 1);
    benchmark::DoNotOptimize(job.Run(qt, progress));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstPage1GiBBeside1KiB(benchmark::State& st) {
    static const TPrintedDocument large(std::size_t{1} << 30);
    static const TPrintedDocument small(1024);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    double ours = 0;
    double reference = 0;
    double bestOurs = 1e9;
    double bestReference = 1e9;
    bool largeFirst = true;
    for (auto _ : st) {
        double t = 0;
        double r = 0;
        if (largeFirst) {
            t = PrintFirstPage(large.Listing(), file);
            r = PrintFirstPage(small.Listing(), file);
        } else {
            r = PrintFirstPage(small.Listing(), file);
            t = PrintFirstPage(large.Listing(), file);
        }
        largeFirst = !largeFirst;
        ours += t;
        reference += r;
        bestOurs = std::min(bestOurs, t);
        bestReference = std::min(bestReference, r);
        st.SetIterationTime(t);
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    st.counters["1KiB_ms"] = benchmark::Counter(reference * 1e3, perIteration);
    st.counters["1GiB/1KiB"] = ours / reference;
    st.counters["best 1GiB/1KiB"] = bestOurs / bestReference;
}

} // namespace

BENCHMARK(BM_FirstPage1GiBBeside1KiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
