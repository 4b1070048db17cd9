#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The lines of the clipboard list and the numbers of the clipboard's formats.

// The first number given to a format known only by its name.
constexpr std::uint32_t FirstNamedClipboardFormat = 0xC000;

// The suffix of a standard format's description (" (CF_TEXT)" for 1); empty for other numbers.
const char* ClipboardFormatSuffix(std::uint32_t format);

// One line of the list: the number in decimal (10 wide) and as "$" and 8 hexadecimal digits, the
// size likewise (11 wide, so the columns end at 10, 20, 31 and 41), then the description: the
// name in double quotes when there is one, and the standard suffix.
std::string ClipboardListLine(std::uint32_t format, std::uint64_t size,
                              const std::optional<std::string>& name);

// The format number a list line starts with, as its decimal text: everything before the first
// "$", without the spaces around it.
std::string ClipboardLineFormatText(const std::string& line);

// Numbers for formats the window system knows by name only (MIME types), from 0xC000 upward in
// the order they were first seen; a name keeps its number for the whole run. Answers 0 when the
// 16-bit range is used up.
class TClipboardFormatNumbers {
public:
    std::uint32_t Number(const std::string& name);
    // The name a number was given for; nothing for numbers never given.
    std::optional<std::string> Name(std::uint32_t number) const;

private:
    std::map<std::string, std::uint32_t> Numbers;
    std::vector<std::string> Names; // by number - FirstNamedClipboardFormat
};

// Clipboard targets that describe the transfer itself rather than offer data; they are never
// listed.
bool IsClipboardProtocolTarget(const std::string& name);
