/*
 * Gives the dialogs their shared font and centres a window on its screen.
 */
#include "widgets/dialog_window.h"

#include <QScreen>
#include <QWidget>

QFont DialogFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->geometry();
        // Takes the larger of the frame and client size on each axis, so an unknown frame never
        // centres by a smaller size.
        const QSize frame = window.frameGeometry().size().expandedTo(window.size());
        window.move(area.x() + (area.width() - frame.width()) / 2,
                    area.y() + (area.height() - frame.height()) / 2);
    }
}
