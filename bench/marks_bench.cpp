// The mark batches and walks on a 64 MiB document, each beside a plain reference over as many
// bytes in one piece in the same process: memchr, memset, memcmp and a plain write or read of
// the file.

#include "marks/mark_commands.h"
#include "marks/marks_codec.h"
#include "marks/marks_file_commands.h"
#include "support/recording_host.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every benchmark and reference works on this many bytes, so that the scratch buffer, the mark
// codes and the document line up byte for byte.
constexpr std::int32_t DocumentSize = 64 * 1024 * 1024;

// Loaded once with 64 MiB of 0x5A bytes. Reset drops the history and the host's recorded calls and
// progress, and puts the cursor back on byte 0, so that each iteration starts from the same state.
struct Editor : TEditorFixture {
    TMarkCommands Marks{State};
    TMarksFileCommands MarksFiles{State};
    Editor() { Load(std::vector<std::uint8_t>(DocumentSize, 0x5A)); }
    void Reset() {
        Actions.Forget();
        Host.Calls.clear();
        Host.Progress.clear();
        Geo.SetCursorToByte(0, false, false);
    }
};

// The editor is allocated on the first call, never freed, and shared by every benchmark, so the 64
// MiB load happens once. Because each benchmark inherits the marks the previous one left, each
// sets the marks it needs before timing.
Editor& Shared() {
    static Editor* e = new Editor;
    return *e;
}

// The references' scratch buffer, created on the first call and shared with PlainFile's copy of
// the marks.
std::vector<std::uint8_t>& Buffer() {
    static std::vector<std::uint8_t> b(DocumentSize, 0);
    return b;
}

// Created on the first call; mkdtemp replaces the XXXXXX in the pattern in place with a unique
// name, and later calls return the same folder.
std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vko-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

void EveryByte(Editor& e, std::uint8_t code) {
    e.Doc.FillMarks(0, DocumentSize, code);
}

// Bytes at multiples of 7 get codes cycling from 1 to 6 and all other bytes get 0. For example,
// i=0 gives 1, i=7 gives 2, and i=42 gives 1 again.
const std::vector<std::uint8_t>& EverySeventhCodes() {
    static const std::vector<std::uint8_t> codes = [] {
        std::vector<std::uint8_t> c(DocumentSize, 0);
        for (std::int32_t i = 0; i < DocumentSize; i += 7) {
            c[i] = static_cast<std::uint8_t>(i % 6 + 1);
        }
        return c;
    }();
    return codes;
}

void EverySeventh(Editor& e) {
    e.Doc.WriteMarks(0, EverySeventhCodes().data(), DocumentSize);
}

// --- Unmark all ---

void BM_UnmarkAllWithoutMarks(benchmark::State& st) {
    // Clearing every mark first means DoUnmarkAll finds nothing to clear. The Reset after each
    // call is left out of the time.
    Editor& e = Shared();
    EveryByte(e, 0);
    for (auto _ : st) {
        e.Marks.DoUnmarkAll();
        st.PauseTiming();
        e.Reset();
        st.ResumeTiming();
    }
}

// No byte is 1 in the zeroed buffer, so memchr scans all 64 MiB without a hit, the same amount of
// work as the unmark-all scan.
void BM_MemchrOverMarks(benchmark::State& st) {
    std::vector<std::uint8_t>& b = Buffer();
    std::memset(b.data(), 0, b.size());
    for (auto _ : st) {
        benchmark::DoNotOptimize(std::memchr(b.data(), 1, b.size()));
    }
}

// Every byte is marked red again outside the timer, so each timed unmark clears all 64 MiB.
void BM_UnmarkAllEveryByteMarked(benchmark::State& st) {
    Editor& e = Shared();
    for (auto _ : st) {
        st.PauseTiming();
        EveryByte(e, mcRed);
        e.Reset();
        st.ResumeTiming();
        e.Marks.DoUnmarkAll();
    }
}

void BM_MemsetOfMarks(benchmark::State& st) {
    std::vector<std::uint8_t>& b = Buffer();
    for (auto _ : st) {
        std::memset(b.data(), 0, b.size());
        // This makes the memset's writes count as observed, so they are not dropped.
        benchmark::ClobberMemory();
    }
}

// --- walks with the hit at the far end ---

template <typename Command> void Walk(benchmark::State& st, bool data, Command command) {
    // The only mark is blue on the last byte, so each walk from byte 0 must cross the whole
    // document to reach it.
    Editor& e = Shared();
    EveryByte(e, 0);
    e.Doc.SetMark(DocumentSize - 1, mcBlue);
    std::vector<std::uint8_t>& bytes = Buffer();
    // With data, every byte is 0x11 except the first and last, which are 0x5A, so the only other
    // byte equal to the first is the last one.
    if (data) {
        std::memset(bytes.data(), 0x11, DocumentSize);
        bytes.front() = 0x5A;
        bytes.back() = 0x5A;
        e.Doc.Overwrite(0, bytes.data(), DocumentSize);
    }
    e.Reset();
    for (auto _ : st) {
        command(e.Marks);
        st.PauseTiming();
        // Each iteration checks where the walk landed, then puts the cursor back on byte 0 outside
        // the timer.
        if (e.Geo.CursorByteIndex() != DocumentSize - 1) {
            st.SkipWithError("the walk did not reach the far end");
        }
        e.Geo.SetCursorToByte(0, false, false);
        st.ResumeTiming();
    }
    // Restores the all-0x5A contents that the other benchmarks expect.
    if (data) {
        std::memset(bytes.data(), 0x5A, DocumentSize);
        e.Doc.Overwrite(0, bytes.data(), DocumentSize);
    }
}

