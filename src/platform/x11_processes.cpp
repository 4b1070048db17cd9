#include "platform/x11_processes.h"

#include "platform/xcb_reply.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace {

enum TAtom {
    WmState,
    NetClientList,
    NetWmState,
    NetWmStateHidden,
    NetActiveWindow,
    NetSupportingWmCheck,
    NetSupported,
    AtomCount
};
constexpr std::array<const char*, AtomCount> AtomNames{
    "WM_STATE",           "_NET_CLIENT_LIST",         "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
    "_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"};

// The states of the WM_STATE property.
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t IconicState = 3;

// Enough for any list of windows or atoms a root carries.
constexpr std::uint32_t LongList = 1 << 16;

// A window manager nests a client in a frame or two; beyond this, the tree is not a window
// manager's.
constexpr int MaxAncestors = 16;

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom,
                                      xcb_atom_t type, std::uint32_t longs) {
    return xcb_get_property(c, 0, window, atom, type, 0, longs);
}

TReply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    return Take(xcb_get_property_reply(c, cookie, &error), error);
}

// The 32-bit items of a property of that type; none when it is absent or of another type.
std::vector<std::uint32_t> Items(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
    if (reply == nullptr || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return {items, items + reply->value_len};
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_query_tree_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    const auto reply = Take(xcb_query_tree_reply(c, cookie, &error), error);
    if (reply == nullptr) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

char AsciiLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// WM_CLASS holds the instance name and the class name, each ended by a NUL.
bool ClassMatches(const xcb_get_property_reply_t* reply, std::string_view className) {
    if (reply == nullptr || reply->format != 8) {
        return false;
    }
    std::string_view rest(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    for (int part = 0; part < 2 && !rest.empty(); ++part) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        if (EqualIgnoringAsciiCase(rest.substr(0, end), className)) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

TX11Processes::TX11Processes() = default;

TX11Processes::TX11Processes(std::string display) : DisplayName(std::move(display)) {}

TX11Processes::~TX11Processes() {
    Disconnect();
}

xcb_connection_t* TX11Processes::Connection() {
    if (C != nullptr && xcb_connection_has_error(C) != 0) {
        Disconnect();
    }
    if (C != nullptr) {
        return C;
    }
    const char* fromEnvironment = std::getenv("DISPLAY");
    const std::string name =
        DisplayName ? *DisplayName : (fromEnvironment != nullptr ? fromEnvironment : "");
    if (name.empty()) {
        return nullptr;
    }
    int screen = 0;
    xcb_connection_t* c = xcb_connect(name.c_str(), &screen);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && roots.rem > 1; ++i) {
        xcb_screen_next(&roots);
    }
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (int i = 0; i < AtomCount; ++i) {
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(AtomNames[i])),
                                     AtomNames[i]);
    }
    std::vector<std::uint32_t> atoms;
    for (const auto cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = Take(xcb_intern_atom_reply(c, cookie, &error), error);
        atoms.push_back(reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    if (std::find(atoms.begin(), atoms.end(), xcb_atom_t{XCB_ATOM_NONE}) != atoms.end()) {
        xcb_disconnect(c);
        return nullptr;
    }
    C = c;
    Root = roots.data->root;
    Atoms = std::move(atoms);
    return C;
}

void TX11Processes::Disconnect() {
    if (C != nullptr) {
        xcb_disconnect(C);
        C = nullptr;
    }
}

TProcesses::TWindowId TX11Processes::FindWindowByClass(const std::string& className) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || className.empty()) {
        return 0;
    }

    // Every request of a step goes out before the first reply is read, so a desktop of hundreds
    // of windows costs a handful of round trips. Every reply is read, so that none is left
    // queued on the connection.
    const auto firstClient = [&](const std::vector<xcb_window_t>& windows, bool listed) {
        struct TAsked {
            xcb_get_property_cookie_t Class;
            xcb_get_property_cookie_t State;
            xcb_get_window_attributes_cookie_t Attributes;
        };
        std::vector<TAsked> asked;
        for (const xcb_window_t w : windows) {
            asked.push_back({AskProperty(c, w, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 256),
                             AskProperty(c, w, Atoms[WmState], Atoms[WmState], 2),
                             xcb_get_window_attributes(c, w)});
        }
        TWindowId found = 0;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const auto classReply = Property(c, asked[i].Class);
            const auto state = Items(Property(c, asked[i].State).get(), Atoms[WmState]);
            xcb_generic_error_t* error = nullptr;
            const auto attributes =
                Take(xcb_get_window_attributes_reply(c, asked[i].Attributes, &error), error);
            if (found != 0 || attributes == nullptr || attributes->override_redirect != 0 ||
                !ClassMatches(classReply.get(), className)) {
                continue;
            }
            // A window its program keeps unmapped without ever having shown it (withdrawn) is
            // not one to bring up; a window manager lists only the ones it manages.
            const bool shown =
                listed || attributes->map_state == XCB_MAP_STATE_VIEWABLE ||
                (!state.empty() && (state[0] == NormalState || state[0] == IconicState));
            if (shown) {
                found = windows[i];
            }
        }
        return found;
    };

    const auto list =
        Property(c, AskProperty(c, Root, Atoms[NetClientList], XCB_ATOM_WINDOW, LongList));
    if (const TWindowId w = firstClient(Items(list.get(), XCB_ATOM_WINDOW), true)) {
        return w;
    }

    // No list, or one a window manager that has gone left behind: the root's children, and the
    // children of those for clients in frames, the uppermost first.
    std::vector<xcb_window_t> tops = Children(c, xcb_query_tree(c, Root));
    std::reverse(tops.begin(), tops.end());
    std::vector<xcb_query_tree_cookie_t> trees;
    for (const xcb_window_t top : tops) {
        trees.push_back(xcb_query_tree(c, top));
    }
    std::vector<xcb_window_t> order;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        order.push_back(tops[i]);
        std::vector<xcb_window_t> inside = Children(c, trees[i]);
        order.insert(order.end(), inside.rbegin(), inside.rend());
    }
    return firstClient(order, false);
}

