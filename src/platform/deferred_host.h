/*
 * Every override forwards to Target when it is set and otherwise falls back: void calls are
 * dropped, ScreenPlace answers a default TScreenPlace and both file dialogs answer no name, as if
 * cancelled. Which window receives the calls changes whenever Target is set, and nothing is queued
 * for it meanwhile.
 */
#pragma once

#include "platform/host.h"

// A host that forwards to the main window once it exists. The editor state is made before any
// window (the settings are read into it first), so it is given this host; until the window is
// there, nothing reaches a screen and a message box answers Cancel.
class TDeferredHost : public THost {
public:
    // Not owned: nothing here deletes it, so the window must stay alive for as long as it is set,
    // and nullptr turns every call back into the fallback.
    THost* Target = nullptr;

    void RedrawCursorCells(bool show, bool withCharLine) override {
        if (Target)
            Target->RedrawCursorCells(show, withCharLine);
    }
    void InvalidateView() override {
        if (Target)
            Target->InvalidateView();
    }
    // Until Target is set, TProgressSteps::Show neither shows nor paints its percentages, though
    // its own state still moves on.
    void PaintPendingUpdates() override {
        if (Target)
            Target->PaintPendingUpdates();
    }
    void RequestRelayout() override {
        if (Target)
            Target->RequestRelayout();
    }
    void SetScrollPosition(std::int32_t topLine) override {
        if (Target)
            Target->SetScrollPosition(topLine);
    }
    void RestartCursorBlink() override {
        if (Target)
            Target->RestartCursorBlink();
    }
    void ShowCursorStatus() override {
        if (Target)
            Target->ShowCursorStatus();
    }
    void RefreshCommandState() override {
        if (Target)
            Target->RefreshCommandState();
    }
    void ShowProgress(const std::string& text) override {
        if (Target)
            Target->ShowProgress(text);
    }
    int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                      int helpContext) override {
        return Target ? Target->MessageDialog(text, kind, buttons, helpContext) : mrCancel;
    }
    int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int helpContext, int x, int y) override {
        return Target ? Target->MessageDialogPos(text, kind, buttons, helpContext, x, y)
                      : mrCancel;
    }
    // The default holds zeros for the view top and both screen sizes.
    TScreenPlace ScreenPlace() override { return Target ? Target->ScreenPlace() : TScreenPlace{}; }
    void Beep() override {
        if (Target)
            Target->Beep();
    }
    // Without Target the default button is ignored and mrCancel comes back whatever buttons were
    // asked for.
    int MessageDialogDefault(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                             int helpContext, TMsgDlgBtn defaultButton) override {
        return Target
                   ? Target->MessageDialogDefault(text, kind, buttons, helpContext, defaultButton)
                   : mrCancel;
    }
    std::optional<std::string> ExecuteOpenDialog(const TFileDialogRequest& request) override {
        return Target ? Target->ExecuteOpenDialog(request) : std::nullopt;
    }
    std::optional<std::string> ExecuteSaveDialog(const TFileDialogRequest& request) override {
        return Target ? Target->ExecuteSaveDialog(request) : std::nullopt;
    }
    // A title set before Target exists is not replayed when Target is set later.
    void SetWindowTitle(const std::string& text) override {
        if (Target)
            Target->SetWindowTitle(text);
    }
};
