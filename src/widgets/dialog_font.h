#pragma once

#include <QFont>

// The font of the program's own dialogs (find, goto, insert bytes, the print progress): a sans
// serif of 11 pixels.
QFont DialogFont();
