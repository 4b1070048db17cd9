#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A place the clipboard's bytes are copied to.
struct TClipboardRoom {
    std::uint8_t* Bytes;
    std::uint64_t Length;
};

// The system clipboard as the editor reads it: numbered formats with optional names and a block
// of raw bytes each. The Qt side lives in the shell; tests use a scripted double.
class TClipboard {
public:
    virtual ~TClipboard() = default;

    // Whether the clipboard offers any format now; cheap enough for a timer.
    virtual bool HasFormat() = 0;
    // Opens are counted; while the clipboard is open its list of formats stays as it was at the
    // first open. Close balances one open.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual int FormatCount() = 0;
    // The number of the format at index; 0 when index is out of range.
    virtual std::uint32_t FormatAt(int index) = 0;
    // The name the system knows the format by, if any.
    virtual std::optional<std::string> FormatName(std::uint32_t format) = 0;
    // The size of the format's data in bytes; nothing when it cannot be read.
    virtual std::optional<std::uint64_t> DataSize(std::uint32_t format) = 0;
    // Copies the first size bytes of the format's data to target; false, with target untouched,
    // when they cannot be had.
    virtual bool ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) = 0;
    // Copies the format's data from byte `from` on into the rooms in turn, each filled before
    // the next (the rooms of a document being put together); false, with the rooms untouched,
    // when the data ends before they are full. The system clipboards copy each byte once, from
    // where they hold it; this default, for a clipboard that only gives its data whole, reads
    // the whole first.
    virtual bool ReadDataInto(std::uint32_t format, std::uint64_t from,
                              std::span<const TClipboardRoom> rooms) {
        std::uint64_t size = 0;
        for (const TClipboardRoom& room : rooms) {
            size += room.Length;
        }
        std::vector<std::uint8_t> whole(from + size);
        if (!ReadData(format, whole.data(), whole.size())) {
            return false;
        }
        const std::uint8_t* next = whole.data() + from;
        for (const TClipboardRoom& room : rooms) {
            std::memcpy(room.Bytes, next, room.Length);
            next += room.Length;
        }
        return true;
    }
    // Lets go of the data read so far; the next open reads the clipboard afresh.
    virtual void Release() = 0;
};

// Holds the clipboard open for a scope, closing it on every path.
class TClipboardOpen {
public:
    explicit TClipboardOpen(TClipboard& clipboard) : Clip(clipboard) { Clip.Open(); }
    ~TClipboardOpen() { Clip.Close(); }
    TClipboardOpen(const TClipboardOpen&) = delete;
    TClipboardOpen& operator=(const TClipboardOpen&) = delete;

private:
    TClipboard& Clip;
};
