/*
 * Owns the program's dialog windows and runs each one modally over the owner window for the
 * commands. Each Execute method first hands the call to its test hook when one is set. Otherwise
 * it makes the dialog on first use and reuses it afterwards. The print dialog and the print
 * progress window share one QPrinter: the dialog writes the user's choices into it, and the
 * progress window prints with it unless PrinterOverride replaces it. File names pass in and out as
 * byte strings in the system's encoding.
 */
#include "dialogs/dialog_shell.h"

#include "core/editor_state.h"
#include "dialogs/about_form.h"
#include "dialogs/clipboard_form.h"
#include "dialogs/find_form.h"
#include "dialogs/goto_form.h"
#include "dialogs/help_form.h"
#include "dialogs/insert_bytes_form.h"
#include "platform/file_types.h"
#include "platform/modal.h"
#include "platform/qt_printer.h"
#include "reports/info_statistic_form.h"
#include "reports/print_cancel_form.h"
#include "reports/print_dialog_data.h"
#include "reports/print_job.h"
#include "widgets/message_form.h"

#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The NoUnknown callback reads the settings at each call, so a change of the option reaches the
// entry fields without rebuilding them.
TDialogShell::TDialogShell(TEditorState& state, TCellPainter& cells, std::function<void()> beep,
                           QWidget& owner)
    : S(state), Owner(owner), EntryEnv{cells, state.Geo, std::move(beep),
                                       [this] { return S.Settings.NoUnknown; }},
      FileTypes(new TFileTypeGuard(&owner)) {}

TDialogShell::~TDialogShell() {
    // The dialogs go before the data they show.
    delete FindFormW;
    delete GotoFormW;
    delete InsertBytesFormW;
    delete InfoStatisticFormW;
    delete PrintCancelFormW;
    delete ClipboardFormW;
    delete AboutFormW;
    delete HelpFormW;
}

std::optional<std::string> TDialogShell::RunFileDialog(const TFileDialogRequest& request,
                                                       bool save) {
    if (FileDialogHook) {
        return FileDialogHook(request, save);
    }
    QFileDialog dialog(&Owner, FromUtf8(request.Title));
    dialog.setIconProvider(FileTypes->Provider());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving, and opening without MustExist, accept a name that does not exist yet; only an open
    // with MustExist restricts the choice to existing files.
    dialog.setFileMode(save || !request.MustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    if (save) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // the commands ask
    } else if (request.MustExist) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    QStringList filters;
    for (const std::string& f : request.NameFilters) {
        filters << FromUtf8(f);
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.DefaultSuffix.empty()) {
        dialog.setDefaultSuffix(FromUtf8(request.DefaultSuffix));
    }
    // File names travel as the bytes the system uses and are decoded only for the dialog.
    if (!request.FileName.empty()) {
        // A given file name takes precedence over the initial directory.
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.FileName)));
    } else if (!request.InitialDir.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.InitialDir)));
    }
    // A cancelled dialog and an accepted one with no selection both give no name; otherwise only
    // the first selected file is returned.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

int TDialogShell::ExecuteFindForm(TFindFormData& data) {
    if (FindFormHook) {
        return FindFormHook(data);
    }
    if (FindFormW == nullptr) {
        // The form is built with the data object of its first call and reused on every later call;
        // the goto and insert-bytes forms below work the same way.
        FindFormW = new TFindForm(data, EntryEnv, S.Language, &Owner);
    }
    return ExecModal(*FindFormW);
}

int TDialogShell::ExecuteGotoForm(TGotoFormData& data) {
    if (GotoFormHook) {
        return GotoFormHook(data);
    }
    if (GotoFormW == nullptr) {
        GotoFormW = new TGotoForm(data, EntryEnv, S.Language, &Owner);
    }
    return ExecModal(*GotoFormW);
}

int TDialogShell::ExecuteInsertBytesForm(TInsertBytesFormData& data) {
    if (InsertBytesFormHook) {
        return InsertBytesFormHook(data);
    }
    if (InsertBytesFormW == nullptr) {
        InsertBytesFormW = new TInsertBytesForm(data, EntryEnv, S.Language, &Owner);
    }
    return ExecModal(*InsertBytesFormW);
}

void TDialogShell::ExecuteInfoStatisticForm(const std::vector<std::u16string>& lines) {
    if (InfoStatisticFormHook) {
        InfoStatisticFormHook(lines);
        return;
    }
    if (InfoStatisticFormW == nullptr) {
        InfoStatisticFormW = new TInfoStatisticForm(&Owner);
    }
    InfoStatisticFormW->Execute(lines);
}

