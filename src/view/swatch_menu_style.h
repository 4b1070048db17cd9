#pragma once

#include <QProxyStyle>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QAction;

// Draws the menu items that choose a mark colour as a colour swatch followed by the item's
// shortcut text; everything else is left to the base style. Set it on every QMenu that holds
// such items (one object can serve several menus).
//
// A swatch item is an action marked by MakeSwatchItem whose caption is empty: its text is
// "\t" + shortcut, or "" without a shortcut. Measuring cannot see the action (the option QMenu
// passes carries none), so there an item counts as a swatch when its caption is empty and the
// menu holds a visible swatch action with exactly that text. Ordinary items always have a
// caption, so they are never taken for one; and two swatch actions with the same text measure
// the same anyway. Drawing finds the action under the item's rectangle and asks the same
// question, so an item is measured and drawn the same way.
class TSwatchMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // menuBarHeight answers the height M of the window's menu bar in pixels now.
    explicit TSwatchMenuStyle(std::function<int()> menuBarHeight, QObject* parent = nullptr);

    // Turns action (already in a menu that uses this style) into a swatch item of mark code
    // 0..6, showing shortcutText (may be empty) in the menu's shortcut column and no caption.
    // Leaves the enabled state alone; calling it again just updates code and shortcut.
    static void MakeSwatchItem(QAction* action, int code, const QString& shortcutText);
    static bool IsSwatchItem(const QAction* action);
    static int SwatchCode(const QAction* action); // -1 when not a swatch item

    // Size of a swatch item for a menu bar of height m: ((m - 2) * 3, m - 2).
    static QSize ItemSize(int m);
    // Where the swatch goes in an item: from (left + m + 3, top + 3) to
    // (left + 5m/2, bottom - 3), both corners inclusive.
    static QRect SwatchRect(const QRect& item, int m);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    std::function<int()> MenuBarHeight;
};
