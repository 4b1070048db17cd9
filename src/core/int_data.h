#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The number a pair of linked number fields edits. Listeners get the field (or form) that caused
// the change, so the field that was typed into can keep its own text.
class TIntData {
public:
    using TListener = std::function<void(const void* sender)>;

    std::int32_t Value = 0;
    TListener OnChange1; // by convention the decimal field
    TListener OnChange2; // by convention the hexadecimal field
    TListener OnChange3; // by convention the owning dialog's check of its OK button

    // A new value calls the listeners in their order; the value already held calls none.
    void SetValue(std::int32_t value, const void* sender);
};

// What the keyboard does in a number field, without the widget: the digits as shown, the caret
// and the rules of every key. The hexadecimal and the decimal field differ only in their base.
class TIntField {
public:
    // The largest value a field can hold.
    static constexpr std::int64_t MaxValue = 2147483647;

    explicit TIntField(int base) : Base(base) {}

    const int Base; // 16 or 10
    TIntData* IntData = nullptr;
    std::string DataStr = "0"; // upper-case digits
    int CursorPos = 0;

    // The longest text that typing may produce: 7 hexadecimal or 9 decimal digits.
    int MaxLen() const { return Base == 16 ? 7 : 9; }
    int MaxCursorPos() const { return static_cast<int>(DataStr.size()); }
    void SetCursorPos(int pos);

    // Upper-cases c in place; whether it is a digit of the base.
    bool LegalChar(char32_t& c) const;

    // The text of the shared value, in full even when longer than MaxLen.
    void CalcDataStr();
    // The shared value of the text, announced with this field as the sender.
    void CalcData();
    void IChangedData() { CalcData(); }

    // The listener: another sender's change rebuilds the text.
    void DataChanged(const void* sender);

    // The keys. Those that may refuse answer false for the beep; a refused key changes nothing.
    bool KeyPress(char32_t c); // a typed character; 8 is Backspace
    void DoLeft() { SetCursorPos(CursorPos - 1); }
    void DoRight() { SetCursorPos(CursorPos + 1); }
    void DoHome() { SetCursorPos(0); }
    void DoEnd() { SetCursorPos(MaxCursorPos()); }
    bool DoBack();
    bool DoDel();
    bool DoIns();

private:
    // The value of a text; above MaxValue when the text says more than a field can hold.
    std::int64_t ValueOf(const std::string& text) const;
    // Takes text as the new digits when its value fits; false leaves everything as it was.
    bool Accept(const std::string& text);
};
