/*
 * Turns Qt's key, focus and mouse events into the entry field's KeyDown, KeyPress, FocusChanged
 * and MouseDown calls. After each call it runs DoUpdate. DoUpdate shows the caret when focused,
 * restarts the 500 ms blink from that moment and repaints.
 */
#include "dialogs/entry_control.h"

#include <QKeyEvent>
#include <QTimer>

TEntryControl::TEntryControl(TEntryEnvironment& env, QWidget* parent)
    : QWidget(parent), Env(env), Timer(new QTimer(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    // Typed text arrives as key events carrying their text, not through input-method composition.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TEntryControl::CursorTimerClick);
}

// Stopping first restarts the interval from now; an unfocused field keeps the timer stopped and so
// stops blinking.
void TEntryControl::RestartTimer() {
    Timer->stop();
    if (hasFocus()) {
        Timer->start();
    }
}

void TEntryControl::DoUpdate() {
    FCursorVisible = hasFocus();
    RestartTimer();
    update();
}

void TEntryControl::CursorTimerClick() {
    FCursorVisible = !FCursorVisible;
    RestartTimer();
    update();
}

void TEntryControl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
        (event->modifiers() & Qt::AltModifier) != 0) {
        event->ignore(); // the dialog's
        return;
    }
    switch (key) {
    case Qt::Key_Up:
        if (ArrowUpControl != nullptr) {
            ArrowUpControl->setFocus(Qt::OtherFocusReason);
        }
        break;
    case Qt::Key_Down:
        if (ArrowDownControl != nullptr) {
            ArrowDownControl->setFocus(Qt::OtherFocusReason);
        }
        break;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        KeyDown(key);
        break;
    case Qt::Key_Backspace:
        // Backspace reaches the field as character 8 of KeyPress, not as a KeyDown.
        KeyPress(8);
        break;
    default: {
        const QString text = event->text();
        if (text.isEmpty()) {
            event->ignore(); // a key that types nothing is not ours
            return;
        }
        // One key event can carry several characters; each goes to KeyPress in turn as a code
        // point.
        for (const char32_t c : text.toUcs4()) {
            KeyPress(c);
        }
    }
    }
    DoUpdate();
    event->accept();
}

void TEntryControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FocusChanged(true);
    DoUpdate();
}

void TEntryControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FocusChanged(false);
    DoUpdate();
}

void TEntryControl::mousePressEvent(QMouseEvent* event) {
    // The field takes the focus before MouseDown, so its focus handling comes before the click
    // places the caret.
    setFocus(Qt::MouseFocusReason);
    MouseDown(event->position().toPoint().x());
    DoUpdate();
    event->accept();
}
