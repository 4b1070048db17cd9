/*
 * Holds a shared number with change listeners, plus the key rules of a text field that edits that
 * number. A field changes DataStr, and CalcData then pushes its value into the TIntData, which
 * calls every listener. The other fields rebuild their text in DataChanged, while the sender keeps
 * what was typed.
 */
#include "core/int_data.h"

#include <algorithm>

void TIntData::SetValue(std::int32_t value, const void* sender) {
    if (value == Value) {
        return;
    }
    Value = value;
    // Empty listeners are skipped, and the rest run in the order 1, 2, 3 with the sender passed
    // on.
    for (const TListener* listener : {&OnChange1, &OnChange2, &OnChange3}) {
        if (*listener) {
            (*listener)(sender);
        }
    }
}

void TIntField::SetCursorPos(int pos) {
    CursorPos = std::clamp(pos, 0, MaxCursorPos());
}

bool TIntField::LegalChar(char32_t& c) const {
    if (c >= U'a' && c <= U'z') {
        c -= U'a' - U'A';
    }
    return (c >= U'0' && c <= U'9') || (Base == 16 && c >= U'A' && c <= U'F');
}

void TIntField::CalcDataStr() {
    DataStr.clear();
    std::int64_t v = IntData != nullptr ? IntData->Value : 0;
    // A value of 0 or below gives no digits and ends as "0"; 255 in base 16 gives "FF".
    while (v > 0) { // lowest digit first, turned round below
        const int digit = static_cast<int>(v % Base);
        DataStr.push_back(static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
        v /= Base;
    }
    std::reverse(DataStr.begin(), DataStr.end());
    if (DataStr.empty()) {
        DataStr.assign(1, '0');
    }
}

std::int64_t TIntField::ValueOf(const std::string& text) const {
    std::int64_t v = 0;
    for (const char c : text) {
        // Digits are taken as upper case, and the early return keeps v from overflowing on a long
        // text.
        v = v * Base + (c <= '9' ? c - '0' : c - 'A' + 10);
        if (v > MaxValue) {
            return MaxValue + 1; // no need to read on: too large is too large
        }
    }
    return v;
}

void TIntField::CalcData() {
    if (IntData != nullptr) {
        IntData->SetValue(static_cast<std::int32_t>(std::min(ValueOf(DataStr), MaxValue)), this);
    }
}

bool TIntField::Accept(const std::string& text) {
    if (ValueOf(text) > MaxValue) {
        return false;
    }
    DataStr = text;
    return true;
}

void TIntField::DataChanged(const void* sender) {
    if (sender == this) {
        return; // the field typed into keeps its own text, leading zeros and all
    }
    CalcDataStr();
    CursorPos = std::min(CursorPos, MaxCursorPos());
}

bool TIntField::KeyPress(char32_t c) {
    if (c == 8) {
        return DoBack();
    }
    if (CursorPos >= MaxLen() || !LegalChar(c)) {
        return false;
    }
    std::string text = DataStr;
    // With the caret at the end the digit is appended; anywhere else it overwrites the digit at
    // the caret.
    if (CursorPos == MaxCursorPos()) {
        text.push_back(static_cast<char>(c));
    } else {
        text[static_cast<std::size_t>(CursorPos)] = static_cast<char>(c);
    }
    // A text shown in full from the partner can have more digits than typing makes, and
    // overwriting them could say more than a field holds.
    if (!Accept(text)) {
        return false;
    }
    IChangedData();
    DoRight();
    return true;
}

bool TIntField::DoBack() {
    if (CursorPos > 0) {
        // Erasing the only digit leaves an empty text, whose value is 0.
        DataStr.erase(static_cast<std::size_t>(CursorPos - 1), 1);
    }
    IChangedData();
    SetCursorPos(CursorPos - 1);
    return true;
}

bool TIntField::DoDel() {
    if (CursorPos < MaxCursorPos()) {
        DataStr.erase(static_cast<std::size_t>(CursorPos), 1);
    }
    IChangedData();
    SetCursorPos(CursorPos);
    return true;
}

bool TIntField::DoIns() {
    // Inserts a 0 at the caret, so "12" with the caret at 1 becomes "102". At MaxLen digits
    // nothing is inserted, yet the value is still announced.
    if (MaxCursorPos() < MaxLen()) {
        std::string text = DataStr;
        text.insert(static_cast<std::size_t>(CursorPos), 1, '0');
        if (!Accept(text)) {
            return false;
        }
    }
    IChangedData();
    return true;
}
