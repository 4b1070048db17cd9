#include "platform/executable_file.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links; access asks with the real user's rights, which are the ones
    // the started program runs with.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}
