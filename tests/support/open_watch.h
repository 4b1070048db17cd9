#pragma once

// Notices whoever opens or reads a file in a folder. inotify reports every open and read of a
// file there by name (those of the folder itself, a listing, come without one). A FIFO in the
// folder would hold its reader in open() until a writer comes, so a helper thread plays the
// writer: it looks for a reader all the time and lets it through to end of file at once, so
// that a dialog that opens it is seen instead of hanging the test.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <thread>

class TOpenWatch {
public:
    // Watches folder; fifo, when given, is made there under that name.
    explicit TOpenWatch(const std::string& folder, const std::string& fifo = {}) {
        if (!fifo.empty()) {
            FifoPath = folder + "/" + fifo;
            FifoMade = ::mkfifo(FifoPath.c_str(), 0600) == 0;
        }
        Fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Fd >= 0) {
            Watching = ::inotify_add_watch(Fd, folder.c_str(), IN_OPEN | IN_ACCESS) >= 0;
        }
        if (FifoMade) {
            Writer = std::thread([this] { LetReadersThrough(); });
        }
    }
    ~TOpenWatch() {
        Stop = true;
        if (Writer.joinable()) {
            Writer.join();
        }
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    TOpenWatch(const TOpenWatch&) = delete;
    TOpenWatch& operator=(const TOpenWatch&) = delete;

    bool Ok() const { return Watching && (FifoPath.empty() || FifoMade); }

    // The names of the files opened or read since the watch began.
    std::set<std::string> Opened() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(Fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) {
                    Names.insert(e->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return Names;
    }
    // Whether anyone waited to read the FIFO.
    bool FifoReaderSeen() const { return ReaderSeen; }

private:
    void LetReadersThrough() {
        using namespace std::chrono_literals;
        while (!Stop) {
            // Opening to write without waiting succeeds only while someone opens it to read.
            const int w = ::open(FifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (w >= 0) {
                ReaderSeen = true;
                ::close(w);
            }
            std::this_thread::sleep_for(2ms);
        }
    }

    std::string FifoPath;
    bool FifoMade = false;
    int Fd = -1;
    bool Watching = false;
    std::set<std::string> Names;
    std::atomic<bool> Stop{false};
    std::atomic<bool> ReaderSeen{false};
    std::thread Writer;
};
