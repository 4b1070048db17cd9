#pragma once

#include "platform/processes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

// Other programs' windows on an X11 display, through a connection of our own, and programs
// started with QProcess.
//
// Finding looks at the window manager's client list first, then down the window tree: the
// root's children and their children, which is where a client sits with no window manager or in
// a reparenting manager's frame. Override-redirect windows (menus, tooltips) and windows their
// program keeps withdrawn are no clients and never found.
//
// Restore and BringToFront ask a window manager that supports _NET_ACTIVE_WINDOW to activate the
// window, which also de-iconifies it; the manager decides the rest. With none, they do what a
// manager would: map the window and mark it normal, raise it and give it the focus.
class TX11Processes : public TProcesses {
public:
    // The display named by $DISPLAY when first needed.
    TX11Processes();
    // The named display; programs started are shown on it too. An empty name is no display.
    explicit TX11Processes(std::string display);
    ~TX11Processes() override;
    TX11Processes(const TX11Processes&) = delete;
    TX11Processes& operator=(const TX11Processes&) = delete;

    // Of several matching windows, the first the window manager lists; with no list, the
    // uppermost in the stacking order, so raising the one found does not make another the answer
    // next time.
    TWindowId FindWindowByClass(const std::string& className) override;
    bool IsMinimised(TWindowId window) override;
    void Restore(TWindowId window) override;
    void BringToFront(TWindowId window) override;
    bool Start(const std::string& program) override;

private:
    // The connection, opened on first use and again after it broke; null without a display.
    xcb_connection_t* Connection();
    void Disconnect();
    bool ManagerActivates();
    void Activate(TWindowId window);
    // Waits until the server has handled every request sent and drops the errors they caused
    // (a window that went away meanwhile).
    void Settle();

    std::optional<std::string> DisplayName; // none: $DISPLAY
    xcb_connection_t* C = nullptr;
    std::vector<std::uint32_t> Atoms; // interned for the connection
    std::uint32_t Root = 0;
};
