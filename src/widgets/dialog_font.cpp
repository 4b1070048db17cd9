#include "widgets/dialog_font.h"

// Liberation Sans at 11 pixels, or another sans serif where it is missing.
QFont DialogFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
