/*
 * Each speed button has a fixed size and a position factor K. SpeedButtonPlace puts the button's
 * centre at K seventeenths of the panel width, rounds the left edge with halves to even, and
 * centres the button vertically one pixel low. Lookups scan the array by name.
 */
#include "i18n/toolbar_table.h"

#include <cmath>

namespace {

// DecSpeedButton and DezSpeedButton share the place 16.1 and the command DecClick and differ only
// in their face text.
constexpr TSpeedButtonEntry Buttons[] = {
    {"OpenSB", 32, 24, 2, 1, TCommandId::DoOpenFromFile, ""},
    {"SaveSB", 32, 24, 2, 2, TCommandId::DoSave, ""},
    {"SaveAsSB", 32, 24, 2, 3, TCommandId::DoSaveAs, ""},
    {"PrintSB", 32, 24, 1, 4.5, TCommandId::DoPrint, ""},
    {"InfoSB", 32, 24, 1, 5.5, TCommandId::FileInfoStatistikMainMenuItemClick, ""},
    {"FindSB", 32, 24, 1, 7, TCommandId::FindMainMenuItemClick, ""},
    {"FindPreviousSB", 32, 24, 1, 8, TCommandId::FindPreviousMainMenuItemClick, ""},
    {"FindNextSB", 32, 24, 1, 9, TCommandId::FindNextMainMenuItemClick, ""},
    {"ReplaceSB", 32, 24, 1, 10, TCommandId::ReplaceMainMenuItemClick, ""},
    {"FindAndMarkSB", 32, 24, 1, 11, TCommandId::FindAndMarkMainMenuItemClick, ""},
    {"CalcSB", 25, 25, 1, 12.5, TCommandId::CalcSBClick, ""},
    {"TabSB", 25, 25, 1, 13.5, TCommandId::TabSBClick, ""},
    {"HexSpeedButton", 25, 25, 1, 14.9, TCommandId::HexClick, "Hex"},
    {"DecSpeedButton", 25, 25, 1, 16.1, TCommandId::DecClick, "Dec"},
    {"DezSpeedButton", 25, 25, 1, 16.1, TCommandId::DecClick, "Dez"},
};

// Round to nearest, halves to the even neighbour, whatever the floating-point mode is.
int RoundHalfEven(double x) {
    // For 2.5, lower is 2 and the fraction is exactly 0.5; 2 is even, so the result is 2, while
    // 3.5 gives 4.
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5) {
        return int(lower) + 1;
    }
    if (fraction < 0.5) {
        return int(lower);
    }
    // fmod keeps the sign, so an odd negative lower such as -3 gives -1, not 0, and still counts
    // as odd: -2.5 rounds to -2.
    return std::fmod(lower, 2.0) == 0.0 ? int(lower) : int(lower) + 1;
}

} // namespace

std::span<const TSpeedButtonEntry> SpeedButtonEntries() {
    return Buttons;
}

const TSpeedButtonEntry* FindSpeedButton(std::string_view name) {
    for (const TSpeedButtonEntry& button : Buttons) {
        if (name == button.Name) {
            return &button;
        }
    }
    return nullptr;
}

TButtonPlace SpeedButtonPlace(int panelWidth, int panelHeight, int w, int h, double k) {
    // For a panel 340 wide and OpenSB (k 1, width 32), the centre is 340 / 17 = 20, so left is 4.
    // On a panel 30 high, top is (30 - 24) / 2 + 1 = 4.
    const double left = panelWidth * k / 17 - w * 0.5;
    // Integer division truncates toward zero, also when the button is taller than the panel.
    return {RoundHalfEven(left), (panelHeight - h) / 2 + 1};
}

TButtonPlace SpeedButtonPlace(int panelWidth, int panelHeight, const TSpeedButtonEntry& button) {
    return SpeedButtonPlace(panelWidth, panelHeight, button.Width, button.Height, button.K);
}
