#pragma once

#include "core/goto_form_data.h"
#include "core/insert_bytes_form_data.h"
#include "files/clipboard_form_data.h"
#include "platform/dialog_host.h"
#include "reports/print_dialog_data.h"
#include "reports/print_job.h"
#include "search/find_form_data.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Answers the program's dialogs from scripts, as a person would fill them in and close them.
// An empty script cancels.
struct TScriptedDialogs : TDialogHost {
    std::deque<std::function<int(TFindFormData&)>> Answers;
    std::deque<std::function<int(TGotoFormData&)>> GotoAnswers;
    std::deque<std::function<int(TInsertBytesFormData&)>> InsertAnswers;
    int Shown = 0;
    // What the goto dialog offered when it was shown, and in which mode.
    std::deque<std::int32_t> GotoOffered;
    std::deque<bool> GotoModes;
    std::deque<bool> InsertModes;
    // The lines of every statistic window shown.
    std::vector<std::vector<std::u16string>> Statistics;
    // Answers the print dialog (false cancels); what it offered is kept in PrintOffered.
    std::deque<std::function<bool(TPrintDialogData&)>> PrintAnswers;
    std::vector<TPrintDialogData> PrintOffered;
    // Runs the print progress window; without it the window closes at once, having printed
    // nothing, as after Stop before the first page.
    std::function<TPrintResult(TPrintJob&)> PrintForm;
    int PrintFormsShown = 0;

    // Answers the clipboard list (cancelled when empty); the lines of every list shown.
    std::deque<std::function<int(TClipboardFormData&)>> ClipboardAnswers;
    std::vector<std::vector<std::string>> ClipboardLists;
    int AboutShown = 0;

    int ExecuteClipboardForm(TClipboardFormData& data) override {
        ClipboardLists.push_back(data.Lines);
        // The list selects its first line when it opens.
        data.ItemIndex = data.Lines.empty() ? -1 : 0;
        return Next(ClipboardAnswers, data, 2);
    }
    void ExecuteAboutForm() override { ++AboutShown; }

    int ExecuteFindForm(TFindFormData& data) override {
        ++Shown;
        data.Accepted = false;
        const int result = Next(Answers, data, frCancel);
        data.Accepted = result == frOk || result == frAll;
        return result;
    }
    int ExecuteGotoForm(TGotoFormData& data) override {
        GotoOffered.push_back(data.NumberData.Value);
        GotoModes.push_back(data.GotoMode);
        return Next(GotoAnswers, data, 2);
    }
    int ExecuteInsertBytesForm(TInsertBytesFormData& data) override {
        InsertModes.push_back(data.AppendMode);
        const int result = Next(InsertAnswers, data, 2);
        // The real dialog cannot be confirmed without a count and a pattern.
        return result == 1 && !data.CanConfirm() ? 2 : result;
    }

    void ExecuteInfoStatisticForm(const std::vector<std::u16string>& lines) override {
        Statistics.push_back(lines);
    }
    bool ExecutePrintDialog(TPrintDialogData& data) override {
        PrintOffered.push_back(data);
        if (PrintAnswers.empty()) {
            return false;
        }
        auto answer = PrintAnswers.front();
        PrintAnswers.pop_front();
        return answer(data);
    }
    TPrintResult ExecutePrintCancelForm(TPrintJob& job) override {
        ++PrintFormsShown;
        return PrintForm ? PrintForm(job) : TPrintResult::Stopped;
    }

private:
    template <class T>
    static int Next(std::deque<std::function<int(T&)>>& script, T& data, int cancel) {
        if (script.empty()) {
            return cancel;
        }
        auto answer = script.front();
        script.pop_front();
        return answer(data);
    }
};
