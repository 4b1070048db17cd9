// The byte sequence behind the three linked fields: the caret model, the key rules of each
// field, clicks and the sideways scrolling.

#include "core/bytes_data.h"
#include "key_script.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace Keys;

// One key script run in a single field, starting from Start with the caret at StartCaret. It
// expects the bytes End, the final Caret, and Beeps refused characters. The caret counts three
// positions per byte: byte 1's second digit is 4, and the append position after two bytes is 6.
struct KeyCase {
    const char* Name;
    TBytesField Field;
    Bytes Start;
    std::int64_t StartCaret;
    std::u32string Keys;
    Bytes End;
    std::int64_t Caret;
    int Beeps;
};

constexpr auto Hex = TBytesField::Hex;
constexpr auto Dec = TBytesField::Dec;
constexpr auto Char = TBytesField::Char;

// Decimal digits clamp rather than wrap: on 199, hundreds 2 would give 299, so 255 is stored with
// a beep. On 255 the units 6 is refused and 4 gives 254.
const KeyCase KeyCases[] = {
    {"two hex digits make a byte and move to the append position", Hex, {}, 0, U"41", {0x41}, 3, 0},
    {"a hex digit replaces one half", Hex, {0x12, 0x34}, 1, U"f", {0x1F, 0x34}, 3, 0},
    {"hex refuses what is not a hex digit", Hex, {0x12}, 0, U"g:\x01", {0x12}, 0, 3},
    {"hex Left and Right skip the third position",
     Hex,
     {0x12, 0x34},
     0,
     std::u32string{Right, Right} + U"a" + std::u32string{Left, Left} + U"b",
     {0x1B, 0xA4},
     3,
     0},
    {"hex Right runs into the append position",
     Hex,
     {0x12},
     1,
     std::u32string{Right, Right} + U"7",
     {0x12, 0x70},
     4,
     0},
    {"decimal on 199: hundreds 2 stores 255 with a beep", Dec, {199}, 0, U"2", {255}, 1, 1},
    {"decimal on 199: hundreds 3 is refused", Dec, {199}, 0, U"3", {199}, 0, 1},
    {"decimal on 249: tens 5 stores 255 with a beep", Dec, {249}, 1, U"5", {255}, 2, 1},
    {"decimal on 250: the tens take only 0..5", Dec, {250}, 1, U"65", {250}, 2, 1},
    {"decimal on 255: the units take only 0..5", Dec, {255}, 2, U"64", {254}, 3, 1},
    {"decimal digits at the append position start a byte 000", Dec, {7}, 3, U"1", {7, 100}, 4, 0},
    {"decimal refuses letters", Dec, {7}, 0, U"a", {7}, 0, 1},
    {"characters in Windows-1252",
     Char,
     {},
     0,
     U"A\u00E9\u20AC\u0001",
     {0x41, 0xE9, 0x80, 0x01},
     12,
     0},
    {"a character outside the set beeps", Char, {0x41}, 0, U"\u2713", {0x41}, 0, 1},
    {"a character overwrites its byte", Char, {0x41, 0x42}, 3, U"z", {0x41, 0x7A}, 6, 0},
    {"character Left and Right move by bytes",
     Char,
     {1, 2, 3},
     4,
     std::u32string{Left} + U"x" + std::u32string{Right} + U"y",
     {0x78, 2, 0x79},
     9,
     0},
    {"Ins at the append position appends 00", Hex, {0x11}, 3, {Ins}, {0x11, 0x00}, 3, 0},
    {"Ins inserts 00 under the caret, which stays", Dec, {1, 2}, 4, {Ins}, {1, 0, 2}, 4, 0},
    {"Del at the append position does nothing", Hex, {0x11}, 3, {Del}, {0x11}, 3, 0},
    {"Del on the last byte's second digit leaves the caret at the end",
     Hex,
     {1, 2},
     4,
     {Del},
     {1},
     3,
     0},
    {"Backspace on byte 2's second digit removes byte 1", Hex, {1, 2, 3}, 7, {Back}, {1, 3}, 3, 0},
    {"Backspace on the first byte does nothing", Dec, {1, 2}, 2, {Back}, {1, 2}, 2, 0},
    {"Home and End",
     Dec,
     {1, 2},
     4,
     std::u32string{Home} + U"1" + std::u32string{End} + U"2",
     {101, 2, 200},
     7,
     0},
    {"Left at 0 does nothing", Char, {1}, 0, {Left}, {1}, 0, 0},
};

class BytesFieldKeys : public ::testing::TestWithParam<KeyCase> {};

