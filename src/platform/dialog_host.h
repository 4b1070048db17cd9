#pragma once

struct TFindFormData;

// The program's own modal dialogs, as the commands see them. The main window shows the real
// ones; tests answer them from a script.
class TDialogHost {
public:
    virtual ~TDialogHost() = default;
    // Shows the find dialog in the mode data asks for and answers its modal result
    // (TFindFormResult).
    virtual int ExecuteFindForm(TFindFormData& data) = 0;
};
