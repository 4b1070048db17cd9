// Builds a help file from its template: the character table of all 256 byte values takes the
// place of the line @VKO_CHARACTER_TABLE@.
//   vko_help_builder en|de TEMPLATE OUTPUT
// The table is made from the editor's own Windows-1252 table and display rule, so the help
// shows what the grid shows.

#include "core/cp1252.h"
#include "core/display_char.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// main requires this text to appear exactly once in the template, and only these characters are
// replaced, so any text around it on the same line stays.
constexpr std::string_view Placeholder = "@VKO_CHARACTER_TABLE@";

// Entries 0 to 31 give the names of bytes 0x00 to 0x1F by their value, and entry 32 names 0x7F,
// which is why there are 33 entries.
constexpr const char* ControlNames[33] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "DEL",
};

// These are the words for one language: first the six column headings, then the cell and remark
// texts. main picks one set from argv[1], and Row and CharacterTable use it throughout.
struct TTexts {
    const char* Dec;
    const char* Hex;
    const char* Character;
    const char* Unicode;
    const char* AsSpace;
    const char* Remark;
    const char* Yes;
    const char* Control;
    const char* Undefined;
    const char* Space;
    const char* NoBreakSpace;
    const char* SoftHyphen;
};

constexpr TTexts English = {
    "Dec",
    "Hex",
    "Character",
    "Unicode",
    "As space",
    "Remark",
    "yes",
    "control character",
    "undefined",
    "space",
    "no-break space",
    "soft hyphen, drawn as a hyphen",
};

constexpr TTexts German = {
    "Dez",
    "Hex",
    "Zeichen",
    "Unicode",
    "Als Space",
    "Bemerkung",
    "ja",
    "Steuerzeichen",
    "nicht belegt",
    "Leerzeichen",
    "geschütztes Leerzeichen",
    "weiches Trennzeichen, als Bindestrich gezeichnet",
};

// Encodes one code point as one to four UTF-8 bytes, chosen by range. For example, U+20AC falls in
// the three-byte range: 0x20AC>>12 = 2 gives E2, (0x20AC>>6)&0x3F = 2 gives 82, and 0x20AC&0x3F =
// 0x2C gives AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character as HTML text.
std::string HtmlChar(char32_t c) {
    // Only the characters that HTML treats as markup, plus the two blanks, are replaced by
    // entities; every other character is written as raw UTF-8.
    switch (c) {
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return "&quot;";
    case U' ':
    case U'\u00A0':
        // A blank cell would collapse; the remark says which blank it is.
        return "&nbsp;";
    default: {
        std::string s;
        AppendUtf8(s, c);
        return s;
    }
    }
}

// Gives uppercase hex, zero-padded to at least the given number of digits, so Hex(0x0A, 2) is "0A"
// and Hex(0x20AC, 4) is "20AC"; wider values keep all their digits.
std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

std::string Row(std::uint8_t b, const TTexts& t) {
    const std::optional<char32_t> code = DecodeCp1252(b);
    // The glyph column shows what DisplayChar gives with both flags false.
    const char16_t shown = DisplayChar(b, false, false);
    // Marks a byte that DisplayChar turns into a blank once its third argument is true. The space
    // itself is left out because it is blank either way.
    const bool blankWithOption = b != 0x20 && DisplayChar(b, false, true) == u' ';

    std::string glyph;
    std::string remark;
    // The first matching case wins, so a byte without a Windows-1252 code gets the undefined
    // remark, whatever its value.
    if (!code) {
        glyph = HtmlChar(shown);
        remark = t.Undefined;
    } else if (b < 0x20 || b == 0x7F) {
        glyph = HtmlChar(shown);
        // 0x7F reads entry 32, which gives "DEL, control character"; a byte such as 0x09 reads
        // entry 9.
        remark = std::string(ControlNames[b == 0x7F ? 32 : b]) + ", " + t.Control;
    } else if (b == 0x20) {
        glyph = HtmlChar(shown);
        remark = t.Space;
    } else if (b == 0xA0) {
        glyph = HtmlChar(shown);
        remark = t.NoBreakSpace;
    } else if (b == 0xAD) {
        // The grid draws the glyph of the soft hyphen, which a page of help would hide.
        glyph = "-";
        remark = t.SoftHyphen;
    } else {
        glyph = HtmlChar(shown);
    }

    std::string row = "<tr><td align=\"right\">" + std::to_string(b) +
                      "</td><td align=\"center\">" + Hex(b, 2) + "</td><td align=\"center\">" +
                      glyph + "</td><td>" + (code ? "U+" + Hex(*code, 4) : std::string("&nbsp;")) +
                      "</td><td align=\"center\">" + (blankWithOption ? t.Yes : "") + "</td><td>" +
                      remark + "</td></tr>\n";
    return row;
}

std::string CharacterTable(const TTexts& t) {
    std::string table = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
    table += std::string("<tr><th>") + t.Dec + "</th><th>" + t.Hex + "</th><th>" + t.Character +
             "</th><th>" + t.Unicode + "</th><th>" + t.AsSpace + "</th><th>" + t.Remark +
             "</th></tr>\n";
    // The counter is an int because a uint8_t counter would wrap from 255 back to 0, so the loop
    // would never end.
    for (int b = 0; b < 256; ++b) {
        table += Row(static_cast<std::uint8_t>(b), t);
    }
    table += "</table>\n";
    return table;
}

bool ReadWhole(const std::filesystem::path& name, std::string& text) {
    // The file is read in binary mode, so its bytes, including any line endings, come through
    // unchanged.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An end-of-file condition is normal here; only a bad stream counts as a failed read.
    return !in.bad();
}

// Written beside the target and renamed over it, so that an interrupted build never leaves a
// cut help file that a later build would take as up to date.
bool WriteWhole(const std::filesystem::path& name, const std::string& text) {
    const std::filesystem::path temporary = name.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The stream is closed before it is checked, so an error while flushing the last bytes
        // also counts as a failed write.
        out.close();
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, name, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count or an unknown language exits with 2; read, placeholder and write
    // errors exit with 1.
    if (argc != 4 || (std::string_view(argv[1]) != "en" && std::string_view(argv[1]) != "de")) {
        std::fprintf(stderr, "usage: vko_help_builder en|de TEMPLATE OUTPUT\n");
        return 2;
    }
    const TTexts& texts = std::string_view(argv[1]) == "de" ? German : English;
    std::string text;
    if (!ReadWhole(argv[2], text)) {
        std::fprintf(stderr, "vko_help_builder: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::size_t at = text.find(Placeholder);
    // Searching again from at + 1 finds any second occurrence, so a template with two placeholders
    // is rejected instead of only the first being filled.
    if (at == std::string::npos || text.find(Placeholder, at + 1) != std::string::npos) {
        std::fprintf(stderr, "vko_help_builder: %s must hold %s exactly once\n", argv[2],
                     std::string(Placeholder).c_str());
        return 1;
    }
    text.replace(at, Placeholder.size(), CharacterTable(texts));
    if (!WriteWhole(argv[3], text)) {
        std::fprintf(stderr, "vko_help_builder: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
