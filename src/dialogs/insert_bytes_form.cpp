/*
 * Builds the Insert bytes dialog, which also serves as Append bytes: a count in a hex/decimal
 * TNumberPair over Data.CountData and a fill pattern in three linked fields over Data.FillData.
 * The form hooks OnChange3 of the count and OnChange of the pattern, so every change rechecks
 * Data.CanConfirm and enables or disables OK. Each showing runs that check once more. AppendMode
 * changes only the title. The destructor undoes every hook and view link because the data outlives
 * the form.
 */
#include "dialogs/insert_bytes_form.h"

#include "core/insert_bytes_form_data.h"
#include "dialogs/access_keys.h"
#include "dialogs/bytes_edit.h"
#include "dialogs/int_edit.h"
#include "i18n/language.h"
#include "widgets/bevel.h"
#include "widgets/dialog_window.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int ResultOk = 1;
constexpr int ResultCancel = 2;

// The pattern's fields.
constexpr TSequenceLayout FillLayout{
    .Suffix = "F",
    .Frames = {{{57, 115}, {57, 150}, {58, 185}}},
    .FrameWidth = 274,
    .Labels = {{{25, 119}, {26, 154}, {25, 189}}},
};

// The captions every mode shares; the title follows the mode.
constexpr TFormCaption Captions[] = {
    {"CountLabel", "Anzahl", "Count"},       {"HexLabel", "&Hex:", "&Hex:"},
    {"DecLabel", "&Dez:", "&Dec:"},          {"FillWithLabel", "Füllen mit", "Fill with"},
    {"HexFLabel", "He&x:", "He&x:"},         {"DecFLabel", "De&z:", "De&c:"},
    {"CharFLabel", "Cha&r:", "Cha&r:"},      {"OKButton", "OK", "OK"},
    {"CancelButton", "Abbrechen", "Cancel"},
};

// The bevel is a separator line two pixels high.
void MakeBevel(QWidget& parent, const char* name, int x, int y, int width) {
    auto* bevel = new TBevel(&parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setGeometry(x, y, width, 2);
}

} // namespace

TInsertBytesForm::TInsertBytesForm(TInsertBytesFormData& data, TEntryEnvironment& env,
                                   const int& language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Data(data), Language(language) {
    setObjectName(QStringLiteral("InsertBytesForm"));
    setFont(DialogFont());
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    // The count. The order of creation is the tab order.
    MakeFormLabel(*this, "CountLabel", 10, 4);
    QLabel* hex = MakeFormLabel(*this, "HexLabel", 25, 26);
    QLabel* dec = MakeFormLabel(*this, "DecLabel", 25, 61);
    // The count's fields must exist before the tab order below refers to them.
    Count.Build(*this, env, Data.CountData, {57, 22}, {58, 57}, *hex, *dec, this);
    MakeBevel(*this, "Bevel1", 4, 91, 370);

    // The pattern.
    MakeFormLabel(*this, "FillWithLabel", 10, 97);
    // The fields are built in a local whose pointers are copied into Fill. The clear-button
    // lambdas capture only the data and an edit, so they outlive the local.
    TSequenceFields fill;
    fill.Build(*this, env, Data.FillData, FillLayout);
    Fill = {fill.Frames, fill.Hex, fill.Dec, fill.Char, fill.Clear};
    MakeBevel(*this, "Bevel2", 4, 219, 370);

    OK = new QPushButton(this);
    OK->setObjectName(QStringLiteral("OKButton"));
    OK->setDefault(true);
    OK->setGeometry(97, 235, 75, 25);
    Cancel = new QPushButton(this);
    Cancel->setObjectName(QStringLiteral("CancelButton"));
    Cancel->setGeometry(206, 235, 75, 25);
    connect(OK, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(Cancel, &QPushButton::clicked, this, &TInsertBytesForm::reject);

    // The order is set explicitly, chaining each widget to the next: six calls for seven widgets.
    QWidget* const order[] = {Count.HexEdit, Count.DecEdit, Fill.Hex, Fill.Dec, Fill.Char, OK,
                              Cancel};
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }

    // Both callbacks capture this, which is why the destructor clears them.
    Data.FillData.OnChange = [this](TBytesData&) { UpdateOKButton(); };
    Data.CountData.OnChange3 = [this](const void*) { UpdateOKButton(); };
    ClickAccessKeysAtOnce(*this);
}

// The form clears its own callbacks as well as the field links, because they point back into this
// form.
TInsertBytesForm::~TInsertBytesForm() {
    // The data outlives its fields.
    TNumberPair::Detach(Data.CountData);
    Data.CountData.OnChange3 = nullptr;
    TSequenceFields::Detach(Data.FillData);
    Data.FillData.OnChange = nullptr;
}

QLabel* TInsertBytesForm::Label(const char* name) const {
    return findChild<QLabel*>(QLatin1String(name));
}

void TInsertBytesForm::SetCaptions() {
    const int lang = Language;
    SetFormCaptions(*this, Captions, lang);
    setWindowTitle(QString::fromUtf8(Data.AppendMode ? Tr(lang, "Bytes anfügen", "Append bytes")
                                                     : Tr(lang, "Bytes einfügen", "Insert bytes")));
}

void TInsertBytesForm::UpdateOKButton() {
    // The rule for confirming lives in the data, so the form only shows its verdict.
    OK->setEnabled(Data.CanConfirm());
}

void TInsertBytesForm::showEvent(QShowEvent* event) {
    // Each opening takes the captions of its mode and language, starts in the hex field and
    // enables OK for the count it shows.
    SetCaptions();
    Count.HexEdit->setFocus(Qt::OtherFocusReason);
    // OK is set here because the preset count and pattern may have changed since the last showing
    // without any callback.
    UpdateOKButton();
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TInsertBytesForm::reject() {
    // This gives 2 instead of QDialog's 0, matching Cancel for Escape and the close box.
    done(ResultCancel);
}
