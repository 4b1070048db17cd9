/*
 * Gives each test a folder of its own and whole-file byte reads and writes. TTempFolder makes a
 * unique folder with mkdtemp when built and deletes it with all it holds when destroyed.
 * WriteBytes and ReadBytes copy bytes in binary mode and report no errors, so a file that cannot
 * be opened reads as an empty string.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TTempFolder {
    std::filesystem::path Path;

    TTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vko-files-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() {
        std::error_code ec;
        // Owner rights on the folder itself go back on first, so a folder a test made unreadable
        // or unwritable can still be emptied; errors go to ec, so the destructor does not throw.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Path, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (Path / name).string(); }

    // Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
