#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Watches a named pipe for readers from a thread of its own. A reader that opens it is counted
// and let go at once (the pipe is opened for writing and closed again, so the reader sees its
// end), so that code that wrongly waits in opening the pipe fails its test instead of hanging.
class TPipeWatch {
public:
    explicit TPipeWatch(std::string name) : Name(std::move(name)), Thread([this] { Run(); }) {}
    ~TPipeWatch() { Stop(); }
    TPipeWatch(const TPipeWatch&) = delete;
    TPipeWatch& operator=(const TPipeWatch&) = delete;

    // Ends the watch and answers how many readers came.
    int Stop() {
        Done = true;
        if (Thread.joinable()) {
            Thread.join();
        }
        return Readers;
    }

private:
    void Run() {
        while (!Done) {
            // Succeeds only while someone has the pipe open for reading.
            const int fd = ::open(Name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++Readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string Name;
    std::atomic<bool> Done{false};
    std::atomic<int> Readers{0};
    std::thread Thread; // last: it starts once the rest is there
};
