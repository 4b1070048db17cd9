#pragma once

#include "dialogs/entry_control.h"
#include "dialogs/form_parts.h"

#include <QDialog>

class QLabel;
class QPushButton;
struct TGotoFormData;

// The goto dialog, which also asks for the count of Delete bytes: one number in a linked
// hexadecimal and decimal field. It is a window over TGotoFormData; the caller presets the number
// there before showing and reads it after OK. Results: 1 OK, 2 Cancel (also Escape and the close
// box).
class TGotoForm : public QDialog {
    Q_OBJECT
public:
    // language is read at every showing.
    TGotoForm(TGotoFormData& data, TEntryEnvironment& env, const int& language,
              QWidget* parent = nullptr);
    ~TGotoForm() override;

    // The widgets, for tests and for the callers.
    const TNumberPair& NumberFields() const { return Number; }
    QPushButton* OKButton() const { return OK; }
    QPushButton* CancelButton() const { return Cancel; }
    QLabel* Label(const char* name) const;

    static constexpr int ClientWidth = 199;
    static constexpr int ClientHeight = 158;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptions();

    TGotoFormData& Data;
    const int& Language;
    TNumberPair Number;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};
