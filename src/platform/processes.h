#pragma once

#include <cstdint>
#include <string>

// Other programs' windows and starting programs, as the calculator command needs them. The
// window system side lives in the shell; tests use a scripted double.
class TProcesses {
public:
    using TWindowId = std::uint32_t; // 0 is no window

    virtual ~TProcesses() = default;
    // A top-level window whose class (either part of its class hint) equals className without
    // regard to case; 0 when there is none.
    virtual TWindowId FindWindowByClass(const std::string& className) = 0;
    // Whether that window is minimised (iconic or hidden).
    virtual bool IsMinimised(TWindowId window) = 0;
    // Shows a minimised window again.
    virtual void Restore(TWindowId window) = 0;
    // Raises the window above the others and gives it the focus.
    virtual void BringToFront(TWindowId window) = 0;
    // Starts program as a new process of its own, with no arguments and never through a shell;
    // answers whether it started.
    virtual bool Start(const std::string& program) = 0;
};
