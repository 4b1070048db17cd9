#pragma once

struct TFindFormData;
struct TGotoFormData;
struct TInsertBytesFormData;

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
};