// Special key codes map to their own calls, and Home and End take no field. Every other character
// goes through DoChar, and any outcome other than Done counts as one beep.
TEST_P(BytesFieldKeys, Rule) {
    const KeyCase& c = GetParam();
    TBytesData d;
    // Bytes and CursorPos are set directly, so the setup itself triggers no notification.
    d.Bytes = c.Start;
    d.CursorPos = c.StartCaret;
    int beeps = 0;
    for (const char32_t k : c.Keys) {
        switch (k) {
        case Left:
            d.DoLeft(c.Field);
            break;
        case Right:
            d.DoRight(c.Field);
            break;
        case Home:
            d.DoHome();
            break;
        case End:
            d.DoEnd();
            break;
        case Ins:
            d.DoIns();
            break;
        case Del:
            d.DoDel();
            break;
        case Back:
            d.DoBack();
            break;
        default:
            beeps += d.DoChar(c.Field, k) == TKeyOutcome::Done ? 0 : 1;
        }
    }
    EXPECT_EQ(d.Bytes, c.End);
    EXPECT_EQ(d.CursorPos, c.Caret);
    EXPECT_EQ(beeps, c.Beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, BytesFieldKeys, ::testing::ValuesIn(KeyCases), TCaseName());

// Records the fields' repaints and the owner's notifications.
struct View : TBytesDataView {
    int Updates = 0;
    bool HasFocus = false;
    void DoUpdate() override { ++Updates; }
    bool Focused() const override { return HasFocus; }
};

TEST(BytesData, EveryEditAndMoveRepaintsAllThreeFieldsAndTellsTheOwner) {
    TBytesData d;
    View hex, dec, chars;
    d.HexDataEdit = &hex;
    d.DecDataEdit = &dec;
    d.CharDataEdit = &chars;
    int changes = 0;
    d.OnChange = [&](TBytesData&) { ++changes; };
    d.DoChar(TBytesField::Hex, U'4'); // the edit's caret move updates
    d.DoLeft(TBytesField::Hex);
    d.DoBack(); // nothing to remove: still an update
    d.Clear();
    // Four actions give four changes and four repaints per field, one for each action, including
    // the Backspace that removed nothing.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(hex.Updates, 4);
    EXPECT_EQ(dec.Updates, 4);
    EXPECT_EQ(chars.Updates, 4);
    EXPECT_FALSE(d.OneIsFocused());
    chars.HasFocus = true;
    // OneIsFocused becomes true as soon as any one of the three views reports focus.
    EXPECT_TRUE(d.OneIsFocused());
}

TEST(BytesData, FocusPutsTheCaretOnTheFirstDigitOfItsByte) {
    TBytesData d;
    d.Bytes = {1, 2};
    // Caret 5 is byte 1's third position, 1 * 3 + 2. FocusSnap moves it to 3, the first digit of
    // that byte.
    d.CursorPos = 5;
    d.FocusSnap();
    EXPECT_EQ(d.CursorPos, 3);
}

TEST(BytesData, ClicksPlaceTheCaret) {
    // 8-pixel characters with gaps 3 and 4: hexadecimal cells 24 wide, decimal cells 32.
    const TBytesFieldMetrics m{8, 3, 4};
    struct Click {
        TBytesField Field;
        int X;
        std::int64_t FirstByte;
        std::int64_t Caret;
    };
    // Hex x 11 and x 12 fall either side of the first cell's digit boundary, giving carets 0 and
    // 1. FirstByte shifts the result by whole bytes: x 30 gives byte 1 from byte 0 but byte 3 from
    // byte 2. A click past the last cell gives the append position 12.
    const Click clicks[] = {
        {TBytesField::Hex, 0, 0, 0},
        {TBytesField::Hex, 11, 0, 0},
        {TBytesField::Hex, 12, 0, 1},
        {TBytesField::Hex, 30, 0, 3},
        {TBytesField::Hex, 30, 2, 9},
        {TBytesField::Hex, 500, 0, 12},
        {TBytesField::Dec, 10, 0, 0},
        {TBytesField::Dec, 11, 0, 1},
        {TBytesField::Dec, 18, 0, 1},
        {TBytesField::Dec, 19, 0, 2},
        {TBytesField::Dec, 32 + 10, 0, 3},
        {TBytesField::Dec, 32 + 16, 0, 4},
        {TBytesField::Dec, 32 + 19, 0, 5},
        // The first character shown stands from x 3 to 10.
        {TBytesField::Char, 0, 0, 0},
        {TBytesField::Char, 10, 0, 0},
        {TBytesField::Char, 11, 0, 3},
        {TBytesField::Char, 11, 1, 6},
        {TBytesField::Char, 400, 0, 12},
    };
    for (const Click& c : clicks) {
        TBytesData d;
        d.Bytes = {1, 2, 3, 4};
        d.PlaceFromClick(c.Field, c.X, c.FirstByte, m);
        EXPECT_EQ(d.CursorPos, c.Caret) << "field " << static_cast<int>(c.Field) << " x " << c.X
                                        << " from byte " << c.FirstByte;
    }
}

TEST(BytesData, ALongSequenceScrollsSoThatTheCaretsCellStaysWhollyVisible) {
    const TBytesFieldMetrics m{8, 3, 4};
    TBytesData d;
    d.Bytes = Bytes(40, 0);
    // 100 pixels hold four whole hexadecimal cells of 24.
    d.CursorPos = 3 * 3;
    // Carets on bytes 0 to 3 fit in four cells. Byte 4 scrolls by one; the append position at byte
    // 40 scrolls so cells 37 to 40 show. A caret at byte 5 with the view starting at 20 scrolls
    // back to 5.
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Hex, 0, 100, m), 0);
    d.CursorPos = 4 * 3;
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Hex, 0, 100, m), 1);
    d.CursorPos = 40 * 3; // the append position is a cell too
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Hex, 0, 100, m), 37);
    d.CursorPos = 5 * 3; // back left of the first byte shown
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Hex, 20, 100, m), 5);
    // Twelve characters of 8 in 100 pixels.
    d.CursorPos = 12 * 3;
    // A caret on byte 12 would be the thirteenth cell, so one byte scrolls off; on byte 11 it
    // still fits.
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Char, 0, 100, m), 1);
    d.CursorPos = 11 * 3;
    EXPECT_EQ(ScrolledFirstByte(d, TBytesField::Char, 0, 100, m), 0);
}

} // namespace
