// The byte-sequence fields under arbitrary key sequences and clicks: the shared caret stays
// within 0 .. 3 * Count and on a place the moving field can stop on; each key changes exactly
// the bytes its rule says (hexadecimal digits one nibble, decimal digits one place with values
// above 255 clamped, characters their Windows-1252 code, Backspace, Delete and Insert one byte);
// a refused key changes nothing; every change repaints the three fields; a scrolled field keeps
// the caret's cell wholly in view.

#include "core/bytes_data.h"
#include "core/cp1252.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts each DoUpdate the data sends it, so the loop can compare repaints with OnChange calls; it
// reports the field as never focused.
struct TView : TBytesDataView {
    int Updates = 0;
    void DoUpdate() override { ++Updates; }
    bool Focused() const override { return false; }
};

// The three fields PickValueInArray chooses from, both for the field a key goes to and for the
// field whose scrolling is checked.
constexpr TBytesField Fields[] = {TBytesField::Hex, TBytesField::Dec, TBytesField::Char};

} // namespace

// One run: a sequence of up to 40 bytes and random cell metrics, then one key, move or click per
// step until the input is used up, each step checked against an expected byte vector.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TBytesData seq;
    TView hexView, decView, charView;
    seq.HexDataEdit = &hexView;
    seq.DecDataEdit = &decView;
    seq.CharDataEdit = &charView;
    int changes = 0;
    // Counts OnChange calls, so each step can tell whether the data reported a change.
    seq.OnChange = [&](TBytesData&) { ++changes; };
    seq.Assign(in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 40)));
    FUZZ_CHECK(seq.CursorPos == 0);
    TBytesFieldMetrics metrics;
    // CharWidth starts at 1, so no cell is zero wide and the scrolling check below always has a
    // positive cell.
    metrics.CharWidth = in.ConsumeIntegralInRange(1, 16);
    metrics.GapLeft = in.ConsumeIntegralInRange(0, 6);
    metrics.GapRight = in.ConsumeIntegralInRange(0, 6);
    // Carried across steps as the first byte the field shows; PlaceFromClick reads it and
    // ScrolledFirstByte updates it.
    std::int64_t firstByte = 0;

    while (in.remaining_bytes() > 0) {
        const TBytesField field = in.PickValueInArray(Fields);
        const Bytes before = seq.Bytes;
        const std::int64_t caret = seq.CursorPos;
        // The caret counts three places a byte, so caret 7 is byte 2, place 1; with 2 bytes the
        // caret 6 is the append position just past the end.
        const std::int64_t byte = caret / 3;
        const int place = static_cast<int>(caret % 3);
        const bool append = caret == 3 * seq.Count();
        // At the append position there is no byte to read, so the old value is taken as 0.
        const std::uint8_t old = append ? 0 : before[static_cast<std::size_t>(byte)];
        const int changesBefore = changes;
        const int updatesBefore = hexView.Updates;
        // Every step except a refused character is expected to call OnChange at least once, caret
        // moves and a Backspace at the first byte included.
        bool changed = true; // whether the key is to repaint
        Bytes want = before;
        switch (in.ConsumeIntegralInRange(0, 11)) {
        case 0:
        case 1:
            if (in.ConsumeBool()) {
                seq.DoLeft(field);
            } else {
                seq.DoRight(field);
            }
            // A field stops only where it has a digit.
            if (field == TBytesField::Hex) {
                // Hex stops on places 0 and 1, Char only on place 0, Dec moves at most one place
                // or stays.
                FUZZ_CHECK(seq.CursorPos % 3 != 2);
            } else if (field == TBytesField::Char) {
                FUZZ_CHECK(seq.CursorPos % 3 == 0);
            } else {
                FUZZ_CHECK(seq.CursorPos - caret == 1 || caret - seq.CursorPos == 1 ||
                           seq.CursorPos == caret);
            }
            break;
        case 2:
            seq.DoHome();
            FUZZ_CHECK(seq.CursorPos == 0);
            break;
        case 3:
            seq.DoEnd();
            FUZZ_CHECK(seq.AtAppendPosition());
            break;
        case 4:
            seq.FocusSnap();
            // FocusSnap puts the caret on the start of its byte: caret 7 becomes 6.
            FUZZ_CHECK(seq.CursorPos == byte * 3);
            break;
        case 5:
            seq.DoBack();
            // Backspace removes the byte before the caret's byte and lands on its start (caret 7
            // removes byte 1, caret 3); at byte 0 nothing is removed.
            if (byte >= 1) {
                want.erase(want.begin() + (byte - 1));
                FUZZ_CHECK(seq.CursorPos == 3 * (byte - 1));
            }
            break;
        case 6:
            seq.DoDel();
            // Delete removes the caret's byte unless at the append position; the caret stays or
            // drops to the new end: 3 bytes, caret 8 gives 2 bytes, caret 6.
            if (!append) {
                want.erase(want.begin() + byte);
                FUZZ_CHECK(seq.CursorPos == std::min<std::int64_t>(caret, 3 * seq.Count()));
            }
            break;
        case 7:
            seq.DoIns();
            // A zero byte goes in before the caret's byte, or after the last one at the append
            // position, and the caret does not move.
            want.insert(want.begin() + byte, 0);
            FUZZ_CHECK(seq.CursorPos == caret);
            break;
        case 8: {
            // The range reaches left of the field and far past its last cell, so clicks outside
            // the bytes are covered too.
            const int x = in.ConsumeIntegralInRange(-100, 1000);
            seq.PlaceFromClick(field, x, firstByte, metrics);
            if (field == TBytesField::Char) {
                FUZZ_CHECK(seq.CursorPos % 3 == 0);
            } else if (field == TBytesField::Hex) {
                FUZZ_CHECK(seq.CursorPos % 3 != 2 || seq.AtAppendPosition());
            }
            break;
        }
        default: {
            // Half the time a value 0..255, where the single-byte codes lie; otherwise any 32-bit
            // value.
            const char32_t c = in.ConsumeBool()
                                   ? static_cast<char32_t>(in.ConsumeIntegral<std::uint8_t>())
                                   : in.ConsumeIntegral<char32_t>();
            const TKeyOutcome outcome = seq.DoChar(field, c);
            // Typing at the append position fills a new byte, so a zero is added first and the key
            // changes that byte.
            if (append) {
                want.push_back(0);
            }
            std::uint8_t& target = want[static_cast<std::size_t>(
                byte < static_cast<std::int64_t>(want.size()) ? byte : 0)];
            bool refused = false;
            bool clamped = false;
            if (field == TBytesField::Hex) {
                int d = -1;
                if (c >= U'0' && c <= U'9') {
                    d = static_cast<int>(c - U'0');
                } else if ((c | 0x20) >= U'a' && (c | 0x20) <= U'f') {
                    d = static_cast<int>((c | 0x20) - U'a') + 10;
                }
                refused = d < 0;
                if (!refused) {
                    // Place 0 sets the high nibble, place 1 the low: 0x3C with 'a' at place 0
                    // becomes 0xAC.
                    target = static_cast<std::uint8_t>(place == 0 ? d << 4 | (old & 15)
                                                                  : (old & 0xF0) | d);
                }
            } else if (field == TBytesField::Dec) {
                // A digit that makes the number above 255 with every later place 0 is refused;
                // one that makes it above 255 only with the later places is clamped.
                int digits[3] = {old / 100, old / 10 % 10, old % 10};
                refused = c < U'0' || c > U'9';
                if (!refused) {
                    digits[place] = static_cast<int>(c - U'0');
                    // lowest is the number with the later places 0: 200 with '6' at place 1 gives
                    // 260, refused; 199 with '2' at place 0 gives 200, taken, but 299 overall, so
                    // 255 and Clamped.
                    const int lowest = place == 0   ? digits[0] * 100
                                       : place == 1 ? digits[0] * 100 + digits[1] * 10
                                                    : digits[0] * 100 + digits[1] * 10 + digits[2];
                    refused = lowest > 255;
                    const int v = digits[0] * 100 + digits[1] * 10 + digits[2];
                    clamped = v > 255;
                    target = static_cast<std::uint8_t>(std::min(v, 255));
                }
            } else {
                // Characters outside the code page have no code and are refused.
                const std::optional<std::uint8_t> code = EncodeCp1252(c);
                refused = !code;
                if (code) {
                    target = *code;
                    // The code's character is the one typed.
                    FUZZ_CHECK(DecodeCp1252(*code) == c);
                }
            }
            // Refused outranks Clamped, which outranks Done.
            FUZZ_CHECK(outcome == (refused   ? TKeyOutcome::Refused
                                   : clamped ? TKeyOutcome::Clamped
                                             : TKeyOutcome::Done));
            // A refused key leaves no new byte even at the append position, and the caret stays.
            if (refused) {
                want = before;
                changed = false;
                FUZZ_CHECK(seq.CursorPos == caret);
            } else {
                FUZZ_CHECK(seq.CursorPos > caret);
            }
            break;
        }
        }
        // After every step: the bytes match, the caret is in range, OnChange fired exactly when
        // expected, and all three views were repainted once per OnChange call.
        FUZZ_CHECK(seq.Bytes == want);
        FUZZ_CHECK(seq.CursorPos >= 0 && seq.CursorPos <= 3 * seq.Count());
        FUZZ_CHECK((changes - changesBefore >= 1) == changed);
        FUZZ_CHECK(hexView.Updates - updatesBefore == changes - changesBefore &&
                   decView.Updates == hexView.Updates && charView.Updates == hexView.Updates);

        // The field scrolls so that the caret's cell is wholly in view.
        const TBytesField shown = in.PickValueInArray(Fields);
        // Char cells are one character wide; the other fields take their width from CellWidth.
        const int cell =
            shown == TBytesField::Char ? metrics.CharWidth : TBytesData::CellWidth(shown, metrics);
        // At least one cell wide, so the caret's cell can always fit.
        const int width = in.ConsumeIntegralInRange(cell, 600);
        // The starting first byte may lie past the caret or past the end, but at most 3 bytes
        // beyond the previous one.
        firstByte = std::min(in.ConsumeIntegralInRange<std::int64_t>(0, seq.Count() + 3),
                             firstByte + in.ConsumeIntegralInRange<std::int64_t>(0, 3));
        firstByte = ScrolledFirstByte(seq, shown, firstByte, width, metrics);
        FUZZ_CHECK(firstByte >= 0 && firstByte <= seq.CursorByte());
        // With cell 10, width 35 and caret byte 7, firstByte must be at least 5: (7 - 5 + 1) * 10
        // = 30.
        FUZZ_CHECK((seq.CursorByte() - firstByte + 1) * cell <= width);
    }
    return 0;
}
