#pragma once

#include "dialogs/entry_control.h"
#include "platform/dialog_host.h"
#include "platform/help_viewer.h"
#include "platform/host.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;
class TAboutForm;
class TCellPainter;
class TClipboardForm;
class TEditorState;
class TFileTypeGuard;
class TFindForm;
class TGotoForm;
class THelpForm;
class TInfoStatisticForm;
class TInsertBytesForm;
class TPrintCancelForm;

// The program's dialog windows: the find, goto and insert-bytes dialogs, the statistic and the
// clipboard list, the print dialog and the print progress window, the about box, the help window
// and the file dialogs. Each is made on its first use, over the main window, and kept for the
// run; the commands see them as their dialog host and help viewer.
class TDialogShell : public TDialogHost, public THelpViewer, public TWindowDialogs {
public:
    // cells is the byte view's painter the entry fields draw with; beep is the window's;
    // owner is the window the dialogs belong to and open over.
    TDialogShell(TEditorState& state, TCellPainter& cells, std::function<void()> beep,
                 QWidget& owner);
    TDialogShell(const TDialogShell&) = delete;
    TDialogShell& operator=(const TDialogShell&) = delete;
    ~TDialogShell() override;

    int ExecuteFindForm(TFindFormData& data) override;
    int ExecuteGotoForm(TGotoFormData& data) override;
    int ExecuteInsertBytesForm(TInsertBytesFormData& data) override;
    void ExecuteInfoStatisticForm(const std::vector<std::u16string>& lines) override;
    bool ExecutePrintDialog(TPrintDialogData& data) override;
    TPrintResult ExecutePrintCancelForm(TPrintJob& job) override;
    int ExecuteClipboardForm(TClipboardFormData& data) override;
    void ExecuteAboutForm() override;
    void ShowHelp(const std::string& file, int topic, const std::string& missingText) override;
    // The message boxes and file choosers of the window's host.
    int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                      int helpContext) override;
    int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int helpContext, int x, int y) override;
    int MessageDialogDefault(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                             int helpContext, TMsgDlgBtn defaultButton) override;
    std::optional<std::string> ExecuteOpenDialog(const TFileDialogRequest& request) override;
    std::optional<std::string> ExecuteSaveDialog(const TFileDialogRequest& request) override;

    // The help window once it was shown; nullptr before.
    THelpForm* HelpForm() const { return HelpFormW; }
    // True while the print progress window runs a job: the document must stay as it is.
    bool Printing() const override { return PrintingNow; }

    // Replace the dialogs (tests answer them); nullptr shows the real ones.
    std::function<int(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                      int defaultButton)>
        MessageHook;
    std::function<std::optional<std::string>(const TFileDialogRequest&, bool save)> FileDialogHook;
    std::function<int(TFindFormData&)> FindFormHook;
    std::function<int(TGotoFormData&)> GotoFormHook;
    std::function<int(TInsertBytesFormData&)> InsertBytesFormHook;
    std::function<void(const std::vector<std::u16string>&)> InfoStatisticFormHook;
    std::function<bool(TPrintDialogData&)> PrintDialogHook;
    std::function<int(TClipboardFormData&)> ClipboardFormHook;
    std::function<void()> AboutFormHook;
    // Replaces the print dialog's choices the progress window prints with (a PDF file in tests).
    QPrinter* PrinterOverride = nullptr;

private:
    std::optional<std::string> RunFileDialog(const TFileDialogRequest& request, bool save);

    TEditorState& S;
    QWidget& Owner;
    TEntryEnvironment EntryEnv;
    TFileTypeGuard* FileTypes = nullptr; // the file dialogs never read a file to show it
    // Made on the first print; keeps the user's choices and is never printed on itself.
    std::unique_ptr<QPrinter> PrinterQ;
    bool PrintingNow = false;
    TFindForm* FindFormW = nullptr;
    TGotoForm* GotoFormW = nullptr;
    TInsertBytesForm* InsertBytesFormW = nullptr;
    TInfoStatisticForm* InfoStatisticFormW = nullptr;
    TPrintCancelForm* PrintCancelFormW = nullptr;
    TClipboardForm* ClipboardFormW = nullptr;
    TAboutForm* AboutFormW = nullptr;
    THelpForm* HelpFormW = nullptr;
};
