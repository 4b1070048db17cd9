/*
 * Builds the fixed-size modal about box: the program icon at the top left, a larger bold centred
 * label below it, and an OK button that accepts. The label text, the button's horizontal place and
 * the box's place on screen are set at each showing, in showEvent.
 */
#include "dialogs/about_form.h"

#include "widgets/dialog_window.h"
#include "widgets/program_icon.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(15, 15, IconSize, IconSize);
    Image1->setPixmap(QPixmap::fromImage(ProgramIcon(IconSize)));

    PNameLabel = new QLabel(this);
    PNameLabel->setObjectName(QStringLiteral("PNameLabel"));
    QFont big = PNameLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    PNameLabel->setFont(big);
    PNameLabel->setAlignment(Qt::AlignCenter);
    // The label starts 40 pixels below the icon and spans the width less 15 pixels on each side.
    PNameLabel->setGeometry(15, 15 + IconSize + 40, ClientWidth - 30, 40);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    // Only the height is final here; showEvent centres the button across the box.
    OKButton->setGeometry(0, ClientHeight - ButtonHeight - 16, ButtonWidth, ButtonHeight);
    // Escape rejects, which closes with OK as well: the box has nothing to cancel.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::showEvent(QShowEvent* event) {
    // The program's name and version, and OK centred under them.
    PNameLabel->setText(QStringLiteral("Vantrokelmissory Version 1.0"));
    OKButton->move((width() - OKButton->width()) / 2, OKButton->y());
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}
