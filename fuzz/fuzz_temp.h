#pragma once

// A folder of the fuzz run's own for the few files a target writes, in memory where the system
// has a tmpfs (/dev/shm) unless TMPDIR names another place; removed when the run ends normally.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace FuzzTemp {

inline const std::string& Folder() {
    static const std::string folder = [] {
        std::string base;
        if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t == '/') {
            base = t;
        } else if (::access("/dev/shm", W_OK) == 0) {
            base = "/dev/shm";
        } else {
            base = "/tmp";
        }
        std::string pattern = base + "/vko-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return pattern;
    }();
    return folder;
}

inline std::string Path(const std::string& name) {
    return Folder() + "/" + name;
}

inline void Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::abort();
    }
}

inline std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace FuzzTemp
