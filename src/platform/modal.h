#pragma once

class QDialog;

// Runs `dialog` modally and answers its result. The window that was active before gets the
// keyboard back afterwards: a window manager would hand it back, but without one the X server
// gives the focus to the root window, and the main window's shortcuts would stay dead until the
// user clicks into it.
int ExecModal(QDialog& dialog);
