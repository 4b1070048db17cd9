// Compare with on a 256 MiB document, each pass beside a plain reference over the same bytes in
// one piece in the same process: the counting pass beside reading the file and memcmp of what was read, the
// marking pass beside a memset of the marks.
//
// The counting pass alone is timed by answering the question with No; the marking pass is the
// rest of a comparison answered with Yes (the rows "...Yes" minus "...No").

#include "bench_support.h"
#include "files/file_commands.h"
#include "marks/compare_commands.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t DocumentSize = 256 * 1024 * 1024;

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vko-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

struct Editor : TEditorFixture {
    TFileCommands Files{State};
    TCompareCommands Comparer{State, Files};
    std::string Identical = Folder() + "/identical.bin";
    std::string Every100th = Folder() + "/every100th.bin";
    // The document's bytes and a block of marks in one piece, for the references.
    std::vector<std::uint8_t> Flat;
    std::vector<std::uint8_t> FlatMarks = std::vector<std::uint8_t>(DocumentSize, 0);

    Editor() {
        std::vector<std::uint8_t> bytes(DocumentSize);
        TRandom random{7};
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random.Next());
        }
        Load(bytes);
        Flat = bytes;
        Write(Identical, bytes);
        for (std::size_t i = 0; i < bytes.size(); i += 100) {
            bytes[i] ^= 0xFF;
        }
        Write(Every100th, bytes);
    }
    static void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void Run(const std::string& name, int answer) {
        Host.OpenAnswers.push_back(name);
        Host.Answers.push_back(answer);
        Comparer.CompareMenuItemClick();
    }
    void Reset() {
        Doc.ClearAllMarks();
        Actions.Forget();
        Host.Messages.clear();
        Host.Progress.clear();
        Host.Answers.clear();
    }
};

Editor& Shared() {
    static Editor* e = new Editor;
    return *e;
}

void Compare(benchmark::State& st, bool identical, int answer) {
    Editor& e = Shared();
    const std::string& name = identical ? e.Identical : e.Every100th;
    for (auto _ : st) {
        e.Run(name, answer);
        st.PauseTiming();
        e.Reset();
        st.ResumeTiming();
    }
}

void BM_CompareIdenticalFile(benchmark::State& st) {
    Compare(st, true, mrOk);
}
void BM_CompareEvery100thDiffersNo(benchmark::State& st) {
    Compare(st, false, mrNo);
}
void BM_CompareEvery100thDiffersYes(benchmark::State& st) {
    Compare(st, false, mrYes);
}

// The floor of the counting pass: the file read in the same blocks, each compared whole.
void BM_ReadAndMemcmp(benchmark::State& st) {
    Editor& e = Shared();
    std::vector<std::uint8_t> block(128 * 1024);
    for (auto _ : st) {
        const int fd = ::open(e.Identical.c_str(), O_RDONLY);
        std::int64_t at = 0;
        int sum = 0;
        for (ssize_t r; (r = ::read(fd, block.data(), block.size())) > 0; at += r) {
            sum += std::memcmp(block.data(), e.Flat.data() + at, static_cast<std::size_t>(r));
        }
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_MemsetOfMarks(benchmark::State& st) {
    Editor& e = Shared();
    for (auto _ : st) {
        std::memset(e.FlatMarks.data(), 0, DocumentSize);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_CompareIdenticalFile)->Unit(benchmark::kMillisecond)->Repetitions(6);
BENCHMARK(BM_CompareEvery100thDiffersNo)->Unit(benchmark::kMillisecond)->Repetitions(6);
BENCHMARK(BM_CompareEvery100thDiffersYes)->Unit(benchmark::kMillisecond)->Repetitions(6);
BENCHMARK(BM_ReadAndMemcmp)->Unit(benchmark::kMillisecond)->Repetitions(6);
BENCHMARK(BM_MemsetOfMarks)->Unit(benchmark::kMillisecond)->Repetitions(6);

} // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
