// The calculator button's side of the window system: finding another program's window by its
// class, telling and undoing minimised, raising it, and starting the program, on Xvfb servers
// of the tests' own with and without something that acts as a window manager.

#include "platform/x11_processes.h"
#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11;
namespace fs = std::filesystem;

// ICCCM WM_STATE values: 1 for a normal window and 3 for an iconic one. The Minimised cases also
// use 0, withdrawn, written inline.
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t IconicState = 3;

// The test's own client of a server: it makes windows, does to them what a window manager
// would, and reads back what became of them.
class TDesk {
public:
    // Connects to the test's own server. On a failed connection Root stays XCB_NONE and Ok() is
    // false, so the fixtures' SetUp stops the test before any window is made. Root is the root of
    // the first screen in the setup data.
    explicit TDesk(const TXServer& server) : C(xcb_connect(server.Display().c_str(), nullptr)) {
        if (xcb_connection_has_error(C) == 0) {
            Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
        }
    }
    // Runs after a failed connect too, since xcb hands back an error connection object that still
    // has to be released.
    ~TDesk() { xcb_disconnect(C); }
    // Each TDesk owns its connection, and a copy would disconnect it twice.
    TDesk(const TDesk&) = delete;
    TDesk& operator=(const TDesk&) = delete;

    bool Ok() const { return xcb_connection_has_error(C) == 0; }
    xcb_window_t RootWindow() const { return Root; }

