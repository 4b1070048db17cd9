/*
 * Holds a byte sequence and one caret counted in thirds of a byte, shared by up to three attached
 * views. Caret moves and key edits change Bytes and CursorPos, then DoUpdateAll repaints every
 * attached view and calls OnChange. Typing at the append position first grows the sequence by a
 * zero byte. PlaceFromClick and ScrolledFirstByte map between pixel offsets and byte positions
 * using the field metrics.
 */
#include "core/bytes_data.h"

#include "core/cp1252.h"

#include <algorithm>

namespace {

// Division that rounds toward minus infinity, for pixels left of a field.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Plain division truncates toward zero: FloorDiv(-1, 8) gives -((1 + 7) / 8) = -1, where -1 /
    // 8 would give 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int TBytesData::CellCharCount(TBytesField field) {
    switch (field) {
    case TBytesField::Hex:
        return 2;
    case TBytesField::Dec:
        return 3;
    case TBytesField::Char:
        break;
    }
    return 1;
}

int TBytesData::CellWidth(TBytesField field, const TBytesFieldMetrics& m) {
    // With the default metrics a hexadecimal cell is 2 * 8 + 3 + 4 + 1 = 24 pixels and a decimal
    // cell is 32.
    return CellCharCount(field) * m.CharWidth + m.GapLeft + m.GapRight + 1;
}

void TBytesData::SetCursor(std::int64_t pos) {
    // Moves may overshoot either end; DoLeft from 0 in the hexadecimal field computes -2, which
    // lands on 0.
    CursorPos = std::clamp<std::int64_t>(pos, 0, 3 * Count());
}

void TBytesData::Clear() {
    Bytes.clear();
    Bytes.shrink_to_fit();
    CursorPos = 0;
    DoUpdateAll();
}

void TBytesData::Assign(std::vector<std::uint8_t> bytes) {
    Bytes = std::move(bytes);
    CursorPos = 0;
    DoUpdateAll();
}

void TBytesData::DoUpdateAll() {
    for (TBytesDataView* view : {HexDataEdit, DecDataEdit, CharDataEdit}) {
        if (view != nullptr) {
            view->DoUpdate();
        }
    }
    if (OnChange) {
        OnChange(*this);
    }
}

bool TBytesData::OneIsFocused() const {
    for (const TBytesDataView* view : {HexDataEdit, DecDataEdit, CharDataEdit}) {
        if (view != nullptr && view->Focused()) {
            return true;
        }
    }
    return false;
}

void TBytesData::DoLeft(TBytesField field) {
    std::int64_t pos = CursorPos;
    switch (field) {
    case TBytesField::Hex:
        // From 3 (first digit of byte 1) the caret goes to 1 (second digit of byte 0); from 4 it
        // goes to 3.
        pos -= pos % 3 == 0 ? 2 : 1; // the hexadecimal field has no third digit to stop on
        break;
    case TBytesField::Dec:
        pos -= 1;
        break;
    case TBytesField::Char:
        // Snaps to the start of the caret's byte and then steps back one byte, so 5 becomes 0.
        pos = pos / 3 * 3 - 3;
        break;
    }
    SetCursor(pos);
    DoUpdateAll();
}

void TBytesData::DoRight(TBytesField field) {
    std::int64_t pos = CursorPos;
    switch (field) {
    case TBytesField::Hex:
        // From 1 the caret skips the third digit and goes to 3; from 2 (left by the decimal field)
        // it goes to 3.
        pos += pos % 3 == 1 ? 2 : 1;
        break;
    case TBytesField::Dec:
        pos += 1;
        break;
    case TBytesField::Char:
        pos = pos / 3 * 3 + 3;
        break;
    }
    SetCursor(pos);
    DoUpdateAll();
}

void TBytesData::DoHome() {
    CursorPos = 0;
    DoUpdateAll();
}

void TBytesData::DoEnd() {
    CursorPos = 3 * Count();
    DoUpdateAll();
}

void TBytesData::FocusSnap() {
    CursorPos = CursorPos / 3 * 3;
    DoUpdateAll();
}

void TBytesData::DoBack() {
    if (CursorByte() >= 1) {
        Bytes.erase(Bytes.begin() + (CursorByte() - 1));
        // With the caret at 7 (byte 2), byte 1 is erased and the caret goes to 3, the same byte at
        // its new index.
        CursorPos = (CursorPos - 3) / 3 * 3;
    }
    DoUpdateAll();
}

void TBytesData::DoDel() {
    if (CursorByte() < Count()) {
        Bytes.erase(Bytes.begin() + CursorByte());
        // A caret on the last byte's second or third digit would pass the new end, so it is pulled
        // back to the append position.
        CursorPos = std::min(CursorPos, 3 * Count());
    }
    DoUpdateAll();
}

void TBytesData::DoIns() {
    // The caret stays, so it now sits on the inserted zero; at the append position the zero goes
    // on the end.
    Bytes.insert(Bytes.begin() + CursorByte(), std::uint8_t{0});
    DoUpdateAll();
}

std::uint8_t& TBytesData::TargetByte() {
    if (AtAppendPosition()) {
        Bytes.push_back(0);
    }
    return Bytes[static_cast<std::size_t>(CursorByte())];
}

