#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// One of the three fields that show a byte sequence, as the sequence sees it.
class TBytesDataView {
public:
    virtual ~TBytesDataView() = default;
    // Repaints the field (and restarts its caret blink).
    virtual void DoUpdate() = 0;
    virtual bool Focused() const = 0;
};

// The kinds of byte-sequence field: two hexadecimal digits, three decimal digits or one
// character per byte.
enum class TBytesField { Hex, Dec, Char };

// What a key did in a byte-sequence field.
enum class TKeyOutcome {
    Done,    // the key did its work
    Refused, // nothing changed; the field beeps
    Clamped, // a decimal entry above 255 was stored as 255; the field beeps
};

// The pixel metrics a byte-sequence field is drawn and clicked with (those of the grid).
struct TBytesFieldMetrics {
    int CharWidth = 8;
    int GapLeft = 3;
    int GapRight = 4;
};

// A byte sequence edited in three linked fields with one shared caret: three caret positions per
// byte (the hexadecimal field uses the first two, the decimal field all three, the character
// field the first), and 3 * Count is the append position behind the last byte.
class TBytesData {
public:
    TBytesData() = default;
    TBytesData(const TBytesData&) = delete;
    TBytesData& operator=(const TBytesData&) = delete;

    std::vector<std::uint8_t> Bytes;
    std::int64_t CursorPos = 0;
    TBytesDataView* HexDataEdit = nullptr;
    TBytesDataView* DecDataEdit = nullptr;
    TBytesDataView* CharDataEdit = nullptr;
    std::function<void(TBytesData&)> OnChange;

    std::int64_t Count() const { return static_cast<std::int64_t>(Bytes.size()); }
    const std::uint8_t* Data() const { return Bytes.data(); }
    std::int64_t CursorByte() const { return CursorPos / 3; }
    int CursorPosInByte() const { return static_cast<int>(CursorPos % 3); }
    bool AtAppendPosition() const { return CursorPos == 3 * Count(); }

    // Empties the sequence and puts the caret at its start.
    void Clear();
    // Replaces the sequence (a dialog's initial pattern), caret at the start.
    void Assign(std::vector<std::uint8_t> bytes);
    // Repaints the three fields and tells the owner.
    void DoUpdateAll();
    bool OneIsFocused() const;

    // Caret moves; each ends with DoUpdateAll.
    void DoLeft(TBytesField field);
    void DoRight(TBytesField field);
    void DoHome();
    void DoEnd();
    // A field that gets the focus puts the caret on the first digit of its byte.
    void FocusSnap();
    // Editing; each ends with DoUpdateAll.
    void DoBack();
    void DoDel();
    void DoIns();
    // A typed character (anything but Backspace). The character field takes it in Windows-1252.
    TKeyOutcome DoChar(TBytesField field, char32_t c);

    // The caret for a click at x of a field showing the sequence from byte firstByte.
    void PlaceFromClick(TBytesField field, int x, std::int64_t firstByte,
                        const TBytesFieldMetrics& m);

    static int CellCharCount(TBytesField field);
    static int CellWidth(TBytesField field, const TBytesFieldMetrics& m);

private:
    void SetCursor(std::int64_t pos);
    TKeyOutcome HexDigit(char32_t c);
    TKeyOutcome DecDigit(char32_t c);
    TKeyOutcome Character(char32_t c);
    // The caret's byte, appended as 00 first when the caret is at the append position.
    std::uint8_t& TargetByte();
};

// The first byte a field shows so that the caret's cell stays wholly visible, from the one it
// showed before.
std::int64_t ScrolledFirstByte(const TBytesData& data, TBytesField field, std::int64_t firstByte,
                               int clientWidth, const TBytesFieldMetrics& m);