    // Interns by name with only_if_exists 0, so the server creates atoms it lacks. A failed reply
    // gives XCB_ATOM_NONE. Each call is a round trip, and nothing is cached.
    xcb_atom_t Atom(const std::string& name) {
        auto* reply = xcb_intern_atom_reply(
            C, xcb_intern_atom(C, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // An unmapped top-level window, with WM_CLASS unless both names are empty.
    xcb_window_t Make(const std::string& instance, const std::string& className,
                      bool overrideRedirect = false) {
        // The window is 200 by 150 at 10,10 on the root. Only override-redirect is set, so a
        // window made with true is one that window managers leave alone.
        const xcb_window_t w = xcb_generate_id(C);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(C, XCB_COPY_FROM_PARENT, w, Root, 10, 10, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        if (!instance.empty() || !className.empty()) {
            // WM_CLASS holds the instance, then the class, each ended by a NUL. "vkocalc" and
            // "Vkocalc" give "vkocalc\0Vkocalc\0", 16 bytes. The char '\0' is appended as a real
            // byte, so the NULs are kept in the string.
            const std::string wmClass = instance + '\0' + className + '\0';
            xcb_change_property(C, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        }
        // The round trip makes the window and its class exist on the server before the code under
        // test, on a connection of its own, looks for them.
        Sync();
        return w;
    }
    xcb_window_t Shown(const std::string& instance, const std::string& className,
                       bool overrideRedirect = false) {
        // With nothing managing the server, mapping makes the window viewable at once.
        const xcb_window_t w = Make(instance, className, overrideRedirect);
        Map(w);
        return w;
    }
    void Map(xcb_window_t w) {
        xcb_map_window(C, w);
        Sync();
    }
    void Destroy(xcb_window_t w) {
        xcb_destroy_window(C, w);
        Sync();
    }
    void Raise(xcb_window_t w) {
        // Restacks w above all its siblings directly, as a manager could. The tests use it to
        // change which of two matching windows is uppermost.
        const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(C, w, XCB_CONFIG_WINDOW_STACK_MODE, above);
        Sync();
    }
    void SetWmState(xcb_window_t w, std::uint32_t state) {
        // WM_STATE is two 32-bit words, the state and an icon window (here none), and its type is
        // the WM_STATE atom itself.
        const std::uint32_t value[] = {state, XCB_NONE};
        const xcb_atom_t atom = Atom("WM_STATE");
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, w, atom, atom, 32, 2, value);
        Sync();
    }
    // Minimises the window as a window manager does: takes it off the screen and marks it.
    void Iconify(xcb_window_t w) {
        // Unmapping comes first, and then the mark. Afterwards the window is both unmapped and
        // iconic, which is the state Restore has to undo.
        xcb_unmap_window(C, w);
        SetWmState(w, IconicState);
    }
    void SetAtoms(xcb_window_t w, const std::string& property,
                  const std::vector<std::string>& names) {
        std::vector<xcb_atom_t> atoms;
        for (const std::string& name : names) {
            atoms.push_back(Atom(name));
        }
        // Replaces the whole property with 32-bit ATOM entries. For example,
        // {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN"} becomes a list of two atoms.
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, w, Atom(property), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        Sync();
    }
    void SetWindow(xcb_window_t w, const std::string& property, xcb_window_t value) {
        // Sets a single window value. This is how both the root and the check window get their
        // _NET_SUPPORTING_WM_CHECK.
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, w, Atom(property), XCB_ATOM_WINDOW, 32, 1,
                            &value);
        Sync();
    }

    std::uint8_t MapState(xcb_window_t w) {
        auto* reply = xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, w), nullptr);
        // 0xFF is no map state, so a failed query, as for a destroyed window, never equals
        // VIEWABLE or UNMAPPED.
        const std::uint8_t state = reply != nullptr ? reply->map_state : 0xFF;
        std::free(reply);
        return state;
    }
    std::optional<std::uint32_t> WmState(xcb_window_t w) {
        const xcb_atom_t atom = Atom("WM_STATE");
        // Reads at most two words and keeps the first, the state. The answer is nullopt when the
        // property is missing, is not 32-bit or is empty.
        auto* reply =
            xcb_get_property_reply(C, xcb_get_property(C, 0, w, atom, atom, 0, 2), nullptr);
        std::optional<std::uint32_t> state;
        if (reply != nullptr && reply->format == 32 && reply->value_len > 0) {
            state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return state;
    }
    std::optional<std::uint32_t> Cardinal(xcb_window_t w, const std::string& property) {
        auto* reply = xcb_get_property_reply(
            C, xcb_get_property(C, 0, w, Atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<std::uint32_t> value;
        // Only a single 32-bit value counts. It is used for _NET_WM_PID.
        if (reply != nullptr && reply->format == 32 && reply->value_len == 1) {
            value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return value;
    }
    // The root's children, lowest first.
    std::vector<xcb_window_t> Stack() { return Tree(Root).second; }
    // The root's child that holds w (w itself when it has no frame).
    xcb_window_t Top(xcb_window_t w) {
        // Climbs parent by parent until the parent is the root. For calc in one frame: calc, then
        // the frame, whose parent is the root, so the frame is returned. A failed query gives
        // XCB_NONE, which ends the loop on the last window reached.
        for (xcb_window_t parent = Tree(w).first; parent != Root && parent != XCB_NONE;
             parent = Tree(w).first) {
            w = parent;
        }
        return w;
    }
    xcb_window_t Focus() {
        // Returns the window holding the input focus, or XCB_NONE if the query fails.
        auto* reply = xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr);
        const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return focus;
    }

    // From now on, what is sent to the root for its window manager is kept.
    void Watch() {
        // Substructure-notify on the root makes this connection receive what other clients send to
        // the root with that mask. Messages sent before Watch are not kept.
        const std::uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(C, Root, XCB_CW_EVENT_MASK, mask);
        Sync();
    }
    // The client messages that reached the root since the last call.
    std::vector<xcb_client_message_event_t> Messages() {
        // The round trip first pulls in events the server has already queued here. The loop then
        // drains them without blocking and frees each one.
        Sync();
        std::vector<xcb_client_message_event_t> messages;
        while (xcb_generic_event_t* event = xcb_poll_for_event(C)) {
            // 0x7F clears the bit that marks an event sent by another client, which every such
            // client message carries.
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                messages.push_back(*reinterpret_cast<xcb_client_message_event_t*>(event));
            }
            std::free(event);
        }
        return messages;
    }

private:
    // The parent and the children, lowest first.
    std::pair<xcb_window_t, std::vector<xcb_window_t>> Tree(xcb_window_t w) {
        // A failed query gives a parent of XCB_NONE and no children. This ends Top's climb and
        // gives Stack an empty list.
        auto* reply = xcb_query_tree_reply(C, xcb_query_tree(C, w), nullptr);
        if (reply == nullptr) {
            return {XCB_NONE, {}};
        }
        const xcb_window_t* children = xcb_query_tree_children(reply);
        std::pair<xcb_window_t, std::vector<xcb_window_t>> tree{
            reply->parent, {children, children + xcb_query_tree_children_length(reply)}};
        std::free(reply);
        return tree;
    }
    // The reply to GetInputFocus can only come after the server has handled every earlier request
    // on this connection, so the call works as a barrier. The reply itself is freed unread.
    void Sync() { std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr)); }

    // Owned, and released in the destructor.
    xcb_connection_t* C;
    xcb_window_t Root = XCB_NONE;
};

// A server of the test's own and the test's client of it.
class TOnServer {
protected:
    TXServer Server;
    // Declared after Server so that it is built once the server exists, since it connects to
    // Server's display.
    TDesk Desk{Server};

