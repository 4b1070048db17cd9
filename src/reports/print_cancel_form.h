#pragma once

#include "reports/print_job.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The small modal window shown while printing: which page is being printed, and Stop (also
// Escape), which takes effect at the next page. The job starts 100 ms after the window shows,
// so that the window is on the screen first.
class TPrintCancelForm : public QDialog, public TPrintProgress {
    Q_OBJECT
public:
    explicit TPrintCancelForm(QWidget* parent = nullptr);

    // Shows the window in the language, runs job on printer and closes when the job ends.
    TPrintResult Execute(TPrintJob& job, TPrinter& printer, int language);

    // --- TPrintProgress ---
    void ShowPageText(const std::string& text) override;
    void ProcessEvents() override;
    bool StopRequested() const override { return Stop; }

    QLabel* ProgressLabel = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* StartTimer = nullptr;

private:
    bool Stop = false;
};
