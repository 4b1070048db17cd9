#include "platform/x11_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <poll.h>
#include <utility>

namespace {

using TClock = std::chrono::steady_clock;
using TEvent = TReply<xcb_generic_event_t>;

// Nothing larger can become a document; an owner that sends more is not read to its end.
constexpr std::uint64_t MaxTransfer = std::uint64_t{1} << 31;

// GetProperty counts in 32-bit units: as many as a reply can carry, so one reply holds the whole
// property.
constexpr std::uint32_t WholeProperty = 0x3FFFFFFF;

std::uint8_t Code(const xcb_generic_event_t* event) {
    return event->response_type & 0x7F; // the top bit marks an event another client sent
}

// The atoms of the names, asked for together.
template <std::size_t N>
std::array<xcb_atom_t, N> Intern(xcb_connection_t* c, const std::array<const char*, N>& names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = Take(xcb_intern_atom_reply(c, cookies[i], &error), error);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

int MillisecondsUntil(TClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 60000)) : 0;
}

} // namespace

TX11Clipboard::TX11Clipboard() : TX11Clipboard(std::string()) {}

TX11Clipboard::TX11Clipboard(std::string display, std::chrono::milliseconds patience)
    : DisplayName(std::move(display)), Patience(patience) {
    if (DisplayName.empty()) {
        const char* fromEnvironment = std::getenv("DISPLAY");
        DisplayName = fromEnvironment != nullptr ? fromEnvironment : "";
    }
    Connect();
}

TX11Clipboard::~TX11Clipboard() {
    Notifier.reset();
    if (C != nullptr) {
        xcb_disconnect(C); // the server destroys our window with the connection
    }
}

void TX11Clipboard::Connect() {
    if (DisplayName.empty()) {
        return;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(DisplayName.c_str(), &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && roots.rem > 1; ++i) {
        xcb_screen_next(&roots);
    }
    C = c;
    // Owners write their answers to a property of this window; seeing those properties change
    // is how an incremental transfer proceeds.
    Window = xcb_generate_id(C);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(C, 0, Window, roots.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    const auto atoms = Intern<5>(C, {"CLIPBOARD", "TARGETS", "INCR", "_VANTROKELMISSORY_CLIPBOARD",
                                     "_VANTROKELMISSORY_TIME"});
    Clipboard = atoms[0];
    Targets = atoms[1];
    Incr = atoms[2];
    Transferred = atoms[3];
    Stamp = atoms[4];

    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(C, &xcb_xfixes_id);
    if (fixes != nullptr && fixes->present != 0) {
        xcb_generic_error_t* error = nullptr;
        const auto version = Take(
            xcb_xfixes_query_version_reply(C, xcb_xfixes_query_version(C, 1, 0), &error), error);
        if (version != nullptr) {
            FixesEvent =
                static_cast<std::uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(
                C, Window, Clipboard,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
    }
    // Asked after the notices were selected, so no change falls between the two.
    Owner = CurrentOwner();

    // The notices are handled as they arrive, on the thread of the event loop.
    if (QCoreApplication::instance() != nullptr) {
        Notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(C), QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated, Notifier.get(),
                         [this] { HandleEvents(); });
    }
}

bool TX11Clipboard::Connected() const {
    return C != nullptr && xcb_connection_has_error(C) == 0;
}

std::uint32_t TX11Clipboard::CurrentOwner() {
    // A question for the server, which always answers at once; the owner is not involved.
    xcb_generic_error_t* error = nullptr;
    const auto reply = Take(
        xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Clipboard), &error), error);
    return reply != nullptr ? reply->owner : xcb_window_t{XCB_NONE};
}

void TX11Clipboard::Handle(const xcb_generic_event_t* event) {
    if (FixesEvent == 0 || Code(event) != FixesEvent) {
        return; // late answers to requests given up on, and the like
    }
    const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != Clipboard) {
        return;
    }
    // Another owner, or the same one offering anew: nothing read so far is true any more.
    Owner = notice->owner;
    ++Changes;
    Cache.clear();
    GaveUp = false;
}

