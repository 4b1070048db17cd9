/*
 * Checks IsExecutableFile on a fresh temporary folder holding a shell script the owner may run, a
 * file with no execute bit, a folder, links to each, a dangling link, a missing path and an empty
 * path; only the runnable regular file and a link to it count as executable.
 */
#include "platform/executable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ExecutableFile, OnlyARegularFileTheUserMayExecute) {
    std::string pattern = fs::temp_directory_path() / "vko-executable-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so pattern holds the
    // created folder's name once the call returns.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const auto file = [&](const char* name, fs::perms perms) {
        const fs::path p = folder / name;
        std::ofstream(p) << "#!/bin/sh\n";
        fs::permissions(p, perms);
        return p;
    };
    using P = fs::perms;
    const fs::path program = file("program", P::owner_all);
    const fs::path plain = file("plain", P::owner_read | P::owner_write | P::group_read);
    fs::create_directory(folder / "folder");
    fs::create_symlink(program, folder / "to-program");
    fs::create_symlink(plain, folder / "to-plain");
    // The link points at a name never created, so following it finds nothing.
    fs::create_symlink(folder / "missing", folder / "dangling");
    fs::create_directory_symlink(folder / "folder", folder / "to-folder");

    struct TCase {
        std::string Path;
        bool Executable;
    };
    const TCase cases[] = {
        {program, true},
        {plain, false},
        {folder / "folder", false},
        {folder / "missing", false},
        {"", false},
        {folder / "to-program", true},
        {folder / "to-plain", false},
        {folder / "dangling", false},
        {folder / "to-folder", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsExecutableFile(c.Path), c.Executable) << '"' << c.Path << '"';
    }
    // Removes the folder with its files and links; the links themselves are removed, not followed.
    fs::remove_all(folder);
}

} // namespace
