/*
 * Sizes the main window when constructed and moves it later in Place. The constructor gathers the
 * platform's rectangle, the stored one, whether the stored one may be used, the random steps of a
 * second copy and the screen area into In, and applies only the size PlaceMainWindow answers.
 * Place must run after the window's first layout, because it places the window by the outer size
 * the window took then.
 */
#include "view/screen_placement.h"

#include "files/settings.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>

TScreenPlacement::TScreenPlacement(QWidget& window, const TSettings& o, bool firstInstance,
                                   std::int32_t dialogBaseUnits)
    : Window(window) {
    In.Platform = {window.x(), window.y(), window.width(), window.height()};
    // The stored placement counts only when it was saved under the current dialog base units, and
    // a stored zero never counts, even when the current value is zero too.
    In.UseStored = o.DialogBaseUnits == dialogBaseUnits && o.DialogBaseUnits != 0;
    In.Stored = {o.Left, o.Top, o.Width, o.Height};
    In.SecondCopy = !firstInstance;
    if (In.SecondCopy) {
        auto* random = QRandomGenerator::global();
        // bounded(5) excludes 5, so R and S each lie in 0..4.
        In.R = static_cast<int>(random->bounded(5));
        In.S = static_cast<int>(random->bounded(5));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area falls back to 1024 by 768 at the origin.
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    In.Screen = {area.x(), area.y(), area.width(), area.height()};
    const TWindowRect wanted = PlaceMainWindow(In);
    window.resize(static_cast<int>(wanted.Width), static_cast<int>(wanted.Height));
}

void TScreenPlacement::Place() {
    if (!In.UseStored && !In.SecondCopy) {
        return;
    }
    // Creating the native window first lets frameGeometry include the frame.
    Window.winId(); // the native window knows its frame, where the platform draws one
    const QSize outer = Window.frameGeometry().size();
    // A copy, so In stays as the constructor left it.
    TPlacementInput in = In;
    // A second copy without usable stored data starts from the platform's current position; the
    // size is always the outer size.
    in.Stored = {In.UseStored ? In.Stored.Left : In.Platform.Left,
                 In.UseStored ? In.Stored.Top : In.Platform.Top, outer.width(), outer.height()};
    // Forced, so PlaceMainWindow takes this rectangle.
    in.UseStored = true;
    const TWindowRect place = PlaceMainWindow(in);
    Window.move(static_cast<int>(place.Left), static_cast<int>(place.Top));
}
