#pragma once

#include <QFont>

class QWidget;

// What the program's own dialog windows share.

// Their font (find, goto, insert bytes, the print progress): a sans serif of 11 pixels.
QFont DialogFont();

// Moves a shown window to the middle of its screen, by its outer size where the window system
// tells it.
void CentreOnScreen(QWidget& window);
