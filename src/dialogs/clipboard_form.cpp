/*
 * Builds a fixed-size modal list of clipboard format lines under a row of column headings, and
 * runs it for Execute. Execute refills the list from TClipboardFormData on every call and maps the
 * close result to 1 or 2. Each showing selects the first line and retitles the form and its
 * captions in the current language. It then moves the headings over the columns of the fixed-pitch
 * lines. OK, a double click and Enter on the default button end with 1; Cancel, Escape and the
 * close button go through reject and end with 2.
 */
#include "dialogs/clipboard_form.h"

#include "dialogs/form_parts.h"
#include "files/clipboard_form_data.h"
#include "i18n/language.h"
#include "platform/modal.h"
#include "widgets/dialog_window.h"
#include "widgets/fixed_line_delegate.h"
#include "widgets/paint_cells.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int ResultOk = 1;
constexpr int ResultCancel = 2;
constexpr int TitelPanelHeight = 29;
constexpr int ListHeight = 176;
constexpr int ListLineHeight = 13;

constexpr TFormCaption Captions[] = {
    {"CancelButton", "Abbruch", "Cancel"},     {"IDDecLabel", "ID Dez", "ID Dec"},
    {"IDHexLabel", "ID Hex", "ID Hex"},        {"SizeDecLabel", "Größe Dez", "Size Dec"},
    {"SizeHexLabel", "Größe Hex", "Size Hex"}, {"NameLabel", "Beschreibung", "Description"},
};

// Where each column of a list line ends, in characters; the description starts one further.
struct TColumnEnd {
    const char* Label;
    int Chars;
};
// Example: with characters 7 pixels wide, the IDHexLabel heading's right edge sits 140 pixels
// behind the start of the lines' text.
constexpr TColumnEnd ColumnEnds[] = {
    {"IDDecLabel", 10},
    {"IDHexLabel", 20},
    {"SizeDecLabel", 31},
    {"SizeHexLabel", 41},
};
constexpr int DescriptionStart = 42;

} // namespace

// Language is kept as a reference, so a change of the program's language shows at the next opening
// without rebuilding the form.
TClipboardForm::TClipboardForm(const int& language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Language(language) {
    setObjectName(QStringLiteral("ClipboardForm"));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    TitelPanel = new QWidget(this);
    TitelPanel->setObjectName(QStringLiteral("TitelPanel"));
    TitelPanel->setGeometry(0, 0, ClientWidth, TitelPanelHeight);
    for (const char* name :
         {"IDDecLabel", "IDHexLabel", "SizeDecLabel", "SizeHexLabel", "NameLabel"}) {
        // The headings are made at x 0; PlaceLabels moves them sideways on each showing.
        MakeFormLabel(*TitelPanel, name, 0, 10);
    }

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(0, TitelPanelHeight, ClientWidth, ListHeight);
    ListBox->setFont(MakeGridFont());
    ListBox->setItemDelegate(new TFixedLineDelegate(ListLineHeight, ListBox));
    ListBox->setUniformItemSizes(true);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry(208, 220, 75, 25);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(320, 220, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ResultOk); });
    // Cancel goes through the overridden reject, so it gives the same result 2 as Escape and the
    // window's close button.
    connect(CancelButton, &QPushButton::clicked, this, &TClipboardForm::reject);
}

QLabel* TClipboardForm::Label(const char* name) const {
    return findChild<QLabel*>(QLatin1String(name));
}

int TClipboardForm::Execute(TClipboardFormData& data) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(data.Lines.size()));
    for (const std::string& line : data.Lines) {
        lines.append(QString::fromStdString(line));
    }
    ListBox->clear();
    ListBox->addItems(lines);
    const int result = ExecModal(*this);
    // ItemIndex takes the current row however the dialog closed; it is -1 when the list has no
    // current item, as with no lines.
    data.ItemIndex = ListBox->currentRow();
    // Any result but 1 counts as Cancel.
    return result == ResultOk ? ResultOk : ResultCancel;
}

void TClipboardForm::showEvent(QShowEvent* event) {
    // Each opening starts on the first format and titles itself in the current language.
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(0);
    }
    ListBox->setFocus(Qt::OtherFocusReason);
    setWindowTitle(QString::fromUtf8(Tr(Language, "Zwischenablage öffnen", "Open Clipboard")));
    SetFormCaptions(*this, Captions, Language);
    PlaceLabels();
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TClipboardForm::PlaceLabels() {
    // The lines' text starts inside the list's frame, behind the items' own margin.
    const int frame =
        ListBox->frameWidth() +
        ListBox->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListBox) + 1;
    const int charWidth = QFontMetrics(ListBox->font()).horizontalAdvance(QLatin1Char('0'));
    for (const TColumnEnd& column : ColumnEnds) {
        QLabel* label = Label(column.Label);
        // Each heading is right-aligned to its column's end: its left edge is that end in pixels
        // minus the heading's own width.
        label->move(frame + column.Chars * charWidth - label->width(), label->y());
    }
    QLabel* name = Label("NameLabel");
    // The description heading is left-aligned, 3 pixels behind the character where descriptions
    // start; with 7-pixel characters it begins 297 pixels into the text.
    name->move(frame + DescriptionStart * charWidth + 3, name->y());
}

void TClipboardForm::ListBoxDblClick() {
    done(ResultOk);
}

void TClipboardForm::reject() {
    done(ResultCancel);
}
