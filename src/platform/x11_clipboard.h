#pragma once

#include "platform/listed_clipboard.h"
#include "platform/xcb_reply.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QSocketNotifier;

// A listed target of the X11 clipboard.
struct TX11ClipboardFormat {
    std::uint32_t Number = 0;
    std::uint32_t Target = 0; // its atom; none for a type of this program's own offer
    std::string Name;
};

// The CLIPBOARD selection of an X11 display, read the way its owner offers it: every target under
// its own name (STRING, UTF8_STRING, image/png, ...) and exactly the bytes the owner sends,
// incremental transfers included. Qt converts text on the way and hides the targets, so this talks
// to the display itself, on a connection and with an unmapped window of its own.
//
// Formats are the targets the owner lists, numbered from 0xC000 by first sight for the whole run;
// the transfer's own targets are left out. The data read for the list is kept until the clipboard
// changes or the command lets go of it, so that loading what was just listed does not transfer it
// twice.
//
// Nothing here may hang the editor on an owner that never answers. HasFormat reads a flag that the
// display's change notices (XFixes) keep up to date; they are handled as they come in while the
// event loop runs. Listing and reading wait for the owner, but give it up after `patience` without
// an answer, and then ask it nothing more until the clipboard changes or the command ends. An
// incremental transfer waits that long for each piece, not for the whole, so a large one that
// makes progress completes.
class TX11Clipboard : public TListedClipboard<TX11ClipboardFormat> {
public:
    static constexpr std::chrono::milliseconds DefaultPatience{2000};

    // The display named by $DISPLAY.
    TX11Clipboard();
    explicit TX11Clipboard(std::string display,
                           std::chrono::milliseconds patience = DefaultPatience);
    ~TX11Clipboard() override;
    TX11Clipboard(const TX11Clipboard&) = delete;
    TX11Clipboard& operator=(const TX11Clipboard&) = delete;

    // False when the display could not be reached; the clipboard is then empty.
    bool Connected() const;

    // An owner that exists counts as offering something, whether or not it answers.
    bool HasFormat() override;
    std::optional<std::uint64_t> DataSize(std::uint32_t format) override;
    bool ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) override;
    bool ReadDataInto(std::uint32_t format, std::uint64_t from,
                      std::span<const TClipboardRoom> rooms) override;
    void Release() override;

private:
    enum class TAnswer { Bytes, Refused, Unreadable, Silent, Changed };
    enum class TWait { Got, Silent, Changed };
    // The bytes of a target as the replies that brought them, one for a target sent whole, one
    // a piece for one sent incrementally: copied once, into the document. This program's own
    // offer is held by Qt in one block.
    struct TData {
        std::vector<TReply<xcb_get_property_reply_t>> Pieces;
        QByteArray Held;
        std::uint64_t Size = 0;
        // The bytes from `from` on into the rooms, as far as they reach.
        void Copy(std::uint64_t from, std::span<const TClipboardRoom> rooms) const;
    };

    void Connect();
    // Handles every event that has come in, without waiting.
    void HandleEvents();
    void Handle(const xcb_generic_event_t* event);
    std::uint32_t CurrentOwner();
    // Whether the owner is a window of this program's own Qt connection, as after a text was
    // copied from the help. Asking it would wait for this very thread, so Qt's copy is read.
    bool OwnerIsThisProgram() const;
    void ListOwnOffer();
    // Waits for the event `wanted` accepts, handling the others, until the deadline or until the
    // clipboard changes.
    template <typename TWanted>
    TWait WaitFor(TWanted wanted, std::chrono::steady_clock::time_point deadline,
                  TReply<xcb_generic_event_t>& got);
    // A time stamp of the server's for the requests of one listing.
    std::uint32_t ServerTime();
    // What a wait that brought no answer means for a transfer; a silent owner is given up.
    TAnswer Unanswered(TWait wait);
    // Asks the owner for `target` and reads its answer into data.
    TAnswer Transfer(std::uint32_t target, TData& data);
    TAnswer Incremental(TData& data);
    // Our property, read and deleted.
    TReply<xcb_get_property_reply_t> TakeProperty();
    // Adds a piece to data; false when the whole would be too large or memory is short.
    bool Keep(TReply<xcb_get_property_reply_t> piece, TData& data);
    // The names of atoms, asked of the server together.
    void LearnNames(const std::vector<std::uint32_t>& atoms);
    void List() override;
    // The data of a listed format, read on first use; nullptr when it cannot be had.
    const TData* Data(std::uint32_t format);

    std::string DisplayName;
    std::chrono::milliseconds Patience;
    xcb_connection_t* C = nullptr;
    std::uint32_t Window = 0;
    std::uint32_t Clipboard = 0;
    std::uint32_t Targets = 0;
    std::uint32_t Incr = 0;
    std::uint32_t Transferred = 0; // the property of our window the owners write to
    std::uint32_t Stamp = 0;       // the property touched to learn the server's time
    std::uint8_t FixesEvent = 0;   // the code of XFixes' selection event; 0 without XFixes
    std::uint32_t Owner = 0;       // as the last change notice told
    std::uint64_t Changes = 0;     // change notices seen
    std::uint32_t RequestTime = 0;
    bool GaveUp = false; // the owner did not answer: not asked again until it changes
    std::unique_ptr<QSocketNotifier> Notifier;

    std::map<std::uint32_t, std::string> AtomNames; // an atom keeps its name for the server's life
    std::map<std::uint32_t, std::optional<TData>> Cache; // nothing: the data cannot be read
};