void TX11Clipboard::HandleEvents() {
    if (!Connected()) {
        if (Notifier != nullptr) {
            Notifier->setEnabled(false); // a broken connection would report readable for ever
        }
        return;
    }
    // Replies waited for elsewhere may have read events off the socket already; they are here too.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(C)) {
        const TEvent event(raw);
        Handle(event.get());
    }
}

template <typename TWanted>
TX11Clipboard::TWait TX11Clipboard::WaitFor(TWanted wanted, TClock::time_point deadline,
                                            TEvent& got) {
    xcb_flush(C);
    const std::uint64_t changes = Changes;
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(C)) {
            TEvent event(raw);
            if (wanted(event.get())) {
                got = std::move(event);
                return TWait::Got;
            }
            Handle(event.get());
            if (Changes != changes) {
                return TWait::Changed;
            }
        }
        const int left = MillisecondsUntil(deadline);
        if (!Connected() || left == 0) {
            return TWait::Silent;
        }
        pollfd p{xcb_get_file_descriptor(C), POLLIN, 0};
        if (poll(&p, 1, left) < 0 && errno != EINTR) {
            return TWait::Silent;
        }
    }
}

std::uint32_t TX11Clipboard::ServerTime() {
    // Appending nothing to a property changes nothing, but the server reports it with its time.
    xcb_change_property(C, XCB_PROP_MODE_APPEND, Window, Stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    TEvent event;
    const auto stamped = [this](const xcb_generic_event_t* e) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return Code(e) == XCB_PROPERTY_NOTIFY && p->window == Window && p->atom == Stamp;
    };
    if (WaitFor(stamped, TClock::now() + Patience, event) != TWait::Got) {
        return XCB_CURRENT_TIME;
    }
    return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
}

TX11Clipboard::TAnswer TX11Clipboard::Unanswered(TWait wait) {
    if (wait == TWait::Silent) {
        GaveUp = true;
        return TAnswer::Silent;
    }
    return TAnswer::Changed;
}

TX11Clipboard::TAnswer TX11Clipboard::Transfer(std::uint32_t target, TData& data) {
    data = TData();
    if (GaveUp) {
        return TAnswer::Silent;
    }
    // Whatever an earlier owner left there must not pass for the answer.
    xcb_delete_property(C, Window, Transferred);
    xcb_convert_selection(C, Window, Clipboard, target, Transferred, RequestTime);
    TEvent event;
    // An owner answers with the time of the request; an answer to a request given up on carries
    // an older one.
    const auto answer = [this, target](const xcb_generic_event_t* e) {
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        return Code(e) == XCB_SELECTION_NOTIFY && n->requestor == Window &&
               n->selection == Clipboard && n->target == target &&
               (n->time == RequestTime || n->time == XCB_CURRENT_TIME);
    };
    if (const TWait wait = WaitFor(answer, TClock::now() + Patience, event); wait != TWait::Got) {
        return Unanswered(wait);
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE) {
        return TAnswer::Refused;
    }
    // Read and deleted in one; deleting it is what lets an incremental transfer begin.
    TReply<xcb_get_property_reply_t> reply = TakeProperty();
    if (reply == nullptr || reply->type == XCB_NONE) {
        return TAnswer::Refused;
    }
    if (reply->type == Incr) {
        return Incremental(data);
    }
    return Keep(std::move(reply), data) ? TAnswer::Bytes : TAnswer::Unreadable;
}

TReply<xcb_get_property_reply_t> TX11Clipboard::TakeProperty() {
    xcb_generic_error_t* error = nullptr;
    return Take(
        xcb_get_property_reply(C,
                               xcb_get_property(C, 1, Window, Transferred,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, WholeProperty),
                               &error),
        error);
}

bool TX11Clipboard::Keep(TReply<xcb_get_property_reply_t> piece, TData& data) {
    const auto length = static_cast<std::uint64_t>(xcb_get_property_value_length(piece.get()));
    if (data.Size + length > MaxTransfer) {
        return false;
    }
    try {
        data.Pieces.push_back(std::move(piece));
    } catch (const std::bad_alloc&) {
        return false;
    }
    data.Size += length;
    return true;
}

