#pragma once

#include "commands/window_commands.h"
#include "platform/host.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TCellPainter;
class TClipboard;
class TCommandBars;
class TDeferredHost;
class TEditorCommands;
class TEditorState;
class TLumoBox;
class TLumoMainPanel;
class TModernSpeedButton;
class TProcesses;
class TStatusBar;
class TWindowDialogs;

// What the main window and the commands need from the start-up code.
struct TMainFormSetup {
    // Another copy of the program was already running when this one started.
    bool FirstInstance = true;
    // The platform's dialog base units now (average character width low, height high 16 bits).
    std::int32_t DialogBaseUnits = 0;
    // The command-line arguments after the program name.
    std::vector<std::string> Arguments;
    // The host the editor state was made with; it forwards to the window while it exists.
    TDeferredHost* Host = nullptr;
    // The clipboard and the other programs' windows; nullptr takes the system's.
    TClipboard* Clipboard = nullptr;
    TProcesses* Processes = nullptr;
    // Where the help files are looked for first; empty takes the executable's folder.
    std::string ExecutableDir;
};

// The program's one main window: menus, tool bar, ruler panel with the byte view, status bar.
// Every command arrives here as a menu item, a button, a key or a typed character and is handed
// to the editor's commands; the window implements the host the commands talk to and runs the
// commands that change the window itself.
class TVkoEditorMainForm : public QMainWindow, public THost, public TWindowCommands {
    Q_OBJECT
public:
    // Makes the window's parts; it answers the user once attached to the commands.
    TVkoEditorMainForm(TEditorState& state, TCellPainter& cells, const TMainFormSetup& setup);
    ~TVkoEditorMainForm() override;
    // Gives the window the commands its menu items, buttons, keys and events run and the dialog
    // windows its file dialogs open in, then places it on the screen.
    void Attach(TEditorCommands& commands, TWindowDialogs& dialogs, const TMainFormSetup& setup);

    // --- the host ---
    void RedrawCursorCells(bool show, bool withCharLine) override;
    void InvalidateView() override;
    void PaintPendingUpdates() override;
    void RequestRelayout() override;
    void SetScrollPosition(std::int32_t topLine) override;
    void RestartCursorBlink() override;
    void ShowCursorStatus() override;
    void RefreshCommandState() override;
    void ShowProgress(const std::string& text) override;
    int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                      int helpContext) override;
    int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int helpContext, int x, int y) override;
    TScreenPlace ScreenPlace() override;
    void Beep() override;
    int MessageDialogDefault(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                             int helpContext, TMsgDlgBtn defaultButton) override;
    std::optional<std::string> ExecuteOpenDialog(const TFileDialogRequest& request) override;
    std::optional<std::string> ExecuteSaveDialog(const TFileDialogRequest& request) override;
    void SetWindowTitle(const std::string& text) override;

    // --- commands of this window ---
    void ApplyLanguage();
    void HexClick() override;
    void DecClick() override;
    void EnglishMenuItemClick() override;
    void DeutschMenuItemClick() override;
    void EndMainMenuItemClick() override;
    void SpeedPanelResize();
    void ShowDistance();
    void CursorTimerTimer();
    void ViewScrolled();
    // Recomputes the layout for a proposed window size and answers the size the window takes.
    QSize Relayout(QSize proposed);

    // --- for tests and the start-up code ---
    QAction* Item(const std::string& name) const;
    QMenu* Menu(const std::string& name) const;
    TModernSpeedButton* SpeedButton(const std::string& name) const;
    TEditorState& State() const { return S; }
    TLumoBox& View() const { return *Box; }
    TLumoMainPanel& Panel() const { return *MainPanel; }
    QWidget& SpeedPanelWidget() const { return *SpeedPanel; }
    QLabel& StatusPanel(int index) const;
    QMenu& PopupMenu() const;
    const QString& ValuePrefix() const { return ValuePrefixText; }
    // Called once the window has shown itself and opened the command-line file (the start-up
    // code and tests drive the window from here).
    std::function<void()> OnStarted;
    int BeepCount = 0;
    std::int32_t MouseX = -1;
    std::int32_t MouseY = -1;
    // Mode switch state consumed by the next relayout.
    bool PendingToHex = false;
    bool PendingToDec = false;
    bool PendingCursorRestore = false;
    std::int32_t PendingCursorByte = 0;
    bool PendingCursorInChars = false;
    std::int32_t LastTopLine = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SwitchMode(bool hex);
    void OpenCommandLineFile();
    void ViewMouseDown(class QMouseEvent& e);
    void ViewMouseMove(class QMouseEvent& e);
    int MenuBarHeight(int width) const;

    TEditorState& S;
    TCellPainter& Cells;
    TDeferredHost* Binding = nullptr;
    TEditorCommands* Commands = nullptr;
    TWindowDialogs* Dialogs = nullptr;
    std::vector<std::string> Arguments;
    TLumoMainPanel* MainPanel = nullptr;
    TLumoBox* Box = nullptr;
    QWidget* SpeedPanel = nullptr;
    QWidget* Bevel1 = nullptr;
    TStatusBar* Status = nullptr;
    QTimer* Blink = nullptr;
    std::unique_ptr<TCommandBars> Bars;
    QString ValuePrefixText;
    bool InRelayout = false;
    bool LayoutReady = false;
    bool Shown = false;
    bool Started = false;
};
