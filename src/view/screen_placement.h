#pragma once

#include "view/window_placement.h"

#include <cstdint>

class QWidget;
struct TSettings;

// The main window's placement at start, in two steps around its first layout: the size it
// starts with, then (once the layout gave the grid's size) the place on the screen.
class TScreenPlacement {
public:
    // Sizes window to the stored placement when the dialog font is still the same, or leaves the
    // platform's; a second copy of the program moves aside by a random step.
    TScreenPlacement(QWidget& window, const TSettings& stored, bool firstInstance,
                     std::int32_t dialogBaseUnits);
    // Moves the laid-out window to its place, kept on the screen with the size it took and its
    // frame where the platform knows it. Without a stored place and as the first copy the
    // platform places the window when it is shown.
    void Place();

private:
    QWidget& Window;
    TPlacementInput In;
};
