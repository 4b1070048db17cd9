/*
 * Builds and runs the find, replace and find-and-mark dialog over one TFindFormData. The
 * constructor makes the find and replace sequence fields, the mark colour panel, the option panel
 * and the button panel, each a full-width panel. Every showing retitles the form by mode, shows
 * only the panels the mode needs, loads the options from the data and stacks the visible panels
 * above the buttons. The option and colour controls write their state back into the data as they
 * change. OK and All set Accepted, and the find sequence's OnChange keeps both enabled only while
 * it holds bytes.
 */
#include "dialogs/find_form.h"

#include "dialogs/access_keys.h"
#include "dialogs/bytes_edit.h"
#include "i18n/language.h"
#include "search/find_form_data.h"
#include "widgets/bevel.h"
#include "widgets/dialog_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <tuple>
#include <utility>

namespace {

constexpr int SequencePanelHeight = 128;
constexpr int MarkPanelHeight = 56;
constexpr int OptionPanelHeight = 70;
constexpr int ButtonPanelHeight = 55;
constexpr int FieldLeft = 56;
constexpr int LabelLeft = 8;

// Both sequences' fields; the labels span the room left of the frames.
constexpr TSequenceLayout SequenceLayout{
    .Frames = {{{FieldLeft, 22}, {FieldLeft, 57}, {FieldLeft, 92}}},
    .FrameWidth = 274,
    .Labels = {{{LabelLeft, 22}, {LabelLeft, 57}, {LabelLeft, 92}}},
    .LabelWidth = FieldLeft - LabelLeft,
};
constexpr int ButtonWidth = 85;
constexpr int ButtonHeight = 25;

// The fixed captions; the mode-dependent ones are set in SetCaptions.
constexpr TFormCaption Captions[] = {
    {"FLabel", "Suchen nach:", "To find:"},
    {"HexFLabel", "&Hex:", "&Hex:"},
    {"DecFLabel", "&Dez:", "&Dec:"},
    {"CharFLabel", "&Char:", "&Char:"},
    {"MarkLabel", "Markieren mit:", "Mark with:"},
    {"RLabel", "Ersetzen durch:", "Replace by:"},
    {"HexRLabel", "He&x:", "He&x:"},
    {"DecRLabel", "De&z:", "D&ec:"},
    {"CharRLabel", "Cha&r:", "Cha&r:"},
    {"OptionLabel", "Optionen:", "Options:"},
    {"CaseCB", "Groß-/&Kleinschreib.", "Case &sensitive"},
    {"ConfirmCB", "Mit &Bestätigung", "&Prompt on replace"},
    {"DirectionLabel", "Richtung:", "Direction:"},
    {"DirectionDownRB", "&Vorwärts", "&Forward"},
    {"DirectionUpRB", "Rück&wärts", "&Backward"},
    {"BeginLabel", "Beginn:", "Origin:"},
    {"BeginCursorRB", "Ab Cur&sor", "Fr&om cursor"},
    {"BeginStartEndRB", "&Textanfang/-ende", "E&ntire scope"},
    {"OKButton", "OK", "OK"},
    {"CancelButton", "Abbrechen", "Cancel"},
};

// A colour field: a filled rectangle with a black outline; a press on it picks its colour.
class TColorShape : public QWidget {
public:
    TColorShape(QColor color, QWidget* parent) : QWidget(parent), Color(color) {}
    // Called on any press on the shape when set; the mark panel sets it to check the shape's radio
    // button.
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Color);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (OnMouseDown) {
            OnMouseDown();
        }
        event->accept();
    }

private:
    QColor Color;
};

