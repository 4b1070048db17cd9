#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
