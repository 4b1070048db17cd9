#pragma once

#include "core/bytes_data.h"
#include "dialogs/entry_control.h"

#include <cstdint>

// The hexadecimal field of a byte sequence: one two-digit cell per byte, scrolled sideways so
// that the caret's cell stays wholly visible. While a partner field has the focus, the caret's
// byte shows as a grey cell.
class THexDataEdit : public TEntryControl, public TBytesDataView {
    Q_OBJECT
public:
    THexDataEdit(TEntryEnvironment& env, QWidget* parent = nullptr)
        : THexDataEdit(env, TBytesField::Hex, parent) {}

    TBytesData* BytesData = nullptr;
    // The first byte shown (the sideways scroll position); follows the caret when painted.
    std::int64_t FirstByte = 0;

    TBytesField Kind() const { return FieldKind; }
    TBytesFieldMetrics Metrics() const;
    int CellWidth() const { return TBytesData::CellWidth(FieldKind, Metrics()); }

    // TBytesDataView
    void DoUpdate() override { TEntryControl::DoUpdate(); }
    bool Focused() const override { return hasFocus(); }

protected:
    THexDataEdit(TEntryEnvironment& env, TBytesField kind, QWidget* parent);

    void KeyDown(int key) override;
    void KeyPress(char32_t c) override;
    void FocusChanged(bool in) override;
    void MouseDown(int x) override;
    void paintEvent(QPaintEvent* event) override;

    // The text of a byte in this field.
    QString ByteText(std::uint8_t b) const;
    void PaintCellsView(QPainter& p);
    void PaintCharsView(QPainter& p);

private:
    const TBytesField FieldKind;
};

// The decimal field: one three-digit cell per byte, with the digit rules that keep a byte
// within 255.
class TDecDataEdit : public THexDataEdit {
    Q_OBJECT
public:
    TDecDataEdit(TEntryEnvironment& env, QWidget* parent = nullptr)
        : THexDataEdit(env, TBytesField::Dec, parent) {}
};

// The character field: the bytes as one run of the grid's characters; a typed character becomes
// its Windows-1252 code.
class TCharDataEdit : public THexDataEdit {
    Q_OBJECT
public:
    TCharDataEdit(TEntryEnvironment& env, QWidget* parent = nullptr)
        : THexDataEdit(env, TBytesField::Char, parent) {}
};
