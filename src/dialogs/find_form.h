#pragma once

#include "dialogs/entry_control.h"
#include "dialogs/form_parts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TBytesData;
struct TFindFormData;

// The one dialog behind Find, Replace and Find and mark: the pattern in three linked fields, in
// replace mode the replacement in three more, in find-and-mark mode the six colours, and the
// options. It is a window over TFindFormData, which keeps everything between two showings; the
// commands read that data after the dialog closed. Results: 1 OK, 4 All, 2 Cancel (also Escape
// and the close box).
class TFindForm : public QDialog {
    Q_OBJECT
public:
    // language is read at every showing.
    TFindForm(TFindFormData& data, TEntryEnvironment& env, const int& language,
              QWidget* parent = nullptr);
    ~TFindForm() override;

    // The widgets, for tests and for the commands' callers. A sequence's Panel is the find or the
    // replace panel.
    const TSequenceFields& FindFields() const { return F; }
    const TSequenceFields& ReplaceFields() const { return R; }
    QWidget* MarkPanel() const { return MarkPanelW; }
    QWidget* OptionPanel() const { return OptionPanelW; }
    QWidget* ButtonPanel() const { return ButtonPanelW; }
    QRadioButton* ColorRadio(int code) const {
        return ColorRadios[static_cast<std::size_t>(code - 1)];
    }
    QWidget* ColorShape(int code) const { return Shapes[static_cast<std::size_t>(code - 1)]; }
    QCheckBox* CaseCB() const { return CaseBox; }
    QCheckBox* ConfirmCB() const { return ConfirmBox; }
    QRadioButton* BeginCursorRB() const { return BeginCursor; }
    QRadioButton* BeginStartEndRB() const { return BeginStartEnd; }
    QRadioButton* DirectionDownRB() const { return DirectionDown; }
    QRadioButton* DirectionUpRB() const { return DirectionUp; }
    QPushButton* OKButton() const { return OK; }
    QPushButton* AllButton() const { return All; }
    QPushButton* CancelButton() const { return Cancel; }
    QLabel* Label(const char* name) const;

    static constexpr int ClientWidth = 378;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildSequence(TSequenceFields& s, TBytesData& data, const char* prefix);
    void BuildMarkPanel();
    void BuildOptionPanel();
    void BuildButtonPanel();
    void FormShow();
    void SetCaptions();
    void UpdateButtons();
    void OKButtonClick();
    void AllButtonClick();

    TFindFormData& Data;
    TEntryEnvironment& Env;
    const int& Language;
    TSequenceFields F;
    TSequenceFields R;
    QWidget* MarkPanelW = nullptr;
    std::array<QRadioButton*, 6> ColorRadios{};
    std::array<QWidget*, 6> Shapes{};
    QWidget* OptionPanelW = nullptr;
    QCheckBox* CaseBox = nullptr;
    QCheckBox* ConfirmBox = nullptr;
    QRadioButton* BeginCursor = nullptr;
    QRadioButton* BeginStartEnd = nullptr;
    QRadioButton* DirectionDown = nullptr;
    QRadioButton* DirectionUp = nullptr;
    QWidget* ButtonPanelW = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* All = nullptr;
    QPushButton* Cancel = nullptr;
};
