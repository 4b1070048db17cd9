#pragma once

#include "core/int_data.h"
#include "dialogs/entry_control.h"

#include <QSize>

// The hexadecimal number field: up to seven digits typed (a value from the decimal partner is
// shown in full), drawn like the grid's cells. Every keystroke changes the shared TIntData at
// once, so the partner follows.
class THexIntEdit : public TEntryControl {
    Q_OBJECT
public:
    THexIntEdit(TEntryEnvironment& env, QWidget* parent = nullptr) : THexIntEdit(env, 16, parent) {}

    // The field's model: its digits, caret and key rules.
    TIntField& Field() { return Digits; }
    const TIntField& Field() const { return Digits; }
    // Attaches the shared value and shows it.
    void SetIntData(TIntData* data);
    // The listener that goes into the shared value's OnChange slot.
    void DataChanged(const void* sender);

    // Room for ten digits in the grid's cells.
    static QSize ClientSizeFor(const TGridGeometry& geo);

protected:
    THexIntEdit(TEntryEnvironment& env, int base, QWidget* parent);

    void KeyDown(int key) override;
    void KeyPress(char32_t c) override;
    void FocusChanged(bool) override {}
    void MouseDown(int x) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Refuse(bool done);

    TIntField Digits;
};

// The decimal number field: up to nine digits typed.
class TDecIntEdit : public THexIntEdit {
    Q_OBJECT
public:
    TDecIntEdit(TEntryEnvironment& env, QWidget* parent = nullptr) : THexIntEdit(env, 10, parent) {}
};
