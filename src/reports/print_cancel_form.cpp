/*
 * Runs a print job inside a small modal dialog. Execute stores the job, printer and language and
 * enters the modal loop. showEvent resets the title and label, centres the window and starts the
 * single-shot timer. The timer's handler runs the job with this form as its progress object and
 * closes the dialog. The Stop button, Escape and any close attempt all set one flag, which the job
 * reads through StopRequested.
 */
#include "reports/print_cancel_form.h"

#include "i18n/language.h"
#include "platform/modal.h"
#include "widgets/dialog_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TPrintCancelForm::TPrintCancelForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("PrintCancelForm"));
    setFont(DialogFont());
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressLabel->setGeometry(24, 19, 80, 13);
    CancelButton = new QPushButton(QStringLiteral("Stop"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(24, 49, 75, 25);
    // The click only sets the flag; the running job sees it at its next page boundary.
    connect(CancelButton, &QPushButton::clicked, this, [this] { Stop = true; });

    StartTimer = new QTimer(this);
    StartTimer->setObjectName(QStringLiteral("StartTimer"));
    StartTimer->setSingleShot(true);
    StartTimer->setInterval(100);
    connect(StartTimer, &QTimer::timeout, this, &TPrintCancelForm::StartTimerTimer);
}

TPrintResult TPrintCancelForm::Execute(TPrintJob& job, TPrinter& printer, int language) {
    Job = &job;
    Printer = &printer;
    Language = language;
    // Failed is the preset answer, so a dialog that ends without running the job reports a
    // failure.
    Result = TPrintResult::Failed;
    ExecModal(*this);
    // The pointers are cleared once the modal loop returns, so a timer firing outside Execute
    // finds no job and just rejects.
    Job = nullptr;
    Printer = nullptr;
    return Result;
}

void TPrintCancelForm::ShowPageText(const std::string& text) {
    ProgressLabel->setText(QString::fromStdString(text));
    // repaint draws the label at once, because the job runs inside the timer slot and other events
    // get through only at ProcessEvents.
    ProgressLabel->repaint();
}

void TPrintCancelForm::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TPrintCancelForm::showEvent(QShowEvent* event) {
    // Each job starts with an empty progress line in the current language; the timer starts
    // printing once the window is up.
    setWindowTitle(QString::fromUtf8(Tr(Language, "Drucke...", "Printing...")));
    CancelButton->setText(QStringLiteral("Stop"));
    ProgressLabel->clear();
    CentreOnScreen(*this);
    QDialog::showEvent(event);
    StartTimer->start();
}

void TPrintCancelForm::keyPressEvent(QKeyEvent* event) {
    // Escape presses Stop instead of closing the window under a running job.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPrintCancelForm::reject() {
    // A close attempt only asks the job to stop; the window closes when the job has ended.
    Stop = true;
}

void TPrintCancelForm::StartTimerTimer() {
    StartTimer->stop();
    // The flag is reset right before the run, so a leftover request from an earlier job is
    // dropped, and so is a press made during the 100 ms wait.
    Stop = false;
    if (Job == nullptr || Printer == nullptr) {
        done(Rejected);
        return;
    }
    // The job runs synchronously in this slot; the window sees clicks only through the
    // ProcessEvents calls the job makes after each line.
    Result = Job->Run(*Printer, *this);
    // Stopped and Failed both close as Rejected; Execute returns Result, not the dialog code.
    done(Result == TPrintResult::Printed ? Accepted : Rejected);
}