// Names the widget and hands it back, so a widget can be made, named and placed in one expression;
// SetCaptions and Label find widgets by these names.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TFindForm::TFindForm(TFindFormData& data, TEntryEnvironment& env, const int& language,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Data(data), Env(env), Language(language) {
    setObjectName(QStringLiteral("FindForm"));
    setFont(DialogFont());
    setModal(true);
    // The fields are made in the order Tab walks them.
    BuildSequence(F, Data.FindData, "F");
    BuildSequence(R, Data.ReplaceData, "R");
    // Only the find bytes' changes update the buttons, since UpdateButtons looks at the find bytes
    // alone.
    Data.FindData.OnChange = [this](TBytesData&) { UpdateButtons(); };
    BuildMarkPanel();
    BuildOptionPanel();
    BuildButtonPanel();
    ClickAccessKeysAtOnce(*this);
    // Only the width is fixed here; FormShow sets the height once it knows which panels show.
    setFixedWidth(ClientWidth);
}

TFindForm::~TFindForm() {
    // The data outlives its fields: they let go of it here.
    for (TBytesData* d : {&Data.FindData, &Data.ReplaceData}) {
        // Clearing OnChange leaves no callback into this form in data that outlives it.
        TSequenceFields::Detach(*d);
        d->OnChange = nullptr;
    }
}

void TFindForm::BuildSequence(TSequenceFields& s, TBytesData& data, const char* prefix) {
    const QString p = QLatin1String(prefix);
    auto* panel = new QWidget(this);
    // The prefix F gives FindPanel, FLabel and Bevel2; any other prefix gives the replace names.
    panel->setObjectName(p == "F" ? QStringLiteral("FindPanel") : QStringLiteral("ReplacePanel"));
    panel->setGeometry(0, 0, ClientWidth, SequencePanelHeight);
    MakeFormLabel(*panel, p == "F" ? "FLabel" : "RLabel", 8, 4);
    TSequenceLayout layout = SequenceLayout;
    // Each sequence gets its own copy of the shared layout, differing only in the suffix.
    layout.Suffix = prefix;
    s.Build(*panel, Env, data, layout);
    Named(new TBevel(panel), p == "F" ? "Bevel2" : "Bevel1")
        ->setGeometry(8, SequencePanelHeight - 4, ClientWidth - 16, 2);
}

void TFindForm::BuildMarkPanel() {
    MarkPanelW = Named(new QWidget(this), "MarkPanel");
    MarkPanelW->setGeometry(0, 0, ClientWidth, MarkPanelHeight);
    MakeFormLabel(*MarkPanelW, "MarkLabel", 8, 4);
    static const char* const radios[] = {"RRadioButton", "GRadioButton", "BRadioButton",
                                         "CRadioButton", "MRadioButton", "YRadioButton"};
    static const char* const shapes[] = {"RShape", "GShape", "BShape",
                                         "CShape", "MShape", "ShapeY"};
    static const QColor colors[] = {QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(0, 0, 255),
                                    QColor(0, 255, 255), QColor(255, 0, 255), QColor(255, 255, 0)};
    for (std::size_t k = 0; k < 6; ++k) {
        // The colours are 58 pixels apart: the radios sit at x 16, 74, 132, 190, 248 and 306, each
        // with its colour 20 pixels to the right.
        const int x = 16 + static_cast<int>(k) * 58;
        auto* radio = Named(new QRadioButton(MarkPanelW), radios[k]);
        radio->setGeometry(x, 24, 18, 16);
        // Mark codes run 1 to 6 in the order red, green, blue, cyan, magenta, yellow.
        const auto code = static_cast<std::uint8_t>(k + 1);
        connect(radio, &QRadioButton::toggled, this, [this, code](bool on) {
            // Toggled also fires for the radio going off; only the one turning on writes its code.
            if (on) {
                Data.MarkCode = code;
            }
        });
        auto* shape = Named(new TColorShape(colors[k], MarkPanelW), shapes[k]);
        shape->setGeometry(x + 20, 26, 24, 12);
        // A press on the colour checks its radio, whose toggled handler then sets MarkCode.
        shape->OnMouseDown = [radio] { radio->setChecked(true); };
        ColorRadios[k] = radio;
        Shapes[k] = shape;
    }
    Named(new TBevel(MarkPanelW), "Bevel3")
        ->setGeometry(8, MarkPanelHeight - 4, ClientWidth - 16, 2);
}

