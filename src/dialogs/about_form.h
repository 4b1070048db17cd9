#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's icon and its name with the version. OK, Enter and Escape close it.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 343;
    static constexpr int ClientHeight = 253;

    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* PNameLabel = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
