#include "app/editor_parts.h"

#include "commands/editor_commands.h"
#include "core/editor_state.h"
#include "dialogs/dialog_shell.h"
#include "files/file_commands.h"
#include "platform/qt_clipboard.h"
#include "platform/x11_clipboard.h"
#include "platform/x11_processes.h"
#include "view/main_form.h"
#include "widgets/message_form.h"
#include "widgets/paint_cells.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// On X11 the clipboard is read raw on a connection of its own (Qt converts text and waits for
// an owner on the one user-interface thread); elsewhere, as the offscreen platform, Qt's.
std::unique_ptr<TClipboard> SystemClipboard() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto x11 = std::make_unique<TX11Clipboard>();
        if (x11->Connected()) {
            return x11;
        }
    }
    return std::make_unique<TQtClipboard>();
}

} // namespace

TEditorParts::TEditorParts(TEditorState& state, const TMainFormSetup& setup)
    : Cells(std::make_unique<TCellPainter>(state.Geo, MakeGridFont())),
      MainForm(std::make_unique<TVkoEditorMainForm>(state, *Cells, setup)) {
    TClipboard* clipboard = setup.Clipboard;
    if (clipboard == nullptr) {
        OwnClipboard = SystemClipboard();
        clipboard = OwnClipboard.get();
    }
    TProcesses* processes = setup.Processes;
    if (processes == nullptr) {
        OwnProcesses = std::make_unique<TX11Processes>();
        processes = OwnProcesses.get();
    }
    TVkoEditorMainForm& window = *MainForm;
    DialogShell = std::make_unique<TDialogShell>(
        state, *Cells, [&window] { window.Beep(); }, window);
    EditorCommands = std::make_unique<TEditorCommands>(TCommandRoles{
        state, window, *DialogShell, *DialogShell, *clipboard, *processes, Clock,
        setup.ExecutableDir.empty() ? QCoreApplication::applicationDirPath().toStdString()
                                    : setup.ExecutableDir});
    // The message box's Help button opens the topic its caller passes.
    SetMessageDialogHelp([this](int topic) { EditorCommands->ShowHelpTopic(topic); });
    window.Attach(*EditorCommands, *DialogShell, setup);
    EditorCommands->Files().SetDocumentName(""); // the title of a document without a name
}

TEditorParts::~TEditorParts() {
    SetMessageDialogHelp(nullptr);
    // The dialogs go before the commands whose data they show (the goto and insert-bytes
    // fields stay attached to the byte-run commands' numbers until then).
    DialogShell.reset();
    EditorCommands.reset();
    MainForm.reset();
}
