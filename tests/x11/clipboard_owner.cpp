// A clipboard owner for the tests: takes the CLIPBOARD selection of $DISPLAY and offers the targets
// named on its command line, each with the bytes of a file, until another owner takes the
// selection (then it ends) or it is killed. Once it owns the selection it prints "ready" on a line
// of its own, so that a test knows when the clipboard is its.
//
//   clipboard_owner [options] TARGET=FILE ...
//     --silent           answers no request at all, as a hung program
//     --mute TARGET      lists TARGET but never answers a request for it
//     --refuse TARGET    lists TARGET but refuses to convert it
//     --chunk BYTES      data larger than this goes incrementally (INCR), in pieces of this
//                        size (65536 unless given)
//     --piece-delay MS   waits this long before each piece of an incremental transfer
//     --stall-after N    sends only the first N pieces of an incremental transfer

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// Mute and Refuse targets are still listed in TARGETS. A request for a Mute target matches no
// branch of the main loop, so it goes unanswered. A request for a Refuse target gets a notice with
// property None.
enum class THow { Answer, Mute, Refuse };

// Bytes stays empty for a target named only by --mute or --refuse. Atom is filled in main once
// connected, and requests are matched against it rather than against Name.
struct TOffer {
    std::string Name;
    std::string Bytes;
    THow How = THow::Answer;
    xcb_atom_t Atom = XCB_ATOM_NONE;
};

// One incremental transfer, keyed by requestor window and property. Sent counts bytes already put
// and Pieces counts pieces for --stall-after. Offer points into TOptions::Offers, which is not
// resized after Parse.
struct TIncremental {
    xcb_window_t Requestor = XCB_NONE;
    xcb_atom_t Property = XCB_ATOM_NONE;
    const TOffer* Offer = nullptr;
    std::size_t Sent = 0;
    int Pieces = 0;
};

// StallAfter -1 means no limit. Chunk is lowered in main to what one request can carry.
struct TOptions {
    bool Silent = false;
    std::size_t Chunk = 65536;
    int PieceDelayMs = 0;
    int StallAfter = -1;
    std::vector<TOffer> Offers;
};

// Shared by Atom, Notify, Put and main; main sets it before any of them runs.
xcb_connection_t* C = nullptr;

// Creates the atom if it does not exist yet. Returns None when no reply comes.
xcb_atom_t Atom(const std::string& name) {
    auto* reply = xcb_intern_atom_reply(
        C, xcb_intern_atom(C, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Reads the whole file as raw bytes; false only when it cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// An option that lacks its value falls through to the TARGET=FILE test and then fails as an
// unknown argument. --mute and --refuse are collected first and applied after every file is read,
// so they may come before or after the target they name. A --chunk of 0, or one that is not a
// number, makes the result false.
bool Parse(int argc, char** argv, TOptions& o) {
    std::vector<std::pair<std::string, THow>> special;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--silent") {
            o.Silent = true;
        } else if (arg == "--mute" && hasValue) {
            special.emplace_back(argv[++i], THow::Mute);
        } else if (arg == "--refuse" && hasValue) {
            special.emplace_back(argv[++i], THow::Refuse);
        } else if (arg == "--chunk" && hasValue) {
            o.Chunk = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--piece-delay" && hasValue) {
            o.PieceDelayMs = std::atoi(argv[++i]);
        } else if (arg == "--stall-after" && hasValue) {
            o.StallAfter = std::atoi(argv[++i]);
        } else if (const auto eq = arg.find('='); eq != std::string::npos && eq > 0) {
            TOffer offer;
            offer.Name = arg.substr(0, eq);
            if (!ReadFile(arg.substr(eq + 1), offer.Bytes)) {
                std::fprintf(stderr, "cannot read %s\n", arg.c_str() + eq + 1);
                return false;
            }
            o.Offers.push_back(offer);
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    // Applied in command-line order, so a later --mute or --refuse for the same name wins. A name
    // that matches several offers marks all of them. A name that matches none is appended with no
    // bytes.
    for (const auto& [name, how] : special) {
        bool found = false;
        for (TOffer& offer : o.Offers) {
            if (offer.Name == name) {
                offer.How = how;
                found = true;
            }
        }
        if (!found) {
            o.Offers.push_back({name, {}, how});
        }
    }
    return o.Chunk > 0;
}

void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    // The server copies 32 bytes of an event, more than the notice itself has.
    union {
        xcb_selection_notify_event_t Event;
        char Bytes[32];
    } notice{};
    // Zero-initialising the union makes the bytes beyond the notice zero. An event mask of none
    // sends it to the client that created the requestor window.
    notice.Event.response_type = XCB_SELECTION_NOTIFY;
    notice.Event.time = request.time;
    notice.Event.requestor = request.requestor;
    notice.Event.selection = request.selection;
    notice.Event.target = request.target;
    notice.Event.property = property;
    xcb_send_event(C, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, notice.Bytes);
}

// The byte count becomes an item count for the format. For example, five 32-bit atoms make 20
// bytes, which gives 5 items.
void Put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
         const void* data, std::size_t bytes) {
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, window, property, type, format,
                        static_cast<std::uint32_t>(bytes / (format / 8)), data);
}

} // namespace

