// The linked number fields: the shared value's listeners and every key rule of the hexadecimal
// and the decimal field.

#include "core/int_data.h"
#include "key_script.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SetValue calls the set listeners in slot order, with the sender it was given, and skips the
// empty slot. A second call with the value already held calls none, so calls ends with two
// entries, not four.
TEST(IntData, ANewValueCallsTheListenersInOrderWithTheSender) {
    TIntData data;
    std::vector<std::string> calls;
    const int sender = 0;
    data.OnChange1 = [&](const void* s) { calls.push_back(s == &sender ? "1 sender" : "1 other"); };
    data.OnChange3 = [&](const void*) { calls.push_back("3"); }; // slot 2 left empty
    data.SetValue(5, &sender);
    data.SetValue(5, &sender); // the value already held calls none
    EXPECT_EQ(calls, (std::vector<std::string>{"1 sender", "3"}));
    EXPECT_EQ(data.Value, 5);
}

// A hexadecimal and a decimal field over one value, linked as the dialogs link them.
struct Pair {
    // Each listener passes the sender on, so the field that typed can keep its own text while its
    // partner is refilled. Typing 007 leaves "007" in the decimal field and "7" in the hexadecimal
    // one.
    TIntData Data;
    TIntField Hex{16};
    TIntField Dec{10};
    int Beeps = 0;

    Pair() {
        Hex.IntData = &Data;
        Dec.IntData = &Data;
        Data.OnChange1 = [this](const void* s) { Dec.DataChanged(s); };
        Data.OnChange2 = [this](const void* s) { Hex.DataChanged(s); };
        // Fills each field's text from the shared value once, before any key is pressed.
        Hex.CalcDataStr();
        Dec.CalcDataStr();
    }

    // Feeds a key script to one field. The four caret keys always count as done, while Ins, Del
    // and typed characters count a beep whenever their method returns false.
    void Run(TIntField& f, const std::u32string& keys) {
        for (const char32_t k : keys) {
            bool done = true;
            switch (k) {
            case Keys::Left:
                f.DoLeft();
                break;
            case Keys::Right:
                f.DoRight();
                break;
            case Keys::Home:
                f.DoHome();
                break;
            case Keys::End:
                f.DoEnd();
                break;
            case Keys::Ins:
                done = f.DoIns();
                break;
            case Keys::Del:
                done = f.DoDel();
                break;
            default:
                done = f.KeyPress(k);
            }
            Beeps += done ? 0 : 1;
        }
    }
};

struct KeyCase {
    const char* Name;
    bool InHex;              // typed into the hexadecimal field, else the decimal one
    std::int32_t StartValue; // set from outside, so both fields show it canonically
    int StartCaret;
    std::u32string Keys;
    const char* Text; // the field's digits afterwards
    int Caret;
    std::int32_t Value;
    // The other field's text afterwards.
    const char* Partner;
    // How many keys were refused.
    int Beeps;
};

using namespace Keys;
// n Backspace characters, for use in a script.
const std::u32string Backs(int n) {
    return std::u32string(static_cast<std::size_t>(n), Back);
}

