#pragma once

// The suite's clipboard owner (clipboard_owner.cpp) on a server: it takes the clipboard when made
// and offers the given targets with their bytes until the object goes, or another owner takes
// the clipboard.

#include "x11/x_session.h"

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace x11 {

struct TOfferedTarget {
    std::string Target;
    std::string Bytes;
};

class TClipboardOwner {
public:
    // options as the owner takes them: {"--silent"}, {"--chunk", "4096"}, ...
    TClipboardOwner(const TXServer& server, const std::vector<TOfferedTarget>& targets,
                    const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv{VKO_CLIPBOARD_OWNER};
        argv.insert(argv.end(), options.begin(), options.end());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::string file = Files.filePath(QString::number(i)).toStdString();
            std::ofstream(file, std::ios::binary) << targets[i].Bytes;
            argv.push_back(targets[i].Target + "=" + file);
        }
        Process = std::make_unique<TBackgroundProgram>(server, argv);
    }

    // Waits until it owns the clipboard; false when it could not take it.
    bool Ready() { return Process->WaitForLine("ready"); }
    TBackgroundProgram& Program() { return *Process; }

private:
    QTemporaryDir Files;
    std::unique_ptr<TBackgroundProgram> Process;
};

} // namespace x11