// Exits with 2 on bad arguments and 1 when there is no display or the clipboard cannot be taken.
// It exits with 0 once the selection is lost or the connection ends.
int main(int argc, char** argv) {
    TOptions options;
    if (!Parse(argc, argv, options)) {
        return 2;
    }
    C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C) != 0) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // A piece must fit one request.
    const std::size_t largest = static_cast<std::size_t>(xcb_get_maximum_request_length(C)) * 4 - 64;
    // The maximum request length is in 4-byte units; 64 bytes are left for the request header.
    // With 65535 units the limit is 262076, so the default of 65536 stays.
    options.Chunk = std::min(options.Chunk, largest);

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    const xcb_window_t window = xcb_generate_id(C);
    // An input-only window that reports its own property changes, as needed for the time stamp
    // below.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(C, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = Atom("CLIPBOARD");
    const xcb_atom_t targets = Atom("TARGETS");
    const xcb_atom_t timestamp = Atom("TIMESTAMP");
    const xcb_atom_t incr = Atom("INCR");
    for (TOffer& offer : options.Offers) {
        offer.Atom = Atom(offer.Name);
    }

    // The time of taking the selection, from a property change of our own.
    xcb_change_property(C, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(C);
    // Appending zero bytes changes nothing but still produces a PropertyNotify that carries the
    // server time. Other events are discarded until it arrives.
    xcb_timestamp_t acquired = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(C)) {
        // The mask strips the bit that marks events sent with SendEvent.
        const bool stamped = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        if (stamped) {
            acquired = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        }
        std::free(event);
        if (stamped) {
            break;
        }
    }
    // SetSelectionOwner has no reply, so ownership is confirmed by asking for the owner
    // afterwards.
    xcb_set_selection_owner(C, window, clipboard, acquired);
    auto* owner =
        xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, clipboard), nullptr);
    const bool owning = owner != nullptr && owner->owner == window;
    std::free(owner);
    if (!owning) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    // Printed only after ownership is confirmed. Flushed because stdout is fully buffered when it
    // is a pipe.
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<TIncremental> transfers;
    // Puts min(Chunk, remaining) bytes and returns false when stalled or after the empty last
    // piece. For example, 3 MiB + 5 bytes with a chunk of 65536 gives 48 full pieces, then 5
    // bytes, then the empty piece. A stalled transfer keeps Sent short of the size, so it stays in
    // the list and never sends again.
    const auto nextPiece = [&](TIncremental& t) {
        if (options.StallAfter >= 0 && t.Pieces >= options.StallAfter) {
            return false;
        }
        if (options.PieceDelayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.PieceDelayMs));
        }
        const std::string& bytes = t.Offer->Bytes;
        const std::size_t size = std::min(options.Chunk, bytes.size() - t.Sent);
        Put(t.Requestor, t.Property, t.Offer->Atom, 8, bytes.data() + t.Sent, size);
        t.Sent += size;
        ++t.Pieces;
        return size > 0; // the empty piece ends the transfer
    };

    // Ends on SelectionClear (another owner took the clipboard) or when the connection goes.
    while (xcb_generic_event_t* event = xcb_wait_for_event(C)) {
        const std::uint8_t code = event->response_type & 0x7F;
        if (code == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        if (code == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // Only deletions count. Our own Put also reports NewValue changes, and those are
            // ignored.
            if (p->state == XCB_PROPERTY_DELETE) {
                for (auto t = transfers.begin(); t != transfers.end(); ++t) {
                    if (t->Requestor == p->window && t->Property == p->atom) {
                        if (!nextPiece(*t) && t->Sent == t->Offer->Bytes.size()) {
                            // Erasing invalidates t, and the break right after keeps it from being
                            // used again.
                            transfers.erase(t);
                        }
                        break;
                    }
                }
            }
        } else if (code == XCB_SELECTION_REQUEST && !options.Silent) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            // A requestor that names no property gets the data in a property named after the
            // target.
            const xcb_atom_t property =
                request.property != XCB_ATOM_NONE ? request.property : request.target;
            const TOffer* offer = nullptr;
            // If a target is named twice, the last offer with that name answers.
            for (const TOffer& o : options.Offers) {
                if (o.Atom == request.target) {
                    offer = &o;
                }
            }
            if (request.target == targets) {
                // Lists TARGETS, then TIMESTAMP, then every offer in command-line order, muted and
                // refused ones included.
                std::vector<xcb_atom_t> list{targets, timestamp};
                for (const TOffer& o : options.Offers) {
                    list.push_back(o.Atom);
                }
                Put(request.requestor, property, XCB_ATOM_ATOM, 32, list.data(),
                    list.size() * sizeof(xcb_atom_t));
                Notify(request, property);
            } else if (request.target == timestamp) {
                Put(request.requestor, property, XCB_ATOM_INTEGER, 32, &acquired,
                    sizeof acquired);
                Notify(request, property);
            } else if (offer == nullptr || offer->How == THow::Refuse) {
                Notify(request, XCB_ATOM_NONE);
            } else if (offer->How == THow::Answer) {
                // Data of exactly Chunk bytes still goes whole in one property. The INCR property
                // holds the total size as one 32-bit value.
                if (offer->Bytes.size() > options.Chunk) {
                    // The requestor's deleting the property asks for the next piece.
                    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    // Selects PropertyChange on the requestor's window for this client only.
                    xcb_change_window_attributes(C, request.requestor, XCB_CW_EVENT_MASK, &mask);
                    const auto size = static_cast<std::uint32_t>(offer->Bytes.size());
                    Put(request.requestor, property, incr, 32, &size, sizeof size);
                    // A new request on the same window and property replaces any transfer still
                    // running there.
                    std::erase_if(transfers, [&](const TIncremental& t) {
                        return t.Requestor == request.requestor && t.Property == property;
                    });
                    transfers.push_back({request.requestor, property, offer});
                } else {
                    Put(request.requestor, property, offer->Atom, 8, offer->Bytes.data(),
                        offer->Bytes.size());
                }
                Notify(request, property);
            }
        }
        std::free(event);
        // Flushes after each event so answers go out before the next wait.
        xcb_flush(C);
    }
    xcb_disconnect(C);
    return 0;
}
