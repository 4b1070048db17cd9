#include "dialogs/insert_bytes_form.h"

#include "core/grid_geometry.h"
#include "dialogs/access_keys.h"
#include "dialogs/bytes_edit.h"
#include "dialogs/find_form.h"
#include "dialogs/insert_bytes_form_data.h"
#include "dialogs/int_edit.h"
#include "i18n/language.h"
#include "view/bevel.h"
#include "view/speed_button.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int ResultOk = 1;
constexpr int ResultCancel = 2;

constexpr int FillWidth = 274;
constexpr int FillHeight = 24;

// The pattern's fields: kind, frame and label positions.
struct TFillPlace {
    const char* Kind;
    QPoint Panel;
    QPoint Label;
};
constexpr TFillPlace FillPlaces[] = {
    {"Hex", {57, 115}, {25, 119}},
    {"Dec", {57, 150}, {26, 154}},
    {"Char", {58, 185}, {25, 189}},
};

// The captions every mode shares; the title follows the mode.
constexpr TFormCaption Captions[] = {
    {"CountLabel", "Anzahl", "Count"},       {"HexLabel", "&Hex:", "&Hex:"},
    {"DecLabel", "&Dez:", "&Dec:"},          {"FillWithLabel", "Füllen mit", "Fill with"},
    {"HexFLabel", "He&x:", "He&x:"},         {"DecFLabel", "De&z:", "De&c:"},
    {"CharFLabel", "Cha&r:", "Cha&r:"},      {"OKButton", "OK", "OK"},
    {"CancelButton", "Abbrechen", "Cancel"},
};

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
    setFont(TFindForm::DialogFont());
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    // The count. The order of creation is the tab order.
    MakeFormLabel(*this, "CountLabel", 10, 4);
    QLabel* hex = MakeFormLabel(*this, "HexLabel", 25, 26);
    QLabel* dec = MakeFormLabel(*this, "DecLabel", 25, 61);
    Count.Build(*this, env, Data.CountData, {57, 22}, {58, 57}, *hex, *dec, this);
    MakeBevel(*this, "Bevel1", 4, 91, 370);

    // The pattern.
    MakeFormLabel(*this, "FillWithLabel", 10, 97);
    BuildFill(env);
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

    QWidget* const order[] = {Count.HexEdit, Count.DecEdit, Fill.Hex, Fill.Dec, Fill.Char, OK,
                              Cancel};
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }

    Data.FillData.OnChange = [this](TBytesData&) { UpdateOKButton(); };
    Data.CountData.OnChange3 = [this](const void*) { UpdateOKButton(); };
    ClickAccessKeysAtOnce(*this);
}

TInsertBytesForm::~TInsertBytesForm() {
    // The data outlives its fields.
    TNumberPair::Detach(Data.CountData);
    Data.CountData.OnChange3 = nullptr;
    Data.FillData.HexDataEdit = nullptr;
    Data.FillData.DecDataEdit = nullptr;
    Data.FillData.CharDataEdit = nullptr;
    Data.FillData.OnChange = nullptr;
}

void TInsertBytesForm::BuildFill(TEntryEnvironment& env) {
    TBytesData& data = Data.FillData;
    Fill.Hex = new THexDataEdit(env);
    Fill.Dec = new TDecDataEdit(env);
    Fill.Char = new TCharDataEdit(env);
    THexDataEdit* const edits[] = {Fill.Hex, Fill.Dec, Fill.Char};
    for (std::size_t k = 0; k < 3; ++k) {
        const TFillPlace& place = FillPlaces[k];
        const QString kind = QLatin1String(place.Kind);
        auto* frame = new QFrame(this);
        frame->setObjectName(kind + QStringLiteral("FPanel"));
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        frame->setGeometry(place.Panel.x(), place.Panel.y(), FillWidth, FillHeight);
        const int border = frame->frameWidth();
        THexDataEdit* edit = edits[k];
        edit->setObjectName(kind + QStringLiteral("FEdit"));
        edit->setParent(frame);
        edit->BytesData = &data;
        // The field is one grid line high and the frame closes around it.
        edit->setGeometry(border, border, FillWidth - 2 * border, env.Geo.LineHeight - 1);
        frame->setFixedHeight(edit->height() + 2 * border);
        Fill.Panels[k] = frame;

        const QByteArray label = (kind + QStringLiteral("FLabel")).toLatin1();
        MakeFormLabel(*this, label.constData(), place.Label.x(), place.Label.y())->setBuddy(edit);

        const QByteArray clear =
            (QStringLiteral("Clear") + kind + QStringLiteral("FSB")).toLatin1();
        Fill.Clear[k] = MakeClearButton(*this, clear.constData(), *frame, env.Geo.CharWidth);
        connect(Fill.Clear[k], &TModernSpeedButton::Clicked, this, [&data, edit] {
            data.Clear();
            edit->setFocus(Qt::OtherFocusReason);
        });
    }
    Fill.Hex->ArrowDownControl = Fill.Dec;
    Fill.Dec->ArrowUpControl = Fill.Hex;
    Fill.Dec->ArrowDownControl = Fill.Char;
    Fill.Char->ArrowUpControl = Fill.Dec;
    data.HexDataEdit = Fill.Hex;
    data.DecDataEdit = Fill.Dec;
    data.CharDataEdit = Fill.Char;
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
    OK->setEnabled(Data.CanConfirm());
}

void TInsertBytesForm::showEvent(QShowEvent* event) {
    // FormShow.
    SetCaptions();
    Count.HexEdit->setFocus(Qt::OtherFocusReason);
    UpdateOKButton();
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TInsertBytesForm::reject() {
    done(ResultCancel);
}
