#pragma once

#include "dialogs/entry_control.h"
#include "support/recording_host.h"
#include "widgets/paint_cells.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

// The entry fields' surroundings: the grid's painter and metrics, a beep counter and the
// NoUnknown option, as the main window hands them to its dialogs.
struct TEntryFixture {
    TRecordingHost Host;
    TEditorState State{Host};
    TGridGeometry& Geo = State.Geo;
    TCellPainter Cells{Geo, MakeGridFont()};
    int Beeps = 0;
    TEntryEnvironment Env{Cells, Geo, [this] { ++Beeps; },
                          [this] { return State.Settings.NoUnknown; }};

    TEntryFixture() {
        Geo.ComputeLayout(Cells.Metrics());
        Cells.LayoutChanged();
    }

    // Shows a top-level window and makes it the active one, so its fields can take the focus.
    static void Activate(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Types text as the keyboard would deliver it, also characters no key of QTest names.
    static void Type(QWidget* w, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }

    // The colour of a pixel of a widget as it paints now.
    static QRgb Pixel(QWidget& w, int x, int y) { return w.grab().toImage().pixel(x, y); }
};