void TFindForm::BuildOptionPanel() {
    OptionPanelW = Named(new QWidget(this), "OptionPanel");
    OptionPanelW->setGeometry(0, 0, ClientWidth, OptionPanelHeight);
    MakeFormLabel(*OptionPanelW, "OptionLabel", 8, 4);
    CaseBox = Named(new QCheckBox(OptionPanelW), "CaseCB");
    CaseBox->setGeometry(16, 22, 122, 18);
    ConfirmBox = Named(new QCheckBox(OptionPanelW), "ConfirmCB");
    ConfirmBox->setGeometry(16, 44, 122, 18);
    connect(CaseBox, &QCheckBox::toggled, this, [this](bool on) { Data.CaseCB = on; });
    connect(ConfirmBox, &QCheckBox::toggled, this, [this](bool on) { Data.ConfirmCB = on; });

    // Each radio group in a panel of its own, so the two groups are exclusive apart: a heading
    // and two buttons, one below the other.
    const auto group = [this](const char* panel, int left, int width, const char* heading,
                              const char* first, const char* second) {
        auto* box = Named(new QWidget(OptionPanelW), panel);
        box->setGeometry(left, 0, width, OptionPanelHeight - 4);
        MakeFormLabel(*box, heading, 0, 4);
        auto* a = Named(new QRadioButton(box), first);
        a->setGeometry(0, 22, width - 2, 18);
        auto* b = Named(new QRadioButton(box), second);
        b->setGeometry(0, 44, width - 2, 18);
        return std::pair{a, b};
    };
    std::tie(BeginCursor, BeginStartEnd) =
        group("BeginPanel", 144, 112, "BeginLabel", "BeginCursorRB", "BeginStartEndRB");
    std::tie(DirectionDown, DirectionUp) =
        group("DirectionPanel", 264, 106, "DirectionLabel", "DirectionDownRB", "DirectionUpRB");
    // Only one button of each pair is connected: checking its partner unchecks it, and that toggle
    // writes false into the data.
    connect(BeginCursor, &QRadioButton::toggled, this,
            [this](bool on) { Data.BeginCursorRB = on; });
    connect(DirectionUp, &QRadioButton::toggled, this,
            [this](bool on) { Data.DirectionUpRB = on; });

    Named(new TBevel(OptionPanelW), "Bevel5")
        ->setGeometry(8, OptionPanelHeight - 2, ClientWidth - 16, 2);
}

void TFindForm::BuildButtonPanel() {
    ButtonPanelW = Named(new QWidget(this), "ButtonPanel");
    ButtonPanelW->setGeometry(0, 0, ClientWidth, ButtonPanelHeight);
    // The buttons are centred vertically at (55 - 25) / 2 = 15; FormShow sets their x.
    const int top = (ButtonPanelHeight - ButtonHeight) / 2;
    OK = Named(new QPushButton(ButtonPanelW), "OKButton");
    OK->setDefault(true);
    All = Named(new QPushButton(ButtonPanelW), "AllButton");
    Cancel = Named(new QPushButton(ButtonPanelW), "CancelButton");
    for (QPushButton* b : {OK, All, Cancel}) {
        b->setGeometry(0, top, ButtonWidth, ButtonHeight);
    }
    connect(OK, &QPushButton::clicked, this, &TFindForm::OKButtonClick);
    connect(All, &QPushButton::clicked, this, &TFindForm::AllButtonClick);
    connect(Cancel, &QPushButton::clicked, this, &TFindForm::reject);
}

QLabel* TFindForm::Label(const char* name) const {
    return findChild<QLabel*>(QLatin1String(name));
}

