#pragma once

#include <string>

// Whether path names a program the user may start: an existing regular file, reached through any
// symbolic links, that this user may execute. A folder, a missing file, an empty path and a file
// without execute permission are not.
bool IsExecutableFile(const std::string& path);