bool TDialogShell::ExecutePrintDialog(TPrintDialogData& data) {
    if (PrintDialogHook) {
        return PrintDialogHook(data);
    }
    if (PrinterQ == nullptr) {
        PrinterQ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    QPrinter& printer = *PrinterQ;
    // The request's copies and page range go into the kept printer before the dialog opens, so the
    // dialog starts from them.
    printer.setCopyCount(data.Copies);
    printer.setFromTo(data.FromPage, data.ToPage);
    printer.setPrintRange(data.PageRange ? QPrinter::PageRange : QPrinter::AllPages);
    QPrintDialog dialog(&printer, &Owner);
    FileTypes->Adopt(dialog); // the completer of its output file
    dialog.setMinMax(data.MinPage, data.MaxPage);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (ExecModal(dialog) != QDialog::Accepted) {
        return false;
    }
    // Only an accepted dialog writes back: the copies always, the range only when a page range was
    // chosen, so an all-pages choice leaves FromPage and ToPage as they were.
    data.Copies = printer.copyCount();
    data.PageRange = printer.printRange() == QPrinter::PageRange;
    if (data.PageRange) {
        // A range outside the document's pages prints what lies inside them.
        data.FromPage = std::clamp(printer.fromPage(), data.MinPage, data.MaxPage);
        data.ToPage = std::clamp(printer.toPage(), data.FromPage, data.MaxPage);
    }
    return true;
}

TPrintResult TDialogShell::ExecutePrintCancelForm(TPrintJob& job) {
    // Without an override, printing needs the printer that the first real print dialog made;
    // before it there is none, and the job fails without printing.
    QPrinter* printer = PrinterOverride != nullptr ? PrinterOverride : PrinterQ.get();
    if (printer == nullptr) {
        return TPrintResult::Failed;
    }
    if (PrintCancelFormW == nullptr) {
        PrintCancelFormW = new TPrintCancelForm(&Owner);
    }
    TQtPrinter target(*printer);
    // PrintingNow brackets the whole job, so Printing reports true while the progress window runs
    // it.
    PrintingNow = true;
    const TPrintResult result = PrintCancelFormW->Execute(job, target, S.Language);
    PrintingNow = false;
    return result;
}

int TDialogShell::ExecuteClipboardForm(TClipboardFormData& data) {
    if (ClipboardFormHook) {
        return ClipboardFormHook(data);
    }
    if (ClipboardFormW == nullptr) {
        ClipboardFormW = new TClipboardForm(S.Language, &Owner);
    }
    return ClipboardFormW->Execute(data);
}

void TDialogShell::ExecuteAboutForm() {
    if (AboutFormHook) {
        AboutFormHook();
        return;
    }
    if (AboutFormW == nullptr) {
        AboutFormW = new TAboutForm(&Owner);
    }
    ExecModal(*AboutFormW);
}

void TDialogShell::ShowHelp(const std::string& file, int topic, const std::string& missingText) {
    // The help window has no hook; it is made on first use and kept.
    if (HelpFormW == nullptr) {
        HelpFormW = new THelpForm(&Owner);
    }
    HelpFormW->ShowHelp(file, topic, missingText);
}

int TDialogShell::MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                int helpContext) {
    if (MessageHook) {
        // The hook gets -1 as the default button where the caller chose none; the help context,
        // and for the positioned box the position, are not passed to it.
        return MessageHook(text, kind, buttons, -1);
    }
    return ::MessageDialog(text, kind, buttons, helpContext);
}

int TDialogShell::MessageDialogDefault(const std::string& text, TMsgDlgType kind,
                                       TMsgDlgButtons buttons, int helpContext,
                                       TMsgDlgBtn defaultButton) {
    if (MessageHook) {
        return MessageHook(text, kind, buttons, defaultButton);
    }
    return ::MessageDialogDefault(text, kind, buttons, helpContext, defaultButton);
}

int TDialogShell::MessageDialogPos(const std::string& text, TMsgDlgType kind,
                                   TMsgDlgButtons buttons, int helpContext, int x, int y) {
    if (MessageHook) {
        return MessageHook(text, kind, buttons, -1);
    }
    return ::MessageDialogPos(text, kind, buttons, helpContext, x, y);
}

std::optional<std::string> TDialogShell::ExecuteOpenDialog(const TFileDialogRequest& r) {
    return RunFileDialog(r, false);
}

std::optional<std::string> TDialogShell::ExecuteSaveDialog(const TFileDialogRequest& r) {
    return RunFileDialog(r, true);
}
