// The linked hexadecimal and decimal number fields under arbitrary key sequences: each field's
// digits always say the shared value, in its base, upper case; the caret stays within the
// digits; typing never makes a text longer than a field types; a refused key changes nothing;
// the field not typed into shows the new value plainly; the owner hears of every new value.

#include "core/int_data.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

// The value of digits in base; above the largest field value when they say more.
std::int64_t ValueOf(const std::string& digits, int base) {
    std::int64_t v = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c - 'A' + 10;
        FUZZ_CHECK(d >= 0 && d < base);
        v = std::min<std::int64_t>(v * base + d, TIntField::MaxValue + 1);
    }
    return v;
}

std::string Plain(std::int64_t v, int base) {
    std::string s;
    do {
        s.insert(s.begin(), "0123456789ABCDEF"[v % base]);
        v /= base;
    } while (v > 0);
    return s;
}

struct TState {
    std::string Hex, Dec;
    int HexCaret, DecCaret;
    std::int32_t Value;
    friend bool operator==(const TState&, const TState&) = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TIntData value;
    TIntField hex(16);
    TIntField dec(10);
    hex.IntData = &value;
    dec.IntData = &value;
    int heard = 0;
    value.OnChange1 = [&](const void* s) { dec.DataChanged(s); };
    value.OnChange2 = [&](const void* s) { hex.DataChanged(s); };
    value.OnChange3 = [&](const void*) { ++heard; };
    value.SetValue(in.ConsumeIntegralInRange<std::int32_t>(0, 2147483647), nullptr);
    hex.CalcDataStr();
    dec.CalcDataStr();
    hex.SetCursorPos(in.ConsumeIntegralInRange(-2, 12));
    dec.SetCursorPos(in.ConsumeIntegralInRange(-2, 12));
    heard = 0;

    while (in.remaining_bytes() > 0) {
        TIntField& field = in.ConsumeBool() ? hex : dec;
        const TState before{hex.DataStr, dec.DataStr, hex.CursorPos, dec.CursorPos, value.Value};
        const std::size_t length = field.DataStr.size();
        const int caret = field.CursorPos;
        const int heardBefore = heard;
        bool done = true;
        char32_t typed = 0;
        switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            field.DoLeft();
            FUZZ_CHECK(field.CursorPos == std::max(caret - 1, 0));
            break;
        case 1:
            field.DoRight();
            FUZZ_CHECK(field.CursorPos == std::min<int>(caret + 1, static_cast<int>(length)));
            break;
        case 2:
            field.DoHome();
            break;
        case 3:
            field.DoEnd();
            break;
        case 4:
            done = field.DoIns();
            break;
        case 5:
            done = field.DoDel();
            break;
        case 6:
            done = field.KeyPress(8);
            break;
        case 7:
            typed = in.ConsumeIntegral<char32_t>();
            done = field.KeyPress(typed);
            typed = typed == 8 ? 0 : typed; // Backspace, checked as such above
            break;
        default:
            typed = static_cast<char32_t>(in.ConsumeIntegralInRange('0', 'g'));
            done = field.KeyPress(typed);
        }
        const TState after{hex.DataStr, dec.DataStr, hex.CursorPos, dec.CursorPos, value.Value};

        // Always: both texts say the value, in their base and upper case; carets within them.
        FUZZ_CHECK(value.Value >= 0);
        FUZZ_CHECK(ValueOf(hex.DataStr, 16) == value.Value);
        FUZZ_CHECK(ValueOf(dec.DataStr, 10) == value.Value);
        for (const TIntField* f : {&hex, &dec}) {
            FUZZ_CHECK(f->CursorPos >= 0 && f->CursorPos <= f->MaxCursorPos());
        }
        // Typing never makes a text longer than the field types (one shown in full stays).
        FUZZ_CHECK(field.DataStr.size() <= std::max<std::size_t>(length, field.MaxLen()));
        FUZZ_CHECK((heard - heardBefore) == (after.Value != before.Value ? 1 : 0));
        if (after.Value != before.Value) {
            const TIntField& other = &field == &hex ? dec : hex;
            FUZZ_CHECK(other.DataStr == Plain(value.Value, other.Base));
        }
        if (!done) {
            FUZZ_CHECK(after == before);
        }
        if (typed != 0) {
            // A digit of the base, in either case, is taken at the caret unless the caret is at
            // the typing limit or the text would say more than a field holds.
            char32_t upper = typed >= U'a' && typed <= U'z' ? typed - 32 : typed;
            const bool digit = (upper >= U'0' && upper <= U'9') ||
                               (field.Base == 16 && upper >= U'A' && upper <= U'F');
            std::string text = before.Hex;
            if (&field == &dec) {
                text = before.Dec;
            }
            if (digit && caret < field.MaxLen()) {
                if (static_cast<std::size_t>(caret) == text.size()) {
                    text.push_back(static_cast<char>(upper));
                } else {
                    text[static_cast<std::size_t>(caret)] = static_cast<char>(upper);
                }
            }
            const bool takes =
                digit && caret < field.MaxLen() && ValueOf(text, field.Base) <= TIntField::MaxValue;
            FUZZ_CHECK(done == takes);
            if (takes) {
                FUZZ_CHECK(field.DataStr == text && field.CursorPos == caret + 1);
            }
        }
    }
    return 0;
}