TKeyOutcome TBytesData::HexDigit(char32_t c) {
    int d = 0;
    if (c >= U'0' && c <= U'9') {
        d = static_cast<int>(c - U'0');
    } else if (c >= U'A' && c <= U'F') {
        d = static_cast<int>(c - U'A') + 10;
    } else if (c >= U'a' && c <= U'f') {
        d = static_cast<int>(c - U'a') + 10;
    } else {
        return TKeyOutcome::Refused;
    }
    std::uint8_t& b = TargetByte();
    // The first digit replaces the high nibble and keeps the low one: 3A with F typed there
    // becomes FA.
    b = static_cast<std::uint8_t>(CursorPosInByte() == 0 ? d * 16 + b % 16 : b / 16 * 16 + d);
    DoRight(TBytesField::Hex);
    return TKeyOutcome::Done;
}

TKeyOutcome TBytesData::DecDigit(char32_t c) {
    const int b = AtAppendPosition() ? 0 : Bytes[static_cast<std::size_t>(CursorByte())];
    int h = b / 100;
    int t = b % 100 / 10;
    int u = b % 10;
    const int position = CursorPosInByte();
    // Digits that must overflow are refused, but overflow can still come from the digits kept:
    // byte 199 with 2 typed as its first digit gives 299, stored as 255 and answered Clamped.
    const char32_t highest = position == 0                       ? U'2'
                             : position == 1 && h == 2           ? U'5'
                             : position == 2 && h == 2 && t == 5 ? U'5'
                                                                 : U'9';
    if (c < U'0' || c > highest) {
        return TKeyOutcome::Refused;
    }
    const int digit = static_cast<int>(c - U'0');
    (position == 0 ? h : position == 1 ? t : u) = digit;
    int v = 100 * h + 10 * t + u;
    const bool clamped = v > 255;
    v = std::min(v, 255);
    TargetByte() = static_cast<std::uint8_t>(v);
    DoRight(TBytesField::Dec);
    return clamped ? TKeyOutcome::Clamped : TKeyOutcome::Done;
}

TKeyOutcome TBytesData::Character(char32_t c) {
    // As typing in the view: the character's code in Windows-1252, and none for what it lacks.
    const std::optional<std::uint8_t> code = EncodeCp1252(c);
    if (!code) {
        return TKeyOutcome::Refused;
    }
    TargetByte() = *code;
    DoRight(TBytesField::Char);
    return TKeyOutcome::Done;
}

TKeyOutcome TBytesData::DoChar(TBytesField field, char32_t c) {
    switch (field) {
    case TBytesField::Hex:
        return HexDigit(c);
    case TBytesField::Dec:
        return DecDigit(c);
    case TBytesField::Char:
        break;
    }
    return Character(c);
}

void TBytesData::PlaceFromClick(TBytesField field, int x, std::int64_t firstByte,
                                const TBytesFieldMetrics& m) {
    std::int64_t pos = 0;
    if (field == TBytesField::Char) {
        // Rounds to the nearest byte boundary; with CharWidth 8, x from 0 to 10 gives byte 0 and
        // 11 to 18 gives byte 1.
        const std::int64_t byte = FloorDiv(x + m.CharWidth / 2 + 1, m.CharWidth) - 1 + firstByte;
        pos = 3 * byte;
    } else {
        const int w = CellWidth(field, m);
        const std::int64_t cell = FloorDiv(x, w);
        const std::int64_t offset = x - cell * w;
        int inByte = 0;
        if (field == TBytesField::Hex) {
            inByte = offset >= w / 2 ? 1 : 0;
        } else if (offset >= m.GapLeft + m.CharWidth && offset < m.GapLeft + 2 * m.CharWidth) {
            inByte = 1;
        } else {
            inByte = offset < w / 2 ? 0 : 2;
        }
        pos = (firstByte + cell) * 3 + inByte;
    }
    SetCursor(pos);
    DoUpdateAll();
}

std::int64_t ScrolledFirstByte(const TBytesData& data, TBytesField field, std::int64_t firstByte,
                               int clientWidth, const TBytesFieldMetrics& m) {
    const std::int64_t cursor = data.CursorByte();
    if (cursor < firstByte) {
        // A caret left of the shown bytes becomes the first byte shown.
        firstByte = cursor;
    }
    if (field == TBytesField::Char) {
        const std::int64_t fit = clientWidth / m.CharWidth;
        if (cursor > fit + firstByte - 1) {
            // With clientWidth 100 and CharWidth 8, 12 bytes fit; caret 20 and firstByte 0 give 9,
            // putting the caret last.
            firstByte = cursor - fit + 1;
        }
        return firstByte;
    }
    const int w = TBytesData::CellWidth(field, m);
    if ((cursor - firstByte) * w > clientWidth - w) {
        // With 24-pixel cells and clientWidth 100, caret 5 and firstByte 0 give 120 > 76, so the
        // field starts at 5 - 4 + 1 = 2.
        firstByte = std::clamp<std::int64_t>(cursor - clientWidth / w + 1, 0, data.Count());
    }
    return firstByte;
}
