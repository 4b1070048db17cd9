#pragma once

#include "files/clipboard_list.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the clipboards of a window system share: the formats are named there, so each name gets
// a number for the whole run, and the list is taken at the first of nested opens and stays as it
// was until the last close. TFormat is the subclass's record of a listed format; it has a Number.
template <typename TFormat> class TListedClipboard : public TClipboard {
public:
    void Open() override {
        if (Depth++ > 0) {
            return;
        }
        Formats.clear();
        List();
    }
    void Close() override {
        if (Depth > 0) {
            --Depth;
        }
    }
    int FormatCount() override { return static_cast<int>(Formats.size()); }
    std::uint32_t FormatAt(int index) override {
        if (index < 0 || index >= FormatCount()) {
            return 0;
        }
        return Formats[static_cast<std::size_t>(index)].Number;
    }
    std::optional<std::string> FormatName(std::uint32_t format) override {
        return Numbers.Name(format);
    }

protected:
    // Fills Formats with what the clipboard offers now.
    virtual void List() = 0;
    // The listed format of that number; nullptr for one not listed.
    const TFormat* Listed(std::uint32_t format) const {
        const auto found = std::find_if(Formats.begin(), Formats.end(),
                                        [format](const TFormat& f) { return f.Number == format; });
        return found != Formats.end() ? &*found : nullptr;
    }

    TClipboardFormatNumbers Numbers;
    std::vector<TFormat> Formats; // the list as of the first open

private:
    int Depth = 0;
};
