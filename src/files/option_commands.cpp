/*
 * Each handler writes the shared editor settings and then asks the host to refresh command state,
 * so the check and radio marks of the menus follow the new values.
 */
#include "files/option_commands.h"

#include "core/editor_state.h"
#include "platform/host.h"

void TOptionCommands::OptionNoUnknownMenuItemClick() {
    S.Settings.NoUnknown = !S.Settings.NoUnknown;
    // The view is redrawn as well, since this option changes what the character column shows.
    S.Host.InvalidateView();
    S.Host.RefreshCommandState();
}

void TOptionCommands::SetPrintMarks(bool hatched, bool colors, bool none) {
    S.Settings.PrintMarksHatched = hatched;
    S.Settings.PrintMarksUsingColors = colors;
    S.Settings.DoNotPrintMarks = none;
    S.Host.RefreshCommandState();
}

void TOptionCommands::OptionPrintMarksHatchedMenuItemClick() {
    SetPrintMarks(true, false, false);
}
void TOptionCommands::OptionPrintMarksUsingColorsMenuItemClick() {
    SetPrintMarks(false, true, false);
}
void TOptionCommands::OptionDoNotPrintMarksMenuItemClick() {
    SetPrintMarks(false, false, true);
}
