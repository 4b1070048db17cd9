#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace {

// The window the keyboard should go back to. The active window may be unknown or a dialog
// that has just closed while the focus is on its way (a message box right after a file
// dialog); then the dialog's parent, then the program's main window.
QWidget* ReturnTarget(const QDialog& dialog) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != &dialog && active->isVisible()) {
        return active;
    }
    if (QWidget* parent = dialog.parentWidget();
        parent != nullptr && parent->window()->isVisible()) {
        return parent->window();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

int ExecModal(QDialog& dialog) {
    const QPointer<QWidget> target = ReturnTarget(dialog);
    const int result = dialog.exec();
    if (target != nullptr && target->isVisible()) {
        target->activateWindow();
    }
    return result;
}
