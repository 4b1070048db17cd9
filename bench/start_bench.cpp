// Opening a file as a user does: the editor starts as a fresh process with the file on its
// command line, and the time runs from the start of the process until its window has painted
// the loaded document once. Beside it, a fresh process that only reads the same file into fresh
// memory. Both report their peak resident memory (VmHWM) beside the file size.
//
// The child processes are this program again, started with --editor or --read: the editor child
// runs the editor exactly as the program's main does (RunEditor on the command-line file), on
// the offscreen platform unless QT_QPA_PLATFORM names another. The files live in a fresh folder
// under the temporary folder (TMPDIR), written once and read once so that the page cache holds
// them; the editor's settings go to a folder of their own there.

#include "app/editor_app.h"
#include "app/editor_parts.h"
#include "bench_support.h"
#include "core/editor_state.h"
#include "view/lumo_box.h"
#include "view/main_form.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// What a child writes to its pipe once it is done: the moment on the system-wide monotonic
// clock, and its peak resident memory.
struct TReport {
    std::int64_t Nanoseconds = 0;
    std::int64_t PeakKiB = 0;
};

std::int64_t Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

std::int64_t PeakKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return -1;
    }
    char line[256];
    std::int64_t kib = -1;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtoll(line + 6, nullptr, 10);
        }
    }
    std::fclose(f);
    return kib;
}

void Report(int fd) {
    const TReport r{Now(), PeakKiB()};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) {
        std::_Exit(3);
    }
    ::close(fd);
}

// --- the children ---

// Reports once the grid has painted after the command-line file was opened: the zero timer runs
// when the paint and the flush of that frame have finished.
class TFrameWatch : public QObject {
public:
    TFrameWatch(TVkoEditorMainForm& form, int fd) : QObject(&form), Form(form), Fd(fd) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && Fd >= 0) {
            const int fd = Fd;
            Fd = -1;
            QTimer::singleShot(0, &Form, [this, fd] {
                Report(fd);
                Form.close();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TVkoEditorMainForm& Form;
    int Fd;
};

int EditorChild(char* program, const char* file, int fd) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication app(argc, argv);
    TEditorRun run;
    run.Arguments = {file};
    run.OnShown = [fd](TEditorParts& editor) {
        TVkoEditorMainForm& form = editor.Window();
        if (form.State().Doc.Size() == 0) {
            std::_Exit(4); // the file did not open: no figure at all
        }
        QWidget* grid = form.View().viewport();
        grid->installEventFilter(new TFrameWatch(form, fd));
        grid->update();
    };
    return RunEditor(run);
}

int ReadChild(const char* file, int fd) {
    const int in = ::open(file, O_RDONLY | O_CLOEXEC);
    const off_t size = in < 0 ? -1 : ::lseek(in, 0, SEEK_END);
    if (size <= 0 || ::lseek(in, 0, SEEK_SET) != 0) {
        return 4;
    }
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[static_cast<std::size_t>(size)]);
    for (off_t done = 0; done < size;) {
        const ssize_t r = ::read(in, buffer.get() + done, static_cast<std::size_t>(size - done));
        if (r <= 0) {
            return 4;
        }
        done += r;
    }
    ::close(in);
    Report(fd);
    return 0;
}

// --- the parent ---

std::filesystem::path Folder;

std::string SourceName(std::int64_t size) {
    return (Folder / ("source-" + std::to_string(size >> 20) + "MiB.bin")).string();
}

void MakeSourceFile(std::int64_t size) {
    std::vector<std::uint8_t> chunk(1 << 20);
    const std::string name = SourceName(size);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::int64_t at = 0; fd >= 0 && at < size; at += std::ssize(chunk)) {
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            chunk[i] = static_cast<std::uint8_t>((at + i) * 131 + ((at + i) >> 12));
        }
        if (::write(fd, chunk.data(), chunk.size()) != std::ssize(chunk)) {
            std::abort();
        }
    }
    if (fd < 0 || ::fsync(fd) != 0) {
        std::abort();
    }
    ::close(fd);
    const int in = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    while (in >= 0 && ::read(in, chunk.data(), chunk.size()) > 0) {
    }
    ::close(in);
}

// Starts this program as the child of the given role and waits for its report and its end.
bool RunChild(const char* role, const std::string& file, TReport& report, std::int64_t& start) {
    int pipe[2];
    // Only the write end goes to the child.
    if (::pipe(pipe) != 0 || ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC) != 0) {
        return false;
    }
    const std::string fd = std::to_string(pipe[1]);
    char self[] = "/proc/self/exe";
    std::string roleArg = role;
    std::string fileArg = file;
    std::string fdArg = fd;
    char* argv[] = {self, roleArg.data(), fileArg.data(), fdArg.data(), nullptr};
    pid_t pid = 0;
    start = Now();
    const int spawned = ::posix_spawn(&pid, self, nullptr, nullptr, argv, environ);
    ::close(pipe[1]);
    bool ok = spawned == 0 && ::read(pipe[0], &report, sizeof report) == sizeof report;
    ::close(pipe[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) != pid) {
        ok = false;
    }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FreshStart(benchmark::State& st, const char* role) {
    const std::int64_t size = st.range(0) << 20;
    const std::string file = SourceName(size);
    double peakKiB = 0;
    for (auto _ : st) {
        TReport report;
        std::int64_t start = 0;
        if (!RunChild(role, file, report, start)) {
            st.SkipWithError("the child failed");
            break;
        }
        st.SetIterationTime(static_cast<double>(report.Nanoseconds - start) * 1e-9);
        peakKiB = std::max(peakKiB, static_cast<double>(report.PeakKiB));
    }
    st.counters["peak_MiB"] = peakKiB / 1024;
    st.counters["file_MiB"] = static_cast<double>(size >> 20);
    st.counters["peak_per_file"] = peakKiB * 1024 / static_cast<double>(size);
}

void BM_EditorOpenToFirstFrame(benchmark::State& st) {
    FreshStart(st, "--editor");
}
void BM_FreshReadReference(benchmark::State& st) {
    FreshStart(st, "--read");
}

void Register(benchmark::internal::Benchmark* b) {
    b->Arg(16)->Arg(1024)->Iterations(1)->Repetitions(6)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_EditorOpenToFirstFrame)->Apply(Register);
BENCHMARK(BM_FreshReadReference)->Apply(Register);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--editor") == 0) {
        return EditorChild(argv[0], argv[2], std::atoi(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--read") == 0) {
        return ReadChild(argv[2], std::atoi(argv[3]));
    }
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }
    char pattern[] = "/vko-start-bench-XXXXXX";
    std::string folder = std::filesystem::temp_directory_path().string() + pattern;
    if (::mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    Folder = folder;
    ::setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
    std::filesystem::create_directory(Folder / "runtime");
    std::filesystem::permissions(Folder / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (Folder / "runtime").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    MakeSourceFile(std::int64_t{16} << 20);
    MakeSourceFile(std::int64_t{1} << 30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder);
    return 0;
}
