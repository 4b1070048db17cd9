#pragma once

#include <QWidget>

#include <functional>

class QTimer;
class TCellPainter;
class TGridGeometry;

// What the entry fields share with the byte view: its cell painter and metrics, the beep and
// the option that shows bytes without a character as blanks.
struct TEntryEnvironment {
    TCellPainter& Cells;
    const TGridGeometry& Geo;
    std::function<void()> Beep;
    std::function<bool()> NoUnknown;
};

// A single-line field that paints its cells with the byte view's painter and keeps its own
// block caret: focusable by Tab and by click, blinking at 500 ms while focused. It takes the
// arrows, Home, End, Ins, Del, Backspace and typed characters; Return, Enter, Escape, Tab and
// Alt combinations stay with the dialog (default button, cancel button, next field, mnemonics).
class TEntryControl : public QWidget {
    Q_OBJECT
public:
    TEntryControl(TEntryEnvironment& env, QWidget* parent);

    // Receives the focus on the Up and the Down key, when set.
    QWidget* ArrowUpControl = nullptr;
    QWidget* ArrowDownControl = nullptr;

    bool CursorVisible() const { return FCursorVisible; }
    QTimer& CursorTimer() const { return *Timer; }
    // Caret shown as the focus says, blink restarted, repaint.
    void DoUpdate();

protected:
    // A navigation or editing key: End, Home, Left, Right, Insert or Delete.
    virtual void KeyDown(int key) = 0;
    // A typed character; 8 is Backspace.
    virtual void KeyPress(char32_t c) = 0;
    virtual void FocusChanged(bool in) = 0;
    virtual void MouseDown(int x) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    TEntryEnvironment& Env;

private:
    void CursorTimerClick();
    void RestartTimer();

    QTimer* Timer = nullptr;
    bool FCursorVisible = false;
};