TX11Clipboard::TAnswer TX11Clipboard::Incremental(TData& data) {
    // The owner writes the next piece once the last one was deleted, and an empty one at the end.
    const auto piece = [this](const xcb_generic_event_t* e) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return Code(e) == XCB_PROPERTY_NOTIFY && p->window == Window && p->atom == Transferred &&
               p->state == XCB_PROPERTY_NEW_VALUE;
    };
    for (;;) {
        TEvent event;
        if (const TWait wait = WaitFor(piece, TClock::now() + Patience, event);
            wait != TWait::Got) {
            return Unanswered(wait);
        }
        TReply<xcb_get_property_reply_t> reply = TakeProperty();
        if (reply == nullptr) {
            return TAnswer::Unreadable;
        }
        if (xcb_get_property_value_length(reply.get()) == 0) {
            return TAnswer::Bytes;
        }
        if (!Keep(std::move(reply), data)) {
            return TAnswer::Unreadable;
        }
    }
}

void TX11Clipboard::TData::Copy(std::uint64_t from, std::span<const TClipboardRoom> rooms) const {
    std::size_t room = 0;
    std::uint64_t into = 0; // bytes already in that room
    const auto copy = [&](const std::uint8_t* bytes, std::uint64_t length) {
        const std::uint64_t skipped = std::min(from, length);
        from -= skipped;
        bytes += skipped;
        length -= skipped;
        while (length > 0 && room < rooms.size()) {
            const std::uint64_t n = std::min(length, rooms[room].Length - into);
            std::memcpy(rooms[room].Bytes + into, bytes, n);
            bytes += n;
            length -= n;
            into += n;
            if (into == rooms[room].Length) {
                ++room;
                into = 0;
            }
        }
    };
    copy(reinterpret_cast<const std::uint8_t*>(Held.constData()),
         static_cast<std::uint64_t>(Held.size()));
    for (const auto& piece : Pieces) {
        if (room == rooms.size()) {
            break;
        }
        copy(static_cast<const std::uint8_t*>(xcb_get_property_value(piece.get())),
             static_cast<std::uint64_t>(xcb_get_property_value_length(piece.get())));
    }
}

void TX11Clipboard::LearnNames(const std::vector<std::uint32_t>& atoms) {
    std::vector<std::pair<std::uint32_t, xcb_get_atom_name_cookie_t>> asked;
    for (const std::uint32_t atom : atoms) {
        if (atom != XCB_ATOM_NONE && AtomNames.find(atom) == AtomNames.end()) {
            asked.emplace_back(atom, xcb_get_atom_name(C, atom));
        }
    }
    for (const auto& [atom, cookie] : asked) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = Take(xcb_get_atom_name_reply(C, cookie, &error), error);
        if (reply != nullptr) {
            AtomNames[atom] =
                std::string(xcb_get_atom_name_name(reply.get()),
                            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
        }
    }
}