void TFindForm::SetCaptions() {
    const int lang = Language;
    for (const TFormCaption& c : Captions) {
        const QString text = QString::fromUtf8(Tr(lang, c.German, c.English));
        if (auto* label = findChild<QLabel*>(QLatin1String(c.Name))) {
            label->setText(text);
            if (label->buddy() == nullptr) {
                label->adjustSize(); // a heading takes the room its text needs
            }
        } else if (auto* button = findChild<QAbstractButton*>(QLatin1String(c.Name))) {
            button->setText(text);
        }
    }
    // Replace mode wins over mark mode when both are set.
    const char* title = Data.ReplaceMode ? Tr(lang, "Ersetzen", "Replace")
                        : Data.MarkMode  ? Tr(lang, "Suchen und markieren", "Find and mark")
                                         : Tr(lang, "Suchen", "Find");
    setWindowTitle(QString::fromUtf8(title));
    All->setText(QString::fromUtf8(Data.MarkMode ? Tr(lang, "&Alles markieren", "Mark &all")
                                                 : Tr(lang, "&Alles ersetzen", "Replace &all")));
}

void TFindForm::FormShow() {
    // Accepted starts false on each showing, so closing by Cancel, Escape or the close button
    // leaves it false.
    Data.Accepted = false;
    SetCaptions();
    const bool twoPanels = Data.ReplaceMode || Data.MarkMode;
    R.Panel->setVisible(Data.ReplaceMode);
    // The mark panel shows only in mark mode without replace mode.
    MarkPanelW->setVisible(!Data.ReplaceMode && Data.MarkMode);
    ConfirmBox->setVisible(twoPanels);
    All->setVisible(twoPanels);

    // The options as the data holds them.
    CaseBox->setChecked(Data.CaseCB);
    ConfirmBox->setChecked(Data.ConfirmCB);
    (Data.BeginCursorRB ? BeginCursor : BeginStartEnd)->setChecked(true);
    (Data.DirectionUpRB ? DirectionUp : DirectionDown)->setChecked(true);
    // A MarkCode outside 1 to 6 is clamped: 0 checks the first colour, 9 the last.
    ColorRadios[static_cast<std::size_t>(std::clamp<int>(Data.MarkCode, 1, 6) - 1)]->setChecked(
        true);

    // The visible panels stacked from the top, the buttons at the bottom.
    int y = 0;
    for (QWidget* panel : {F.Panel, R.Panel, MarkPanelW, OptionPanelW}) {
        // The find and option panels always count; the replace and mark panels only when set
        // visible. Replace mode stacks 128 + 128 + 70 = 326, so the form is 381 high; plain find
        // gives 198 and 253.
        if (panel->isVisibleTo(this) || panel == F.Panel || panel == OptionPanelW) {
            panel->move(0, y);
            y += panel->height();
        }
    }
    ButtonPanelW->move(0, y);
    setFixedSize(ClientWidth, y + ButtonPanelHeight);
    const int w = ClientWidth;
    const int ok = OK->width();
    if (twoPanels) {
        // All three buttons are 85 wide: OK at w/2 - 148, All at w/2 - 42 and Cancel at w/2 + 63,
        // leaving about 20 pixels on each side of All.
        OK->move(w / 2 - 7 * ok / 4, OK->y());
        All->move(w / 2 - All->width() / 2, All->y());
        Cancel->move(w / 2 + 3 * ok / 4, Cancel->y());
    } else {
        // OK at w/2 - 106 and Cancel at w/2 + 21: 42 pixels apart and symmetric about the middle.
        OK->move(w / 2 - 5 * ok / 4, OK->y());
        Cancel->move(w / 2 + ok / 4, Cancel->y());
    }
    UpdateButtons();
    // The find sequence's hex field gets the focus on each showing.
    F.Hex->setFocus(Qt::OtherFocusReason);
}

void TFindForm::showEvent(QShowEvent* event) {
    FormShow();
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TFindForm::UpdateButtons() {
    // Runs at each showing and on each change of the find bytes.
    const bool any = Data.FindData.Count() > 0;
    OK->setEnabled(any);
    All->setEnabled(any);
}

void TFindForm::OKButtonClick() {
    Data.Accepted = true;
    done(frOk);
}

void TFindForm::AllButtonClick() {
    Data.Accepted = true;
    done(frAll);
}

void TFindForm::reject() {
    // Escape and the close button come here too, ending with frCancel and Accepted still false.
    done(frCancel);
}
