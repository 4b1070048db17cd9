// The clipboard list: its fixed columns, the standard formats' suffixes, the chosen line's number
// and the numbers given to formats known by name only.

#include "files/clipboard_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected lines fix every column. The format is right-aligned in 10 characters, then " $" and
// 8 hex digits. The size is right-aligned in columns 21 to 30, then " $" and 8 hex digits, ending
// at 41. After that come an optional quoted name and the suffix, each led by a space. An empty
// name still prints as "", a missing one prints nothing, and 2147418112 fills its 10-character
// column exactly.
TEST(ClipboardList, LinesHaveFixedColumns) {
    const struct {
        std::uint32_t Format;
        std::uint64_t Size;
        std::optional<std::string> Name;
        const char* Line;
    } cases[] = {
        {1, 12, std::nullopt, "         1 $00000001         12 $0000000C (CF_TEXT)"},
        {0xC000, 268435456, "application/octet-stream",
         "     49152 $0000C000  268435456 $10000000 \"application/octet-stream\""},
        {600, 0, std::nullopt,
         "       600 $00000258          0 $00000000 (CF_PRIVATEFIRST..CF_PRIVATELAST)"},
        {1000, 4096, "GDI thing",
         "      1000 $000003E8       4096 $00001000 \"GDI thing\" (CF_GDIOBJFIRST..CF_GDIOBJLAST)"},
        {65535, 2147418112, std::nullopt, "     65535 $0000FFFF 2147418112 $7FFF0000"},
        {0xC001, 3, "", "     49153 $0000C001          3 $00000003 \"\""},
    };
    for (const auto& c : cases) {
        const std::string line = ClipboardListLine(c.Format, c.Size, c.Name);
        EXPECT_EQ(line, c.Line);
        // The columns end at 10, 20, 31 and 41; the description starts at 42.
        EXPECT_EQ(line.substr(10, 2), " $") << line;
        EXPECT_EQ(line[20], ' ') << line;
        EXPECT_EQ(line.substr(31, 2), " $") << line;
        // Format 65535 with no name and no suffix gives a line of exactly 41 characters, so there
        // is no index 41 to check.
        EXPECT_TRUE(line.size() == 41 || line[41] == ' ') << line;
        // Whatever follows the columns, the format text read back from a line is the decimal
        // number that was put in.
        EXPECT_EQ(ClipboardLineFormatText(line), std::to_string(c.Format));
    }
}

// Each range is tested on both edges. 1 to 17 get their own names, while 0 and 18 to 127 get none.
// Only some numbers from 128 upward are named (132 is not). 512 to 767 and 768 to 1023 each share
// one range suffix, and from 1024 on, including 0xC000, there is no suffix.
TEST(ClipboardList, StandardFormatsAndTheirRangesGetTheirSuffix) {
    const struct {
        std::uint32_t Format;
        const char* Suffix;
    } cases[] = {
        {0, ""},
        {1, " (CF_TEXT)"},
        {8, " (CF_DIB)"},
        {13, " (CF_UNICODETEXT)"},
        {17, " (CF_MAX)"},
        {18, ""},
        {127, ""},
        {128, " (CF_OWNERDISPLAY)"},
        {131, " (CF_DSPMETAFILEPICT)"},
        {132, ""},
        {142, " (CF_DSPENHMETAFILE)"},
        {511, ""},
        {512, " (CF_PRIVATEFIRST..CF_PRIVATELAST)"},
        {767, " (CF_PRIVATEFIRST..CF_PRIVATELAST)"},
        {768, " (CF_GDIOBJFIRST..CF_GDIOBJLAST)"},
        {1023, " (CF_GDIOBJFIRST..CF_GDIOBJLAST)"},
        {1024, ""},
        {0xC000, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ClipboardFormatSuffix(c.Format), c.Suffix) << c.Format;
    }
}

// The text before the first '$' is trimmed of spaces. A line without '$' is trimmed whole ("  7  "
// gives "7"), and only spaces before the '$' give "".
TEST(ClipboardList, TheChosenNumberIsTheTextBeforeTheFirstDollar) {
    EXPECT_EQ(ClipboardLineFormatText("     49152 $0000C000 $"), "49152");
    EXPECT_EQ(ClipboardLineFormatText("  7  "), "7");
    EXPECT_EQ(ClipboardLineFormatText("   $1"), "");
    EXPECT_EQ(ClipboardLineFormatText(""), "");
}

// Numbers start at 0xC000 and rise by one for each new name, so the 16384th name gets 0xC000 +
// 16383 = 0xFFFF. Asking for a name that already has a number returns it and takes no new one.
TEST(ClipboardList, NamedFormatsAreNumberedInTheOrderFirstSeenForTheWholeRun) {
    TClipboardFormatNumbers numbers;
    EXPECT_EQ(numbers.Number("text/plain"), 0xC000u);
    EXPECT_EQ(numbers.Number("application/octet-stream"), 0xC001u);
    EXPECT_EQ(numbers.Number("text/plain"), 0xC000u) << "a name keeps its number";
    EXPECT_EQ(numbers.Name(0xC001), "application/octet-stream");
    EXPECT_EQ(numbers.Name(0xC002), std::nullopt);
    EXPECT_EQ(numbers.Name(1), std::nullopt) << "no name claims a standard number";

    // The 16-bit range holds 16384 names; a further name gets no number.
    for (int i = 2; i < 16384; ++i) {
        EXPECT_EQ(numbers.Number("type/" + std::to_string(i)), 0xC000u + static_cast<unsigned>(i));
    }
    // Once the range is full, a new name gets 0, while names already numbered still get their
    // numbers.
    EXPECT_EQ(numbers.Number("one/too-many"), 0u);
    EXPECT_EQ(numbers.Name(0xFFFF), "type/16383");
    EXPECT_EQ(numbers.Number("text/plain"), 0xC000u);
}

TEST(ClipboardList, TheTransfersOwnTargetsAreNoFormats) {
    for (const char* target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE"}) {
        // The match is exact and case-sensitive: "targets" in lower case is treated as an ordinary
        // type.
        EXPECT_TRUE(IsClipboardProtocolTarget(target)) << target;
    }
    for (const char* type : {"text/plain", "UTF8_STRING", "targets", "application/octet-stream"}) {
        EXPECT_FALSE(IsClipboardProtocolTarget(type)) << type;
    }
}

} // namespace
