#pragma once

#include <string>

// The window that shows the program's help. The shell shows a window of its own; tests record
// what was asked for.
class THelpViewer {
public:
    virtual ~THelpViewer() = default;
    // Shows the help file at the topic with that context number and brings the window forward.
    // When the file cannot be read the window says so with missingText instead.
    virtual void ShowHelp(const std::string& file, int topic, const std::string& missingText) = 0;
};