bool TX11Processes::IsMinimised(TWindowId window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) {
        return false;
    }
    const auto stateCookie = AskProperty(c, window, Atoms[WmState], Atoms[WmState], 2);
    const auto netCookie = AskProperty(c, window, Atoms[NetWmState], XCB_ATOM_ATOM, 1024);
    const auto state = Items(Property(c, stateCookie).get(), Atoms[WmState]);
    const auto net = Items(Property(c, netCookie).get(), XCB_ATOM_ATOM);
    return (!state.empty() && state[0] == IconicState) ||
           std::find(net.begin(), net.end(), Atoms[NetWmStateHidden]) != net.end();
}

bool TX11Processes::ManagerActivates() {
    xcb_connection_t* c = C;
    const auto checkCookie = AskProperty(c, Root, Atoms[NetSupportingWmCheck], XCB_ATOM_WINDOW, 1);
    const auto supportedCookie = AskProperty(c, Root, Atoms[NetSupported], XCB_ATOM_ATOM, LongList);
    const auto check = Items(Property(c, checkCookie).get(), XCB_ATOM_WINDOW);
    const auto supported = Items(Property(c, supportedCookie).get(), XCB_ATOM_ATOM);
    if (check.size() != 1 ||
        std::find(supported.begin(), supported.end(), Atoms[NetActiveWindow]) == supported.end()) {
        return false;
    }
    // A manager that died leaves its properties on the root, but its check window went with it.
    const auto checkWindow =
        Property(c, AskProperty(c, check[0], Atoms[NetSupportingWmCheck], XCB_ATOM_WINDOW, 1));
    const auto own = Items(checkWindow.get(), XCB_ATOM_WINDOW);
    return own.size() == 1 && own[0] == check[0];
}

void TX11Processes::Activate(TWindowId window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atoms[NetActiveWindow];
    // The source is a direct action of the user's, as from a task bar: managers that keep
    // programs from stealing the focus honour that one.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(C, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void TX11Processes::Restore(TWindowId window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) {
        return;
    }
    if (ManagerActivates()) {
        Activate(window);
    } else {
        // What a manager does on de-iconifying; under one without the message, mapping asks it
        // to do so.
        xcb_map_window(c, window);
        const std::uint32_t state[] = {NormalState, XCB_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atoms[WmState], Atoms[WmState], 32, 2,
                            state);
    }
    Settle();
}

void TX11Processes::BringToFront(TWindowId window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == 0) {
        return;
    }
    if (ManagerActivates()) {
        Activate(window);
        Settle();
        return;
    }
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    // In a frame, raising the window raises it inside the frame only; the frame, the root's
    // child, is what lies among the other programs' windows.
    xcb_window_t top = window;
    for (int i = 0; i < MaxAncestors; ++i) {
        xcb_generic_error_t* error = nullptr;
        const auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, top), &error), error);
        if (tree == nullptr || tree->parent == Root || tree->parent == XCB_NONE) {
            break;
        }
        top = tree->parent;
    }
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    if (top != window) {
        xcb_configure_window(c, top, XCB_CONFIG_WINDOW_STACK_MODE, above);
    }
    xcb_generic_error_t* error = nullptr;
    const auto attributes =
        Take(xcb_get_window_attributes_reply(c, attributesCookie, &error), error);
    // The focus can only go to a window that is visible.
    if (attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    Settle();
}

void TX11Processes::Settle() {
    std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(C)) {
        std::free(event);
    }
}

bool TX11Processes::Start(const std::string& program) {
    if (program.empty()) {
        return false;
    }
    // QProcess executes the program itself, with no shell that would read spaces, semicolons or
    // quotes in the path.
    QProcess process;
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
    process.setArguments({});
    if (DisplayName) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (DisplayName->empty()) {
            environment.remove(QStringLiteral("DISPLAY"));
        } else {
            environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(*DisplayName));
        }
        process.setProcessEnvironment(environment);
    }
    return process.startDetached();
}
