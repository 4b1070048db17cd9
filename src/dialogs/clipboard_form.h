#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
struct TClipboardFormData;

// The list of the clipboard's formats with their numbers, sizes and descriptions. A thin window
// over TClipboardFormData: it shows the lines, selects the first one when it opens and reports
// the chosen one. The lines stay in the hidden window until the next showing.
class TClipboardForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 603;
    static constexpr int ClientHeight = 257;

    explicit TClipboardForm(const int& language, QWidget* parent = nullptr);

    // Shows the lines of data modally; 1 for OK with the chosen line in data.ItemIndex, 2 for
    // Cancel.
    int Execute(TClipboardFormData& data);

    QWidget* TitelPanel = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Label(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // Puts the column labels over the columns of the list's fixed-pitch lines.
    void PlaceLabels();
    void ListBoxDblClick();

    const int& Language;
};
