#pragma once

#include <QPoint>

#include <array>
#include <span>

class QFrame;
class QLabel;
class QWidget;
class TBytesData;
class TCharDataEdit;
class TDecDataEdit;
class TDecIntEdit;
class THexDataEdit;
class THexIntEdit;
class TIntData;
class TModernSpeedButton;
struct TEntryEnvironment;

// Pieces the goto, the insert-bytes and the find dialog are built from.

// A caption of a named label or button, German and English.
struct TFormCaption {
    const char* Name;
    const char* German;
    const char* English;
};

// Sets the captions of the named children of form in the language; a label takes the room its
// text needs.
void SetFormCaptions(QWidget& form, std::span<const TFormCaption> captions, int language);

// A label named name at x, y.
QLabel* MakeFormLabel(QWidget& parent, const char* name, int x, int y);

// A clear button named name beside frame: 28 x 22, vertically centred on the frame, one grid
// character to its right.
TModernSpeedButton* MakeClearButton(QWidget& parent, const char* name, const QWidget& frame,
                                    int charWidth);

// A linked pair of number fields over one TIntData: the hexadecimal one in HexPanel, the decimal
// one in DecPanel, each frame closing around a field of ten grid digits, with a clear button
// beside it. The decimal field listens in OnChange1, the hexadecimal one in OnChange2; OnChange3
// stays the owner's. Down in the hexadecimal field goes to the decimal one, Up back. Built in
// place inside its form, whose clear buttons refer to it.
struct TNumberPair {
    QFrame* HexPanel = nullptr;
    QFrame* DecPanel = nullptr;
    THexIntEdit* HexEdit = nullptr;
    TDecIntEdit* DecEdit = nullptr;
    TModernSpeedButton* ClearHexSB = nullptr;
    TModernSpeedButton* ClearDecSB = nullptr;

    // Builds the pair in parent with the frames' top-left corners at hexAt and decAt;
    // the labels' access keys reach the fields. sender is what the clear buttons announce their
    // change as: the form.
    void Build(QWidget& parent, TEntryEnvironment& env, TIntData& data, QPoint hexAt, QPoint decAt,
               QLabel& hexLabel, QLabel& decLabel, const void* sender);
    // Takes the fields' listeners out of data, for a form that goes before its data.
    static void Detach(TIntData& data);

private:
    // 0 in both fields with their carets at the start, and the focus to field.
    void Clear(TIntData& data, const void* sender, QWidget* field);
};

// Where a TSequenceFields goes in its parent, hexadecimal, decimal and characters in that order.
// The widgets are named after the kind and Suffix: for "F" HexFPanel, HexFEdit, HexFLabel and
// ClearHexFSB, and likewise for Dec and Char.
struct TSequenceLayout {
    const char* Suffix = "";
    std::array<QPoint, 3> Frames{}; // the frames' top-left corners
    int FrameWidth = 0;
    std::array<QPoint, 3> Labels{}; // the labels' top-left corners
    // 0: a label takes the room its caption needs. Otherwise it is that wide and as high as its
    // frame, the caption centred vertically.
    int LabelWidth = 0;
};

// A linked byte sequence in three fields over one TBytesData: hexadecimal, decimal and
// characters, each one grid line high in a sunken frame, with a label whose access key reaches
// it and a clear button beside it that empties the data and hands the focus to the field. Down
// goes from one field to the next, Up back. The fields are the data's three views; its OnChange
// stays the owner's.
struct TSequenceFields {
    QWidget* Panel = nullptr;         // what the fields sit in
    std::array<QWidget*, 3> Frames{}; // bordered hosts of the three fields
    THexDataEdit* Hex = nullptr;
    TDecDataEdit* Dec = nullptr;
    TCharDataEdit* Char = nullptr;
    std::array<TModernSpeedButton*, 3> Clear{};

    // Builds the fields in parent; the order of creation is the tab order.
    void Build(QWidget& parent, TEntryEnvironment& env, TBytesData& data,
               const TSequenceLayout& layout);
    // Takes the fields out of data, for a form that goes before its data.
    static void Detach(TBytesData& data);
};
