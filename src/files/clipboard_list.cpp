/*
 * Builds the lines of the clipboard list and numbers clipboard formats known only by name.
 * ClipboardListLine writes a format's number, size and optional name, then a suffix from a table
 * of number ranges. ClipboardLineFormatText reads the number back out of such a line, so a chosen
 * line can be checked against the format actually found at its index. TClipboardFormatNumbers
 * gives named formats numbers in first-seen order, and IsClipboardProtocolTarget filters out
 * targets that only describe the transfer.
 */
#include "files/clipboard_list.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

// One inclusive range of format numbers and the suffix shown for it; most ranges hold a single
// number.
struct TSuffix {
    std::uint32_t First;
    std::uint32_t Last;
    const char* Text;
};

constexpr std::array<TSuffix, 24> Suffixes{{
    {1, 1, " (CF_TEXT)"},
    {2, 2, " (CF_BITMAP)"},
    {3, 3, " (CF_METAFILEPICT)"},
    {4, 4, " (CF_SYLK)"},
    {5, 5, " (CF_DIF)"},
    {6, 6, " (CF_TIFF)"},
    {7, 7, " (CF_OEMTEXT)"},
    {8, 8, " (CF_DIB)"},
    {9, 9, " (CF_PALETTE)"},
    {10, 10, " (CF_PENDATA)"},
    {11, 11, " (CF_RIFF)"},
    {12, 12, " (CF_WAVE)"},
    {13, 13, " (CF_UNICODETEXT)"},
    {14, 14, " (CF_ENHMETAFILE)"},
    {15, 15, " (CF_HDROP)"},
    {16, 16, " (CF_LOCALE)"},
    {17, 17, " (CF_MAX)"},
    {128, 128, " (CF_OWNERDISPLAY)"},
    {129, 129, " (CF_DSPTEXT)"},
    {130, 130, " (CF_DSPBITMAP)"},
    {131, 131, " (CF_DSPMETAFILEPICT)"},
    {142, 142, " (CF_DSPENHMETAFILE)"},
    {512, 767, " (CF_PRIVATEFIRST..CF_PRIVATELAST)"},
    {768, 1023, " (CF_GDIOBJFIRST..CF_GDIOBJLAST)"},
}};

} // namespace

// The first range containing format wins; a number in no range, such as 0 or 1024, gets the empty
// suffix.
const char* ClipboardFormatSuffix(std::uint32_t format) {
    for (const TSuffix& s : Suffixes) {
        if (format >= s.First && format <= s.Last) {
            return s.Text;
        }
    }
    return "";
}

std::string ClipboardListLine(std::uint32_t format, std::uint64_t size,
                              const std::optional<std::string>& name) {
    char numbers[64];
    // Format 13 with size 256 gives "        13 $0000000D        256 $00000100"; a size above
    // 0xFFFFFFFF prints more hex digits and widens its column.
    std::snprintf(numbers, sizeof numbers, "%10u $%08X %10llu $%08llX",
                  static_cast<unsigned>(format), static_cast<unsigned>(format),
                  static_cast<unsigned long long>(size), static_cast<unsigned long long>(size));
    std::string line = numbers;
    if (name) {
        line += " \"" + *name + "\"";
    }
    line += ClipboardFormatSuffix(format);
    return line;
}

std::string ClipboardLineFormatText(const std::string& line) {
    // Everything before the first "$" is kept (the whole line when there is none), then the spaces
    // are trimmed, so the example line gives "13"; only blanks before "$" give empty text.
    std::string text = line.substr(0, line.find('$'));
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::uint32_t TClipboardFormatNumbers::Number(const std::string& name) {
    if (const auto known = Numbers.find(name); known != Numbers.end()) {
        return known->second;
    }
    // A new name takes the next number after those already given, so the third new name gets
    // 0xC002. A refused name is not recorded, so asking again refuses again.
    const std::uint32_t number =
        FirstNamedClipboardFormat + static_cast<std::uint32_t>(Names.size());
    if (number > 0xFFFF) {
        return 0;
    }
    Numbers.emplace(name, number);
    Names.push_back(name);
    return number;
}

std::optional<std::string> TClipboardFormatNumbers::Name(std::uint32_t number) const {
    // The subtraction runs only after the lower bound is checked, so it cannot wrap.
    if (number < FirstNamedClipboardFormat || number - FirstNamedClipboardFormat >= Names.size()) {
        return std::nullopt;
    }
    return Names[number - FirstNamedClipboardFormat];
}

bool IsClipboardProtocolTarget(const std::string& name) {
    for (const char* target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE"}) {
        if (name == target) {
            return true;
        }
    }
    return false;
}
