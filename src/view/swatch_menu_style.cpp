#include "view/swatch_menu_style.h"

#include "core/byte_document.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QVariant>

#include <utility>

namespace {

const char* const CodeProperty = "vkoSwatchCode";
const char* const ShortcutProperty = "vkoSwatchShortcut";

bool HasEmptyCaption(const QString& text) {
    return text.isEmpty() || text.startsWith(u'\t');
}

// Whether the option QMenu made for an item can belong to a swatch action: a plain item
// (no separator, no submenu) without caption.
bool CanBeSwatch(const QStyleOptionMenuItem& item) {
    return item.menuItemType == QStyleOptionMenuItem::Normal && HasEmptyCaption(item.text);
}

// Whether QMenu would hand action's item the option text: its own text, or, for an action
// without text, that text with the action's key sequence appended.
bool GivesText(const QAction* action, const QString& optionText) {
    const QString text = action->text();
    return text == optionText || (text.isEmpty() && optionText.startsWith(u'\t'));
}

void Frame(QPainter* painter, const QRect& r, const QColor& color) {
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more to the right and bottom than the rectangle given.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

TSwatchMenuStyle::TSwatchMenuStyle(std::function<int()> menuBarHeight, QObject* parent)
    : MenuBarHeight(std::move(menuBarHeight)) {
    setParent(parent);
}

void TSwatchMenuStyle::MakeSwatchItem(QAction* action, int code, const QString& shortcutText) {
    action->setProperty(CodeProperty, code);
    action->setProperty(ShortcutProperty, shortcutText);
    action->setIcon(QIcon());
    // The empty caption before the tab makes QMenu reserve the shortcut column for the text
    // as for every other item.
    action->setText(shortcutText.isEmpty() ? QString() : u'\t' + shortcutText);
}

bool TSwatchMenuStyle::IsSwatchItem(const QAction* action) {
    return action && action->property(CodeProperty).isValid();
}

int TSwatchMenuStyle::SwatchCode(const QAction* action) {
    return IsSwatchItem(action) ? action->property(CodeProperty).toInt() : -1;
}

QSize TSwatchMenuStyle::ItemSize(int m) {
    return {(m - 2) * 3, m - 2};
}

QRect TSwatchMenuStyle::SwatchRect(const QRect& item, int m) {
    return {QPoint(item.left() + m + 3, item.top() + 3),
            QPoint(item.left() + (5 * m) / 2, item.bottom() - 3)};
}

QSize TSwatchMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& size, const QWidget* widget) const {
    if (type == CT_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        if (item && menu && CanBeSwatch(*item)) {
            const QList<QAction*> actions = menu->actions();
            for (const QAction* action : actions) {
                if (IsSwatchItem(action) && action->isVisible() && GivesText(action, item->text)) {
                    return ItemSize(MenuBarHeight());
                }
            }
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TSwatchMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const QAction* action =
        element == CE_MenuItem && item && menu ? menu->actionAt(option->rect.center()) : nullptr;
    if (!IsSwatchItem(action) || !CanBeSwatch(*item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    // Background, selection and the shortcut come from the base style, so the shortcut sits
    // in the same column as those of the other items and looks selected or disabled like
    // them. The text is the one QMenu measured the shortcut column with.
    QStyleOptionMenuItem plain(*item);
    plain.icon = QIcon();
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(CE_MenuItem, &plain, painter, widget);

    const int m = MenuBarHeight();
    const QRect swatch = SwatchRect(item->rect, m);
    const QPalette& palette = item->palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (item->state & State_Enabled) {
        const TRgb rgb = MarkColor(static_cast<std::uint8_t>(SwatchCode(action)));
        painter->fillRect(swatch, QColor(rgb.R, rgb.G, rgb.B));
        // WindowText rather than the text role the base style picks: the frame keeps one
        // colour whether or not the item is selected.
        Frame(painter, swatch, palette.color(QPalette::WindowText));
    } else {
        // An empty swatch engraved like disabled text: highlight offset by one, shadow on top.
        if (!(item->state & State_Selected)) {
            Frame(painter, swatch.translated(1, 1), palette.color(QPalette::Light));
        }
        Frame(painter, swatch, palette.color(QPalette::Dark));
    }
    painter->restore();
}
