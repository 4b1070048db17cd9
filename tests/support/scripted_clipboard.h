#pragma once

#include "platform/clipboard.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A clipboard whose formats a test sets. Like the system's, its list holds still while it is
// open; a test changes it between opens (or from OnOpen, as another program would).
struct TScriptedClipboard : TClipboard {
    struct TFormat {
        std::uint32_t Number = 0;
        std::optional<std::string> Name;
        // Nothing: the data cannot be read.
        std::optional<std::vector<std::uint8_t>> Bytes;
        // Above 0: the size the clipboard claims instead of the bytes' own (which it then
        // cannot deliver).
        std::uint64_t ClaimedSize = 0;
    };
    std::vector<TFormat> Formats;
    // Runs at every first open, with the number of that open (1, 2, ...).
    std::function<void(int)> OnOpen;
    int Opens = 0;
    int Depth = 0;
    int Releases = 0;

    bool HasFormat() override { return !Formats.empty(); }
    void Open() override {
        if (Depth++ == 0) {
            ++Opens;
            if (OnOpen) {
                OnOpen(Opens);
            }
        }
    }
    void Close() override { --Depth; }
    int FormatCount() override { return static_cast<int>(Formats.size()); }
    std::uint32_t FormatAt(int index) override {
        return index >= 0 && index < FormatCount() ? Formats[static_cast<std::size_t>(index)].Number
                                                   : 0;
    }
    std::optional<std::string> FormatName(std::uint32_t format) override {
        const TFormat* f = Find(format);
        return f != nullptr ? f->Name : std::nullopt;
    }
    std::optional<std::uint64_t> DataSize(std::uint32_t format) override {
        const TFormat* f = Find(format);
        if (f == nullptr || !f->Bytes) {
            return std::nullopt;
        }
        return f->ClaimedSize > 0 ? f->ClaimedSize : f->Bytes->size();
    }
    bool ReadData(std::uint32_t format, std::uint8_t* target, std::uint64_t size) override {
        const TFormat* f = Find(format);
        if (f == nullptr || !f->Bytes || f->Bytes->size() < size) {
            return false;
        }
        std::memcpy(target, f->Bytes->data(), size);
        return true;
    }
    void Release() override { ++Releases; }

private:
    const TFormat* Find(std::uint32_t format) const {
        for (const TFormat& f : Formats) {
            if (f.Number == format) {
                return &f;
            }
        }
        return nullptr;
    }
};