bool TX11Clipboard::OwnerIsThisProgram() const {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* own = x11 != nullptr ? x11->connection() : nullptr;
    if (own == nullptr || Owner == XCB_NONE) {
        return false;
    }
    // Every window a connection makes carries that connection's id base.
    const xcb_setup_t* setup = xcb_get_setup(own);
    return (Owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

void TX11Clipboard::ListOwnOffer() {
    const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
    if (offer == nullptr) {
        return;
    }
    for (const QString& type : offer->formats()) {
        const std::string name = type.toStdString();
        if (IsClipboardProtocolTarget(name)) {
            continue;
        }
        if (const std::uint32_t number = Numbers.Number(name)) {
            Formats.push_back({number, XCB_ATOM_NONE, name});
        }
    }
    // Qt may name the types of a copied text in another order once their data was asked for; in
    // the order of their numbers the list stays as it was when the user chose from it.
    std::sort(Formats.begin(), Formats.end(),
              [](const TX11ClipboardFormat& a, const TX11ClipboardFormat& b) {
                  return a.Number < b.Number;
              });
}

void TX11Clipboard::List() {
    if (!Connected()) {
        return;
    }
    HandleEvents();
    if (FixesEvent == 0) {
        // Without change notices, what was read before may be stale.
        Owner = CurrentOwner();
        Cache.clear();
    }
    if (OwnerIsThisProgram()) {
        ListOwnOffer();
        return;
    }
    if (Owner == XCB_NONE || GaveUp) {
        return;
    }
    RequestTime = ServerTime();
    TData answer;
    if (Transfer(Targets, answer) != TAnswer::Bytes) {
        HandleEvents();
        return;
    }
    std::vector<std::uint32_t> atoms(answer.Size / 4);
    const TClipboardRoom room{reinterpret_cast<std::uint8_t*>(atoms.data()), atoms.size() * 4};
    answer.Copy(0, std::span(&room, 1));
    LearnNames(atoms);
    for (const std::uint32_t atom : atoms) {
        const auto name = AtomNames.find(atom);
        if (name == AtomNames.end() || IsClipboardProtocolTarget(name->second)) {
            continue;
        }
        const std::uint32_t number = Numbers.Number(name->second);
        if (number != 0 && Listed(number) == nullptr) {
            Formats.push_back({number, atom, name->second});
        }
    }
    HandleEvents();
}

bool TX11Clipboard::HasFormat() {
    if (!Connected()) {
        return false;
    }
    if (FixesEvent == 0) {
        Owner = CurrentOwner();
    }
    return Owner != XCB_NONE;
}

const TX11Clipboard::TData* TX11Clipboard::Data(std::uint32_t format) {
    if (const auto cached = Cache.find(format); cached != Cache.end()) {
        return cached->second ? &*cached->second : nullptr;
    }
    const TX11ClipboardFormat* listed = Listed(format);
    if (listed == nullptr || !Connected()) {
        return nullptr;
    }
    TData data;
    if (listed->Target == XCB_ATOM_NONE) {
        const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
        data.Held =
            offer != nullptr ? offer->data(QString::fromStdString(listed->Name)) : QByteArray();
        data.Size = static_cast<std::uint64_t>(data.Held.size());
        return &*(Cache[format] = std::move(data));
    }
    std::optional<TData>* kept = nullptr;
    switch (Transfer(listed->Target, data)) {
    case TAnswer::Bytes:
        kept = &(Cache[format] = std::move(data));
        break;
    case TAnswer::Refused:
        // A target the owner cannot convert has no data block: it reads as empty.
        kept = &(Cache[format] = TData());
        break;
    case TAnswer::Unreadable:
        Cache[format] = std::nullopt;
        break;
    case TAnswer::Silent:
    case TAnswer::Changed:
        break; // not kept: another owner, or this one later, may answer
    }
    // Notices read off the socket while waiting are handled now; a change drops what was kept.
    const std::uint64_t changes = Changes;
    HandleEvents();
    if (kept == nullptr || Changes != changes) {
        return nullptr;
    }
    return &**kept;
}

std::optional<std::uint64_t> TX11Clipboard::DataSize(std::uint32_t format) {
    const TData* data = Data(format);
    if (data == nullptr) {
        return std::nullopt;
    }
    return data->Size;
}

bool TX11Clipboard::ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) {
    const TClipboardRoom room{target, size};
    return ReadDataInto(format, 0, std::span(&room, 1));
}

bool TX11Clipboard::ReadDataInto(std::uint32_t format, std::uint64_t from,
                                 std::span<const TClipboardRoom> rooms) {
    const TData* data = Data(format);
    std::uint64_t size = 0;
    for (const TClipboardRoom& room : rooms) {
        size += room.Length;
    }
    if (data == nullptr || data->Size < from + size) {
        return false;
    }
    data->Copy(from, rooms);
    return true;
}

void TX11Clipboard::Release() {
    Cache.clear();
    Formats.clear();
    GaveUp = false;
}