void BM_NextMarkAtTheFarEnd(benchmark::State& st) {
    Walk(st, false, [](TMarkCommands& m) { m.DoGotoNextMark(); });
}
void BM_NextBlueAtTheFarEnd(benchmark::State& st) {
    Walk(st, false, [](TMarkCommands& m) { m.GotoNextMarkOfColor(mcBlue); });
}
void BM_NextIdenticalByteAtTheFarEnd(benchmark::State& st) {
    Walk(st, true, [](TMarkCommands& m) { m.GotoNextIdenticalByteMainMenuItemClick(); });
}

// Starting at byte 1 and searching for the 3 on the last byte gives the same distance as the
// walks, which start from the cursor on byte 0.
void BM_MemchrToTheFarEnd(benchmark::State& st) {
    std::vector<std::uint8_t>& b = Buffer();
    std::memset(b.data(), 0, b.size());
    b.back() = 3;
    for (auto _ : st) {
        benchmark::DoNotOptimize(std::memchr(b.data() + 1, 3, b.size() - 1));
    }
}

// --- marks files, every 7th byte marked ---

std::string MarksFileName() {
    return Folder() + "/bench.mrk";
}

void BM_SaveMarksAs(benchmark::State& st) {
    Editor& e = Shared();
    EverySeventh(e);
    for (auto _ : st) {
        st.PauseTiming();
        // Removing the file outside the timer makes each save create it anew, and the queued name
        // answers the save dialog.
        std::filesystem::remove(MarksFileName());
        e.Reset();
        e.Host.SaveAnswers = {MarksFileName()};
        st.ResumeTiming();
        e.MarksFiles.MarkSaveAsMainMenuItemClick();
    }
    // Records the size of the saved file.
    st.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(MarksFileName()));
}

void BM_OpenMarks(benchmark::State& st) {
    Editor& e = Shared();
    EverySeventh(e);
    // The file is saved once before the loop. Each iteration clears every mark, so the open
    // restores all of them from the file.
    std::filesystem::remove(MarksFileName());
    e.Host.SaveAnswers = {MarksFileName()};
    e.MarksFiles.MarkSaveAsMainMenuItemClick();
    for (auto _ : st) {
        st.PauseTiming();
        EveryByte(e, 0);
        e.Reset();
        e.Host.OpenAnswers = {MarksFileName()};
        st.ResumeTiming();
        e.MarksFiles.MarkOpenMainMenuItemClick();
    }
}

// The references: one memcmp over the marks in one piece, then the file's bytes written (and
// flushed, as every save is) or read back with plain system calls.
struct PlainFile {
    // The members are built in declaration order before the constructor body runs, which then sets
    // every seventh mark and keeps the encoded file bytes in Bytes.
    Editor& E = Shared();
    std::vector<std::uint8_t>& Copy = Buffer();
    const std::vector<std::uint8_t>& Marks = EverySeventhCodes();
    std::string Name = Folder() + "/plain.mrk";
    std::vector<std::uint8_t> Bytes;

    PlainFile() {
        EverySeventh(E);
        const TEncodedMarks file = EncodeMarksFile(E.Doc, nullptr);
        Bytes.assign(file.data(), file.data() + file.size());
        E.Doc.CopyOut(0, DocumentSize, nullptr, Copy.data());
    }
    void Compare() const {
        // Compares the copied marks with the every-seventh codes over all 64 MiB, standing in for
        // a pass over the marks.
        benchmark::DoNotOptimize(std::memcmp(Copy.data(), Marks.data(), DocumentSize));
    }
    void Write(bool flush) const {
        // O_TRUNC makes each write replace the previous contents; fsync runs only when flush is
        // set.
        const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, Bytes.data(), Bytes.size()));
        if (flush) {
            ::fsync(fd);
        }
        ::close(fd);
    }
};

void BM_MemcmpAndPlainWrite(benchmark::State& st) {
    const PlainFile plain;
    for (auto _ : st) {
        plain.Compare();
        // Each iteration flushes, like the save it stands beside.
        plain.Write(true);
    }
}

void BM_MemcmpAndPlainRead(benchmark::State& st) {
    const PlainFile plain;
    // The file is written once without a flush, and each iteration reads all of it back into a
    // buffer of the encoded size.
    plain.Write(false);
    std::vector<std::uint8_t> in(plain.Bytes.size());
    for (auto _ : st) {
        plain.Compare();
        const int fd = ::open(plain.Name.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, in.data(), in.size()));
        ::close(fd);
    }
}

} // namespace

// Each command is registered next to its plain reference, and every row reports in milliseconds.
BENCHMARK(BM_UnmarkAllWithoutMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrOverMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnmarkAllEveryByteMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemsetOfMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextMarkAtTheFarEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextBlueAtTheFarEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextIdenticalByteAtTheFarEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrToTheFarEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMarksAs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcmpAndPlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcmpAndPlainRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
