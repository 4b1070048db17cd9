#pragma once

class QDialog;

// Runs `dialog` modally and answers its result. Afterwards the window it was opened over (the
// active one, else its parent, else the main window) gets the keyboard back: a window manager
// would hand it back, but without one the X server gives the focus to the root window, and the
// main window's shortcuts would stay dead until the user clicks into it.
int ExecModal(QDialog& dialog);