// Worked rows: from 300000000 the hex field shows the eight digits 11E1A300. An F typed at caret 6
// gives 11E1A3F0, that is 300000240. An 8 at caret 0 would exceed 0x7FFFFFFF and beeps. Decimal
// 2147483647 with a 3 typed first would pass the largest value; with a 1 it becomes 1147483647,
// hex 446535FF.
const KeyCase KeyCases[] = {
    {"a hex letter on the 0", true, 0, 0, U"a", "A", 1, 10, "10", 0},
    {"typing behind the text appends", true, 0x12, 2, U"3", "123", 3, 0x123, "291", 0},
    {"typing elsewhere overwrites", true, 0x12, 0, U"3", "32", 1, 0x32, "50", 0},
    {"typed leading zeros stay where typed", false, 0, 0, U"007", "007", 3, 7, "7", 0},
    {"the seven characters between 9 and A and letters past F", true, 0x1F, 1, U":;<=>?@Gz", "1F",
     1, 0x1F, "31", 9},
    {"lower-case hex digits are stored upper-case", true, 0, 0, U"f", "F", 1, 15, "15", 0},
    {"the decimal field refuses hex letters", false, 9, 1, U"A", "9", 1, 9, "9", 1},
    {"an eighth typed hex digit beeps", true, 0x1234567, 7, U"8", "1234567", 7, 0x1234567,
     "19088743", 1},
    {"Ins at full length inserts nothing, silently",
     true,
     0x1234567,
     3,
     {Ins},
     "1234567",
     3,
     0x1234567,
     "19088743",
     0},
    {"Ins makes room with a 0 under the caret", true, 0x12, 1, std::u32string{Ins} + U"F", "1F2", 2,
     0x1F2, "498", 0},
    {"eight digits from the partner can be overwritten up to the seventh", true, 300000000, 6, U"F",
     "11E1A3F0", 7, 0x11E1A3F0, "300000240", 0},
    {"the eighth of them is past the typing limit", true, 300000000, 7, U"0", "11E1A300", 7,
     300000000, "300000000", 1},
    {"overwriting them beyond the largest value beeps", true, 300000000, 0, U"8", "11E1A300", 0,
     300000000, "300000000", 1},
    {"a ten-digit decimal value cannot be typed beyond the largest value", false, 2147483647, 0,
     U"3", "2147483647", 0, 2147483647, "7FFFFFFF", 1},
    {"but below it", false, 2147483647, 0, U"1", "1147483647", 1, 1147483647, "446535FF", 0},
    {"Backspace removes the digit before the caret", true, 0x123, 2, Backs(1), "13", 1, 0x13, "19",
     0},
    {"deleting every digit leaves no digits and 0", true, 0x12, 2, Backs(3), "", 0, 0, "0", 0},
    {"Del removes the digit under the caret", true, 0x123, 1, std::u32string{Del, Del, Del}, "1", 1,
     1, "1", 0},
    {"caret moves stay in the text", true, 0x123, 1,
     std::u32string{Left, Left, Left} + U"9" + std::u32string{End, Right} + U"4", "9234", 4, 0x9234,
     "37428", 0},
    {"Home", false, 123, 3, std::u32string{Home} + U"9", "923", 1, 923, "39B", 0},
};

class IntFieldKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(IntFieldKeys, Rule) {
    const KeyCase& c = GetParam();
    Pair p;
    // Sets the shared value first, and only then places the caret in the field that receives the
    // keys.
    p.Data.SetValue(c.StartValue, nullptr);
    TIntField& field = c.InHex ? p.Hex : p.Dec;
    TIntField& partner = c.InHex ? p.Dec : p.Hex;
    field.SetCursorPos(c.StartCaret);
    p.Run(field, c.Keys);
    EXPECT_EQ(field.DataStr, c.Text);
    EXPECT_EQ(field.CursorPos, c.Caret);
    EXPECT_EQ(p.Data.Value, c.Value);
    EXPECT_EQ(partner.DataStr, c.Partner);
    EXPECT_EQ(p.Beeps, c.Beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, IntFieldKeys, ::testing::ValuesIn(KeyCases), TCaseName());

// Typing 000 leaves the value at 0, so setting 0 again calls no listener and the typed text stays.
// Setting 4 refills the text to "4".
TEST(IntField, SettingTheValueAlreadyHeldKeepsATypedText) {
    Pair p;
    p.Run(p.Dec, U"000");
    p.Data.SetValue(0, nullptr);
    EXPECT_EQ(p.Dec.DataStr, "000");
    p.Data.SetValue(4, nullptr);
    EXPECT_EQ(p.Dec.DataStr, "4");
    EXPECT_EQ(p.Dec.CursorPos, 1) << "the caret is pulled back into the shorter text";
}

} // namespace
