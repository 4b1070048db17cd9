/*
 * Builds the fixed-size Goto dialog, which also asks for the count for Delete bytes. Each showing
 * renews only its captions, focus and position. The number lives in Data.NumberData, shown through
 * a TNumberPair. OK closes with 1, while Cancel, Escape and the close box close with 2 through
 * reject. GotoMode picks both the title and the heading.
 */
#include "dialogs/goto_form.h"

#include "core/goto_form_data.h"
#include "dialogs/access_keys.h"
#include "dialogs/int_edit.h"
#include "i18n/language.h"
#include "widgets/bevel.h"
#include "widgets/dialog_window.h"

#include <QLabel>
#include <QPushButton>

namespace {

// These are the dialog's exit codes, which the callers compare against.
constexpr int ResultOk = 1;
constexpr int ResultCancel = 2;

// The captions every mode shares; the title and MainLabel follow the mode.
constexpr TFormCaption Captions[] = {
    {"HexLabel", "&Hex:", "&Hex:"},
    {"DecLabel", "&Dez:", "&Dec:"},
    {"OKButton", "OK", "OK"},
    {"CancelButton", "Abbrechen", "Cancel"},
};

} // namespace

TGotoForm::TGotoForm(TGotoFormData& data, TEntryEnvironment& env, const int& language,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Data(data), Language(language) {
    setObjectName(QStringLiteral("GotoForm"));
    setFont(DialogFont());
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    // The labels are made before Number.Build, which makes them the fields' buddies.
    QLabel* main = MakeFormLabel(*this, "MainLabel", 9, 8);
    QLabel* hex = MakeFormLabel(*this, "HexLabel", 24, 33);
    QLabel* dec = MakeFormLabel(*this, "DecLabel", 24, 72);
    // The form is the sender the clear buttons announce their change as.
    Number.Build(*this, env, Data.NumberData, {57, 29}, {57, 68}, *hex, *dec, this);
    // The heading's access key leads to the number too.
    main->setBuddy(Number.HexEdit);

    auto* bevel = new TBevel(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setGeometry(3, 105, 193, 2);

    OK = new QPushButton(this);
    OK->setObjectName(QStringLiteral("OKButton"));
    OK->setDefault(true);
    OK->setGeometry(17, 121, 75, 25);
    Cancel = new QPushButton(this);
    Cancel->setObjectName(QStringLiteral("CancelButton"));
    Cancel->setGeometry(107, 121, 75, 25);
    connect(OK, &QPushButton::clicked, this, [this] { done(ResultOk); });
    // Cancel goes through reject, so it gives the same result as Escape.
    connect(Cancel, &QPushButton::clicked, this, &TGotoForm::reject);

    setTabOrder(Number.HexEdit, Number.DecEdit);
    setTabOrder(Number.DecEdit, OK);
    setTabOrder(OK, Cancel);
    ClickAccessKeysAtOnce(*this);
}

// Detach removes the edits' listeners, so later changes to NumberData no longer call into
// destroyed fields.
TGotoForm::~TGotoForm() {
    // The data outlives its fields.
    TNumberPair::Detach(Data.NumberData);
}

QLabel* TGotoForm::Label(const char* name) const {
    return findChild<QLabel*>(QLatin1String(name));
}

void TGotoForm::SetCaptions() {
    // Language is read through a reference at each showing, so a language switch between showings
    // takes effect.
    const int lang = Language;
    SetFormCaptions(*this, Captions, lang);
    setWindowTitle(QString::fromUtf8(Data.GotoMode ? Tr(lang, "Gehe zu", "Goto")
                                                   : Tr(lang, "Bytes löschen", "Delete bytes")));
    QLabel* main = Label("MainLabel");
    main->setText(QString::fromUtf8(Data.GotoMode ? Tr(lang, "&Position:", "&Position:")
                                                  : Tr(lang, "&Anzahl:", "&Count:")));
    main->adjustSize();
}

void TGotoForm::showEvent(QShowEvent* event) {
    // Each opening takes the captions of its mode and language and starts in the hex field.
    SetCaptions();
    // The hex field receives the focus before the window appears, so typing starts there.
    Number.HexEdit->setFocus(Qt::OtherFocusReason);
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

// QDialog's own reject would end with 0. This one gives 2, the same as Cancel, for Escape and the
// close box as well.
void TGotoForm::reject() {
    done(ResultCancel);
}
