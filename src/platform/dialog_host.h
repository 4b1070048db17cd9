#pragma once

#include "platform/message_types.h"

#include <optional>
#include <string>
#include <vector>

struct TClipboardFormData;
struct TFileDialogRequest;
struct TFindFormData;
struct TGotoFormData;
struct TInsertBytesFormData;
struct TPrintDialogData;
class TPrintJob;
enum class TPrintResult;

// The program's own modal dialogs, as the commands see them. The main window shows the real
// ones; tests answer them from a script.
class TDialogHost {
public:
    virtual ~TDialogHost() = default;
    // Shows the find dialog in the mode data asks for and answers its modal result
    // (TFindFormResult).
    virtual int ExecuteFindForm(TFindFormData& data) = 0;
    // The goto dialog in the mode data asks for; 1 for OK, 2 for Cancel.
    virtual int ExecuteGotoForm(TGotoFormData& data) = 0;
    // The insert-bytes dialog in the mode data asks for; 1 for OK, 2 for Cancel.
    virtual int ExecuteInsertBytesForm(TInsertBytesFormData& data) = 0;
    // The statistic window showing lines until it is closed.
    virtual void ExecuteInfoStatisticForm(const std::vector<std::u16string>& lines) = 0;
    // The platform's print dialog over data; true when the user chose to print (the printer
    // chosen there is the one the next print form prints on).
    virtual bool ExecutePrintDialog(TPrintDialogData& data) = 0;
    // The progress window that runs job on the chosen printer, with its Stop button; answers
    // how the job ended.
    virtual TPrintResult ExecutePrintCancelForm(TPrintJob& job) = 0;
    // The list of the clipboard's formats; 1 for OK (the chosen line in data.ItemIndex), 2 for
    // Cancel.
    virtual int ExecuteClipboardForm(TClipboardFormData& data) = 0;
    // The about box, until it is closed.
    virtual void ExecuteAboutForm() = 0;
};

// What the main window asks of the dialog windows: the message boxes and file choosers of its
// host, and whether a print job runs (the window then neither closes nor lets a drop change the
// document).
class TWindowDialogs {
public:
    virtual ~TWindowDialogs() = default;
    virtual int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                              int helpContext) = 0;
    virtual int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                 int helpContext, int x, int y) = 0;
    virtual int MessageDialogDefault(const std::string& text, TMsgDlgType kind,
                                     TMsgDlgButtons buttons, int helpContext,
                                     TMsgDlgBtn defaultButton) = 0;
    virtual std::optional<std::string> ExecuteOpenDialog(const TFileDialogRequest& request) = 0;
    virtual std::optional<std::string> ExecuteSaveDialog(const TFileDialogRequest& request) = 0;
    virtual bool Printing() const = 0;
};