    bool Ready() const { return Server.Ok() && Desk.Ok(); }
};

class ProcessesOnServer : public TOnServer, public ::testing::Test {
protected:
    // Fails the test, and shows the server's error, when either the server or the test's
    // connection is not up.
    void SetUp() override { ASSERT_TRUE(Ready()) << Server.Error(); }
};

template <typename TCase>
class ProcessesOnServerWith : public TOnServer, public ::testing::TestWithParam<TCase> {
protected:
    // Does the same check as ProcessesOnServer for the parameterised suites.
    void SetUp() override { ASSERT_TRUE(Ready()) << Server.Error(); }
};

// --- Finding ---

TEST_F(ProcessesOnServer, FindsAClientByEitherClassPartIgnoringCase) {
    TWindowManagerStandIn manager(Server);
    ASSERT_TRUE(manager.Ok());
    std::map<std::string, xcb_window_t> windows;
    windows["calc"] = Desk.Shown("vkocalc", "Vkocalc");
    windows["numbers"] = Desk.Shown("numbersinst", "Numbers");
    // Shown but override-redirect: it must not be found.
    Desk.Shown("popup", "Popup", true);
    // Never mapped and without WM_STATE: it must not be found.
    Desk.Make("withdrawn", "Withdrawn");
    windows["sleeper"] = Desk.Make("sleeper", "Sleeper");
    // Never mapped but marked iconic, so it counts as a minimised client and is found.
    Desk.SetWmState(windows["sleeper"], IconicState);
    windows["framed"] = Desk.Shown("framed", "Framed");
    manager.Frame(windows["framed"], 1);
    windows["deep"] = Desk.Shown("deep", "Deep");
    manager.Frame(windows["deep"], 2);
    manager.List(windows["deep"]);
    const xcb_window_t deeper = Desk.Shown("deeper", "Deeper");
    manager.Frame(deeper, 2);
    // A listed window that is gone, as a list can hold for a moment.
    const xcb_window_t gone = Desk.Shown("gone", "Gone");
    manager.List(gone);
    // Destroyed after being listed, so it must not be reported.
    Desk.Destroy(gone);

    struct TCase {
        const char* Name;
        std::string Class;
        const char* Found; // a key of windows; null for none
    };
    // The cases show the rule: either part of WM_CLASS must match in full, in any case. Prefixes,
    // longer names, both parts joined by their NUL and the empty name find nothing, and so does a
    // framed window that is not listed.
    const TCase cases[] = {
        {"instance as set", "vkocalc", "calc"},
        {"in capitals", "VKOCALC", "calc"},
        {"in mixed case", "vKoCaLc", "calc"},
        {"the instance part", "NUMBERSINST", "numbers"},
        {"the class part", "numbers", "numbers"},
        {"a prefix", "vkocal", nullptr},
        {"a longer name", "vkocalcs", nullptr},
        {"both parts as one", std::string("numbersinst\0Numbers", 19), nullptr},
        {"another name", "calculator", nullptr},
        {"an empty name", "", nullptr},
        {"an override-redirect popup", "popup", nullptr},
        {"a window never shown", "withdrawn", nullptr},
        {"a minimised window, unmapped", "Sleeper", "sleeper"},
        {"a client in a frame", "framed", "framed"},
        {"a listed client deep in frames", "deep", "deep"},
        {"an unlisted window deeper than a frame", "deeper", nullptr},
        {"a listed window that is gone", "gone", nullptr},
    };
    TX11Processes processes(Server.Display());
    for (const TCase& c : cases) {
        // 0 is the answer for no window.
        const xcb_window_t expected = c.Found != nullptr ? windows.at(c.Found) : 0;
        EXPECT_EQ(processes.FindWindowByClass(c.Class), expected) << c.Name;
    }
}

TEST_F(ProcessesOnServer, OfSeveralMatchesTheUppermostStaysTheAnswerWhenRaised) {
    // upper is mapped later, so it stacks above lower. The test checks that the uppermost match is
    // the answer, that BringToFront keeps it so, and that the answer follows when Desk raises
    // lower.
    const xcb_window_t lower = Desk.Shown("twin", "Twin");
    const xcb_window_t upper = Desk.Shown("twin", "Twin");
    Desk.Shown("other", "Other");
    TX11Processes processes(Server.Display());
    EXPECT_EQ(processes.FindWindowByClass("twin"), upper);
    processes.BringToFront(upper);
    EXPECT_EQ(processes.FindWindowByClass("twin"), upper);
    Desk.Raise(lower);
    EXPECT_EQ(processes.FindWindowByClass("twin"), lower);
}

// --- Minimised ---

struct TMinimisedCase {
    const char* Name;
    bool Mapped;
    std::optional<std::uint32_t> WmState;
    std::vector<std::string> NetStates;
    bool Minimised;
};
// Lets gtest print the case's name in failures instead of its bytes.
void PrintTo(const TMinimisedCase& c, std::ostream* out) {
    *out << c.Name;
}

using Minimised = ProcessesOnServerWith<TMinimisedCase>;

TEST_P(Minimised, FromEitherState) {
    const TMinimisedCase& c = GetParam();
    // Builds the window from the case: mapped or not, an optional WM_STATE and an optional
    // _NET_WM_STATE list. The cases expect that IconicState, or _NET_WM_STATE_HIDDEN anywhere in
    // the list, makes a window minimised, even one marked NormalState.
    const xcb_window_t w = Desk.Make("vkocalc", "Vkocalc");
    if (c.Mapped) {
        Desk.Map(w);
    }
    if (c.WmState) {
        Desk.SetWmState(w, *c.WmState);
    }
    if (!c.NetStates.empty()) {
        Desk.SetAtoms(w, "_NET_WM_STATE", c.NetStates);
    }
    TX11Processes processes(Server.Display());
    EXPECT_EQ(processes.IsMinimised(w), c.Minimised);
}

// The lambda turns each case's Name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Processes, Minimised,
    ::testing::Values(TMinimisedCase{"ShownWithoutStates", true, std::nullopt, {}, false},
                      TMinimisedCase{"Normal", true, NormalState, {}, false},
                      TMinimisedCase{"Iconic", false, IconicState, {}, true},
                      TMinimisedCase{"Withdrawn", false, 0, {}, false},
                      TMinimisedCase{"HiddenAmongOthers",
                                     true,
                                     std::nullopt,
                                     {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_HIDDEN"},
                                     true},
                      TMinimisedCase{"OtherStatesOnly",
                                     true,
                                     NormalState,
                                     {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MAXIMIZED_VERT"},
                                     false},
                      TMinimisedCase{
                          "NormalButHidden", true, NormalState, {"_NET_WM_STATE_HIDDEN"}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProcessesOnServer, NoWindowAndAGoneWindowAreNotMinimised) {
    // It is marked iconic before it is destroyed, so only its being gone can make the answer
    // false.
    const xcb_window_t gone = Desk.Make("vkocalc", "Vkocalc");
    Desk.SetWmState(gone, IconicState);
    Desk.Destroy(gone);
    TX11Processes processes(Server.Display());
    EXPECT_FALSE(processes.IsMinimised(0));
    EXPECT_FALSE(processes.IsMinimised(gone));
}

// --- Restoring and raising ---

// With no window manager, doing its part: mapping, marking normal, restacking, focusing.
class WithoutManager : public ProcessesOnServerWith<bool> {};

TEST_P(WithoutManager, RestoreShowsTheWindowAndBringToFrontPutsItOnTop) {
    // When framed, Top(calc) differs from calc. After BringToFront that top-level window must be
    // last in the root's stack, while the focus must go to calc itself.
    const bool framed = GetParam();
    TWindowManagerStandIn frames(Server);
    const xcb_window_t calc = Desk.Shown("vkocalc", "Vkocalc");
    if (framed) {
        frames.Frame(calc, 1);
    }
    const xcb_window_t other = Desk.Shown("other", "Other");
    // other is mapped last and starts on top, so bringing calc to the front has something to pass.
    ASSERT_EQ(Desk.Stack().back(), other);
    ASSERT_EQ(Desk.Top(calc) != calc, framed);
    Desk.Iconify(calc);

    TX11Processes processes(Server.Display());
    ASSERT_EQ(processes.FindWindowByClass("Vkocalc"), calc);
    EXPECT_TRUE(processes.IsMinimised(calc));
    // With no manager to ask, Restore has to map the window and set NormalState itself.
    processes.Restore(calc);
    EXPECT_EQ(Desk.MapState(calc), XCB_MAP_STATE_VIEWABLE);
    EXPECT_EQ(Desk.WmState(calc), NormalState);
    EXPECT_FALSE(processes.IsMinimised(calc));

    processes.BringToFront(calc);
    EXPECT_EQ(Desk.Stack().back(), Desk.Top(calc));
    EXPECT_EQ(Desk.Focus(), calc);
}

INSTANTIATE_TEST_SUITE_P(Processes, WithoutManager, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "InAFrame" : "OnTheRoot");
});

// A window manager as far as the root's properties tell: the check window naming itself, and
// the list of what it supports.
enum class TManager { Activates, WithoutActivation, Gone };

struct TManagerCase {
    // AskedToActivate says whether one _NET_ACTIVE_WINDOW message is expected after each of
    // Restore and BringToFront, or none.
    const char* Name;
    TManager Manager;
    bool AskedToActivate;
};
void PrintTo(const TManagerCase& c, std::ostream* out) {
    *out << c.Name;
}

using WithManager = ProcessesOnServerWith<TManagerCase>;

TEST_P(WithManager, ActivationIsLeftToAManagerThatSupportsIt) {
    const TManagerCase& c = GetParam();
    // A window without WM_CLASS serves as the check window. Both it and the root point at it, and
    // for Gone it is destroyed while the root's properties stay.
    const xcb_window_t check = Desk.Make("", "");
    Desk.SetWindow(check, "_NET_SUPPORTING_WM_CHECK", check);
    Desk.SetWindow(Desk.RootWindow(), "_NET_SUPPORTING_WM_CHECK", check);
    std::vector<std::string> supported{"_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"};
    if (c.Manager != TManager::WithoutActivation) {
        supported.push_back("_NET_ACTIVE_WINDOW");
    }
    Desk.SetAtoms(Desk.RootWindow(), "_NET_SUPPORTED", supported);
    if (c.Manager == TManager::Gone) {
        Desk.Destroy(check);
    }
    const xcb_window_t calc = Desk.Shown("vkocalc", "Vkocalc");
    const xcb_window_t other = Desk.Shown("other", "Other");
    Desk.Iconify(calc);
    // Watching starts only after the setup, so only the messages caused by Restore and
    // BringToFront are counted.
    Desk.Watch();

    // Each call drains the queue, so the second call sees only what BringToFront sent.
    const auto askedToActivate = [&] {
        const auto messages = Desk.Messages();
        if (!c.AskedToActivate) {
            EXPECT_TRUE(messages.empty());
            return;
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, Desk.Atom("_NET_ACTIVE_WINDOW"));
        EXPECT_EQ(messages[0].window, calc);
        EXPECT_EQ(messages[0].format, 32);
        EXPECT_EQ(messages[0].data.data32[0], 2u); // on the user's behalf
    };

    TX11Processes processes(Server.Display());
    processes.Restore(calc);
    askedToActivate();
    // The manager maps and marks the window itself; nobody else may.
    EXPECT_EQ(Desk.MapState(calc),
              c.AskedToActivate ? XCB_MAP_STATE_UNMAPPED : XCB_MAP_STATE_VIEWABLE);
    EXPECT_EQ(Desk.WmState(calc), c.AskedToActivate ? IconicState : NormalState);

    processes.BringToFront(calc);
    askedToActivate();
    // A manager that was asked does the raising itself, and nothing here does it, so other stays
    // on top.
    EXPECT_EQ(Desk.Stack().back(), c.AskedToActivate ? other : calc);
}

INSTANTIATE_TEST_SUITE_P(
    Processes, WithManager,
    ::testing::Values(TManagerCase{"Activating", TManager::Activates, true},
                      TManagerCase{"WithoutActivation", TManager::WithoutActivation, false},
                      TManagerCase{"GoneLeavingItsProperties", TManager::Gone, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Starting ---

// Ends the fake calculators a test started; they are not its children. They end with their
// server anyway.
class TStarted {
public:
    explicit TStarted(TDesk& desk) : Desk(desk) {}
    // Only the processes whose windows were found and carried a pid are killed.
    ~TStarted() {
        for (const pid_t pid : Pids) {
            kill(pid, SIGKILL);
        }
    }
    void Keep(xcb_window_t w) {
        // A window without _NET_WM_PID, or 0 from a failed search, adds nothing.
        if (const auto pid = Desk.Cardinal(w, "_NET_WM_PID")) {
            Pids.push_back(static_cast<pid_t>(*pid));
        }
    }

private:
    TDesk& Desk;
    std::vector<pid_t> Pids;
};

TProcesses::TWindowId WaitToFind(TX11Processes& processes, const std::string& className) {
    // Polls every 15 ms for up to 5 s, always trying at least once. Returns 0 if nothing with that
    // class appears in time.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        if (const auto w = processes.FindWindowByClass(className)) {
            return w;
        }
        std::this_thread::sleep_for(15ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

// Runs the test in a folder of its own, where a shell would have made its files.
class TInFolder {
public:
    // Before is read before the directory changes, and the destructor goes back to it. The working
    // directory is process-wide, so the whole test runs in the folder.
    TInFolder() : Before(fs::current_path()) { fs::current_path(Folder.path().toStdString()); }
    ~TInFolder() { fs::current_path(Before); }
    fs::path Path() const { return Folder.path().toStdString(); }

private:
    QTemporaryDir Folder;
    fs::path Before;
};

TEST_F(ProcessesOnServer, StartRunsTheProgramByItsPathAsItStands) {
    // Relative effects, such as a "made" file from a split command line, would land in this
    // folder.
    TInFolder folder;
    TStarted started(Desk);
    TX11Processes processes(Server.Display());
    struct TCase {
        std::string Name;  // of a link to the fake calculator
        std::string Class; // the class its window then has, in other letters
    };
    // The second name holds a space and a semicolon. Run as one path it only starts the program,
    // while a shell would also create "made".
    const TCase cases[] = {
        {"vkocalc", "Vkocalc"},
        {"vko calc;touch made", "VKO CALC;TOUCH MADE"},
    };
    for (const TCase& c : cases) {
        const fs::path link = folder.Path() / c.Name;
        fs::create_symlink(VKO_FAKE_CALCULATOR, link);
        // Nothing matches beforehand, so the window found afterwards is the one just started.
        ASSERT_EQ(processes.FindWindowByClass(c.Class), 0u) << c.Name;
        EXPECT_TRUE(processes.Start(link.string())) << c.Name;
        const auto w = WaitToFind(processes, c.Class);
        EXPECT_NE(w, 0u) << c.Name;
        started.Keep(w);
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "made"));
}

TEST(Processes, StartAnswersFalseForWhatItCannotRunAndNeverUsesAShell) {
    TInFolder folder;
    const fs::path plain = folder.Path() / "plain";
    // The script would create "made" if run, but it gets only read and write permission.
    std::ofstream(plain) << "#!/bin/sh\ntouch made\n";
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    struct TCase {
        const char* Name;
        std::string Program;
    };
    const TCase cases[] = {
        {"a missing file", (folder.Path() / "vkocalc").string()},
        {"a folder", folder.Path().string()},
        {"a file without execute permission", plain.string()},
        {"a program followed by shell words", std::string(VKO_FAKE_CALCULATOR) + "; touch made"},
        {"an empty path", ""},
    };
    // These cases need no server, so the display name is empty.
    TX11Processes processes("");
    for (const TCase& c : cases) {
        EXPECT_FALSE(processes.Start(c.Program)) << c.Name;
    }
    std::this_thread::sleep_for(100ms); // time for a shell, had there been one
    EXPECT_FALSE(fs::exists(folder.Path() / "made"));
}

// --- No display ---

// Sets an environment variable, or takes it out, for a while.
class TEnvironment {
public:
    TEnvironment(const char* name, const char* value) : Name(name) {
        // Keeps the old value, if there was one, so that the destructor can put it back or unset
        // the variable. Name is kept as a pointer, so the caller's string has to outlive this
        // object.
        if (const char* old = std::getenv(name)) {
            Old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~TEnvironment() {
        if (Old) {
            setenv(Name, Old->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }

private:
    const char* Name;
    std::optional<std::string> Old;
};

TEST(Processes, WithoutADisplayNothingIsFoundAndNothingBreaks) {
    const TEnvironment noDisplay("DISPLAY", nullptr);
    // Three ways to lack a server: DISPLAY taken out, an empty name, and a display name at which
    // the test expects no server. Each must answer 0 or false, accept Restore and BringToFront on
    // a window id of 1, and still answer 0 after them.
    TX11Processes fromEnvironment;
    TX11Processes empty("");
    TX11Processes noServer(":65431");
    for (TX11Processes* processes : {&fromEnvironment, &empty, &noServer}) {
        EXPECT_EQ(processes->FindWindowByClass("vkocalc"), 0u);
        EXPECT_FALSE(processes->IsMinimised(1));
        processes->Restore(1);
        processes->BringToFront(1);
        EXPECT_EQ(processes->FindWindowByClass("vkocalc"), 0u);
    }
}

} // namespace
