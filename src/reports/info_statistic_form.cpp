#include "reports/info_statistic_form.h"

#include "core/display_char.h"
#include "platform/modal.h"
#include "widgets/fixed_line_delegate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int PanelHeight = 41;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ListCharHeight = 13;
constexpr int ListLineHeight = 16;

// The panel under the list; its owner keeps the button centred.
class TButtonPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (OnResize) {
            OnResize();
        }
    }
};

} // namespace

TInfoStatisticForm::TInfoStatisticForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InfoStatisticForm"));
    setWindowTitle(QStringLiteral("Info/Statistic"));
    setModal(true);
    resize(435, 300);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(ListCharHeight);
    ListBox->setFont(font);
    ListBox->setItemDelegate(new TFixedLineDelegate(ListLineHeight, ListBox));
    // All lines are alike: the list need not measure each of them.
    ListBox->setUniformItemSizes(true);

    auto* panel = new TButtonPanel(this);
    Panel1 = panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(PanelHeight);

    OKButton = new QPushButton(QStringLiteral("OK"), Panel1);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(0, (PanelHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    panel->OnResize = [this] { OKButton->move((width() - ButtonWidth) / 2, OKButton->y()); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox);
    layout->addWidget(Panel1);
}

void TInfoStatisticForm::Execute(const std::vector<std::u16string>& lines) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::u16string& line : lines) {
        items.append(QString::fromStdU16String(LaidOutText(line)));
    }
    ListBox->clear();
    ListBox->addItems(items);
    // A hidden list keeps its scroll position through clear(): every report opens on its first
    // line, however far the last one was scrolled.
    ListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ListBox->scrollToTop();
    Place();
    ExecModal(*this);
    // The report is a snapshot; nothing of it stays behind.
    ListBox->clear();
}

void TInfoStatisticForm::Place() {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QRect outer(area.x() + area.width() / 8, area.y() + area.height() / 8,
                      area.width() * 6 / 8, area.height() * 6 / 8);
    // The frame is known once the native window exists, where the window system draws one;
    // without one the client area takes the whole place.
    winId();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    setGeometry(outer.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                               client.right() - frame.right(), client.bottom() - frame.bottom()));
}

void TInfoStatisticForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OKButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
