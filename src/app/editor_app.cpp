#include "app/editor_app.h"

#include "app/editor_parts.h"
#include "core/editor_state.h"
#include "files/ini_settings_store.h"
#include "files/system_defaults.h"
#include "platform/deferred_host.h"
#include "platform/first_instance.h"
#include "view/main_form.h"
#include "widgets/message_form.h"
#include "widgets/program_icon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>

namespace {

// Average character width in the low and line height in the high 16 bits, of the font dialogs
// use. A changed system font makes a stored window placement meaningless.
std::int32_t DialogBaseUnits() {
    const QFontMetrics m(QApplication::font());
    return (m.height() << 16) | (m.averageCharWidth() & 0xFFFF);
}

} // namespace

int RunEditor(const TEditorRun& run) {
    // The application's name only: a display name would be appended to every window title.
    QApplication::setApplicationName("Vantrokelmissory");
    // Every window's icon, in the sizes a task bar or a switcher asks for.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    }
    QApplication::setWindowIcon(icon);

    // Before any window: the first-copy flag, the language and settings, the empty document.
    const bool firstInstance = !MainWindowExists();
    TIniSettingsStore store;
    TDeferredHost host;
    TEditorState state(host);
    LoadSettings(store, SystemSettingsDefaults(), state.Settings, state.Geo.HexMode,
                 state.Language);
    SetMessageDialogLanguage([&state] { return state.Language; });

    TMainFormSetup setup;
    setup.FirstInstance = firstInstance;
    setup.DialogBaseUnits = DialogBaseUnits();
    setup.Host = &host;
    setup.Arguments = run.Arguments;

    int result = 0;
    {
        TEditorParts editor(state, setup);
        TVkoEditorMainForm& form = editor.Window();
        MarkAsMainWindow(form); // before it is shown, so no later copy misses it
        form.ApplyLanguage();
        form.show();
        if (run.OnShown) {
            form.OnStarted = [&editor, &run] { run.OnShown(editor); };
        }
        result = QApplication::exec();
    } // the window is gone here and has stored its placement

    state.Actions.Forget();
    state.Doc.Clear();
    SaveSettings(store, state.Settings, state.Geo.HexMode, state.Language, setup.DialogBaseUnits);
    SetMessageDialogLanguage(nullptr);
    return result;
}
