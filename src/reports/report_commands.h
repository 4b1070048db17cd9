#pragma once

#include "reports/print_dialog_data.h"

#include <functional>
#include <string>

class TDialogHost;
class TEditorState;
class TFileCommands;

// Info/statistic and Print of the File menu.
class TReportCommands {
public:
    TReportCommands(TEditorState& state, const TFileCommands& files, TDialogHost& dialogs);
    TReportCommands(const TReportCommands&) = delete;
    TReportCommands& operator=(const TReportCommands&) = delete;

    // The print dialog's state; the choice of all pages or a page range is kept between prints.
    TPrintDialogData PrintData;
    // The date and time the page headers show (the system's short date and long time by
    // default; tests fix it).
    std::function<std::u16string()> DateText;
    // The decimal separator of the user's locale (tests fix it).
    std::function<char16_t()> DecimalPoint;

    void FileInfoStatistikMainMenuItemClick();
    void DoPrint();

private:
    TEditorState& State;
    const TFileCommands& Files;
    TDialogHost& Dialogs;
};
