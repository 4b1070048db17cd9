#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QKeyEvent;
class QListWidget;
class QPushButton;
class QWidget;

// The resizable window that shows the statistic report: the lines in a fixed-pitch list above a
// panel with the OK button, which both Enter and Escape press.
class TInfoStatisticForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoStatisticForm(QWidget* parent = nullptr);

    // Fills the list with lines, places the window over the middle three quarters of the screen
    // and shows it modally; the list is emptied again when it closes.
    void Execute(const std::vector<std::u16string>& lines);

    QListWidget* ListBox = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;

private:
    // Escape presses OK, as Enter does.
    void keyPressEvent(QKeyEvent* event) override;
    // Makes the outer frame cover the middle three quarters of the screen.
    void Place();
};
