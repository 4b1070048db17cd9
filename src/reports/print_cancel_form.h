#pragma once

#include "i18n/language.h"
#include "reports/print_job.h"

#include <QDialog>

class QKeyEvent;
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

    static constexpr int ClientWidth = 124;
    static constexpr int ClientHeight = 88;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StartTimerTimer();

    bool Stop = false;
    // The job of the running Execute, and what it answered.
    TPrintJob* Job = nullptr;
    TPrinter* Printer = nullptr;
    int Language = LangEnglish;
    TPrintResult Result = TPrintResult::Failed;
};
