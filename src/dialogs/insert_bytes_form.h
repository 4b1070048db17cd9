#pragma once

#include "dialogs/entry_control.h"
#include "dialogs/form_parts.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class TCharDataEdit;
class TDecDataEdit;
class THexDataEdit;
struct TInsertBytesFormData;

// The dialog of Insert bytes and Append bytes: a count in a linked hexadecimal and decimal field
// and the fill pattern in three linked byte-sequence fields. It is a window over
// TInsertBytesFormData, which keeps count and pattern from one showing to the next; the commands
// read that data after OK, which is enabled only for a count above 0 and a pattern of at least
// one byte. Results: 1 OK, 2 Cancel (also Escape and the close box).
class TInsertBytesForm : public QDialog {
    Q_OBJECT
public:
    // language is read at every showing.
    TInsertBytesForm(TInsertBytesFormData& data, TEntryEnvironment& env, const int& language,
                     QWidget* parent = nullptr);
    ~TInsertBytesForm() override;

    // The fill pattern's fields, in the order hexadecimal, decimal, characters: those of its
    // TSequenceFields, the frames under the name the callers know.
    struct TFillFields {
        std::array<QWidget*, 3> Panels{}; // bordered hosts of the three fields
        THexDataEdit* Hex = nullptr;
        TDecDataEdit* Dec = nullptr;
        TCharDataEdit* Char = nullptr;
        std::array<TModernSpeedButton*, 3> Clear{};
    };

    // The widgets, for tests and for the callers.
    const TNumberPair& CountFields() const { return Count; }
    const TFillFields& FillFields() const { return Fill; }
    QPushButton* OKButton() const { return OK; }
    QPushButton* CancelButton() const { return Cancel; }
    QLabel* Label(const char* name) const;

    static constexpr int ClientWidth = 378;
    static constexpr int ClientHeight = 272;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptions();
    void UpdateOKButton();

    TInsertBytesFormData& Data;
    const int& Language;
    TNumberPair Count;
    TFillFields Fill;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};
