#include "view/swatch_menu_style.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using TStyle = TSwatchMenuStyle;

QRgb Rgb(const QImage& image, QPoint p) {
    return image.pixel(p) & 0xFFFFFF;
}

QRgb Rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFF;
}

// Colours no style would pick by chance, so that each pixel tells which role painted it.
// The menu background (Fusion lightens Base) is kept off white, or a white swatch would look
// the same filled and empty.
QPalette DistinctPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(200, 210, 220));
    p.setColor(QPalette::Base, QColor(200, 210, 220));
    p.setColor(QPalette::WindowText, QColor(120, 0, 60));
    p.setColor(QPalette::Light, QColor(250, 240, 130));
    p.setColor(QPalette::Dark, QColor(60, 100, 40));
    p.setColor(QPalette::Highlight, QColor(40, 70, 150));
    return p;
}

// The Mark menu in small: swatch items with a shortcut text, without one, and with only a key
// sequence (which QMenu appends to a text without tab), and an ordinary item.
struct TMarkMenu {
    int M;
    TStyle Style{[this] { return M; }};
    QMenu Menu;
    QAction* Red = Menu.addAction("Red");
    QAction* White = Menu.addAction("White");
    QAction* Green = Menu.addAction("Green");
    QAction* Blue = Menu.addAction("Blue");
    QAction* Next = Menu.addAction("Next mark\tCtrl+Right");

    explicit TMarkMenu(int m) : M(m) {
        Menu.setStyle(&Style);
        Menu.setPalette(DistinctPalette());
        TStyle::MakeSwatchItem(Red, 1, "Ctrl+R");
        TStyle::MakeSwatchItem(White, 0, "Ctrl+U");
        TStyle::MakeSwatchItem(Green, 2, "");
        Blue->setShortcut(QKeySequence("Ctrl+B"));
        Blue->setShortcutVisibleInContextMenu(true);
        TStyle::MakeSwatchItem(Blue, 3, "");
    }
    QImage Shown() {
        if (!Menu.isVisible()) {
            Menu.popup(QPoint(20, 20));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&Menu));
        }
        return Menu.grab().toImage();
    }
    QRect Item(QAction* a) const { return Menu.actionGeometry(a); }
    QRect Swatch(QAction* a) const { return TStyle::SwatchRect(Item(a), M); }
    QRgb Role(QPalette::ColorRole role) const { return Rgb(Menu.palette().color(role)); }
};

// What the style painted behind an item: a spot in the check column, where nothing is drawn.
QRgb Background(const QImage& shown, const QRect& item) {
    return Rgb(shown, QPoint(item.left() + 2, item.center().y()));
}

// Columns of item (less its outermost pixels, where a selection outline may run) between
// fromX and toX holding any pixel other than the item's background.
std::vector<int> InkColumns(const QImage& shown, const QRect& item, int fromX, int toX) {
    const QRgb background = Background(shown, item);
    std::vector<int> ink;
    for (int x = std::max(fromX, item.left() + 2); x <= std::min(toX, item.right() - 2); ++x) {
        for (int y = item.top() + 2; y <= item.bottom() - 2; ++y) {
            if (Rgb(shown, {x, y}) != background) {
                ink.push_back(x);
                break;
            }
        }
    }
    return ink;
}

// Leftmost column of the item's rightmost run of ink, runs being split by gaps of 8 or more
// columns: the shortcut, right of both a caption and a swatch.
std::optional<int> ShortcutLeft(const QImage& shown, const QRect& item, int fromX) {
    const std::vector<int> ink = InkColumns(shown, item, fromX, item.right());
    if (ink.empty()) {
        return std::nullopt;
    }
    std::size_t i = ink.size() - 1;
    while (i > 0 && ink[i] - ink[i - 1] < 8) {
        --i;
    }
    return ink[i];
}

TEST(SwatchMenuStyle, MakeSwatchItemKeepsTheEnabledStateAndUpdatesOnASecondCall) {
    struct TCase {
        bool Enabled;
        int Code;
        QString Shortcut;
        QString Text;
    };
    const TCase cases[] = {
        {true, 1, "Ctrl+R", "\tCtrl+R"},
        {false, 0, "Ctrl+U", "\tCtrl+U"},
        {false, 6, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        QAction action(QIcon(QPixmap(16, 16)), "Caption");
        action.setEnabled(c.Enabled);
        EXPECT_FALSE(TStyle::IsSwatchItem(&action));
        EXPECT_EQ(TStyle::SwatchCode(&action), -1);

        TStyle::MakeSwatchItem(&action, 3, "Old");
        TStyle::MakeSwatchItem(&action, c.Code, c.Shortcut);
        EXPECT_TRUE(TStyle::IsSwatchItem(&action));
        EXPECT_EQ(TStyle::SwatchCode(&action), c.Code);
        EXPECT_EQ(action.text(), c.Text);
        EXPECT_TRUE(action.icon().isNull());
        EXPECT_EQ(action.isEnabled(), c.Enabled);
    }
    EXPECT_FALSE(TStyle::IsSwatchItem(nullptr));
    EXPECT_EQ(TStyle::SwatchCode(nullptr), -1);
}

TEST(SwatchMenuStyle, DrawsAFramedSwatchAndTheShortcutInTheColumnOfTheTextItems) {
    struct TCase {
        int M;
        bool Selected;
        int Left; // swatch columns from the item's left edge, both inclusive
        int Right;
    };
    // An odd height as well: 5M/2 rounds down.
    const TCase cases[] = {{24, false, 27, 60}, {31, false, 34, 77}, {24, true, 27, 60}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "M " << c.M << (c.Selected ? " selected" : ""));
        TMarkMenu menu(c.M);
        menu.Shown();
        if (c.Selected) {
            menu.Menu.setActiveAction(menu.Red);
        }
        const QImage shown = menu.Shown();
        const QRgb frame = menu.Role(QPalette::WindowText);
        const std::optional<int> column = ShortcutLeft(shown, menu.Item(menu.Next), 0);
        ASSERT_TRUE(column.has_value());

        struct TSwatch {
            QAction* Action;
            QRgb Fill;
            bool HasShortcut;
        };
        for (const TSwatch& s :
             {TSwatch{menu.Red, 0xFF0000, true}, TSwatch{menu.White, 0xFFFFFF, true},
              TSwatch{menu.Green, 0x00FF00, false}, TSwatch{menu.Blue, 0x0000FF, true}}) {
            SCOPED_TRACE(testing::Message() << "code " << TStyle::SwatchCode(s.Action));
            const QRect item = menu.Item(s.Action);
            const QRect r(QPoint(item.left() + c.Left, item.top() + 3),
                          QPoint(item.left() + c.Right, item.bottom() - 3));
            EXPECT_EQ(menu.Swatch(s.Action), r);
            const QRgb background = Background(shown, item);
            EXPECT_EQ(item.height(), c.M - 2);
            EXPECT_EQ(background, c.Selected && s.Action == menu.Red
                                      ? menu.Role(QPalette::Highlight)
                                      : Background(shown, menu.Item(menu.Next)));
            ASSERT_NE(background, s.Fill);
            ASSERT_NE(background, frame);

            EXPECT_EQ(Rgb(shown, r.center()), s.Fill);
            EXPECT_EQ(Rgb(shown, r.topLeft() + QPoint(1, 1)), s.Fill);
            EXPECT_EQ(Rgb(shown, r.bottomRight() - QPoint(1, 1)), s.Fill);
            for (const QPoint p :
                 {r.topLeft(), r.bottomRight(), QPoint(r.left(), r.center().y()),
                  QPoint(r.right(), r.center().y()), QPoint(r.center().x(), r.top())}) {
                EXPECT_EQ(Rgb(shown, p), frame) << p.x() << "," << p.y();
            }
            EXPECT_EQ(Rgb(shown, r.topLeft() - QPoint(1, 1)), background);
            EXPECT_EQ(Rgb(shown, r.bottomRight() + QPoint(1, 1)), background);

            // No caption left of the swatch.
            EXPECT_TRUE(InkColumns(shown, item, 0, r.left() - 1).empty());
            const std::optional<int> shortcut = ShortcutLeft(shown, item, r.right() + 1);
            if (s.HasShortcut) {
                EXPECT_EQ(shortcut, column);
            } else {
                EXPECT_EQ(shortcut, std::nullopt);
            }
        }
    }
}

// A disabled item drawn selected. Fusion never makes a disabled item the active one, other
// base styles do, so the option is made here as QMenu would make it for the item, without
// State_Enabled and with State_Selected, and drawn over a plain background.
QImage PaintedSelected(TMarkMenu& menu, QAction* action, QRgb background) {
    QImage image = menu.Shown();
    const QRect item = menu.Item(action);
    QStyleOptionMenuItem option;
    option.initFrom(&menu.Menu);
    option.state = QStyle::State_Selected;
    option.rect = item;
    option.text = action->text();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    QPainter painter(&image);
    painter.fillRect(item, QColor::fromRgb(background));
    menu.Style.drawControl(QStyle::CE_MenuItem, &option, &painter, &menu.Menu);
    return image;
}

TEST(SwatchMenuStyle, DisabledSwatchIsAnEmptyEngravedFrame) {
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        TMarkMenu menu(24);
        menu.Red->setEnabled(false);
        const QRect item = menu.Item(menu.Red);
        QImage shown = menu.Shown();
        const QRgb background = Background(shown, item);
        if (selected) {
            shown = PaintedSelected(menu, menu.Red, background);
        }
        const QRect r = menu.Swatch(menu.Red);
        const QRgb light = menu.Role(QPalette::Light);
        const QRgb dark = menu.Role(QPalette::Dark);
        ASSERT_NE(background, light);
        ASSERT_NE(background, dark);

        EXPECT_EQ(Rgb(shown, r.center()), background);
        for (const QPoint p : {r.topLeft(), r.bottomRight(), QPoint(r.left(), r.center().y()),
                               QPoint(r.right(), r.center().y()), QPoint(r.center().x(), r.top()),
                               QPoint(r.center().x(), r.bottom())}) {
            EXPECT_EQ(Rgb(shown, p), dark) << p.x() << "," << p.y();
        }
        // The highlight frame, one pixel down and right, shows inside and beyond the shadow.
        const QRgb engraved = selected ? background : light;
        for (const QPoint p :
             {QPoint(r.left() + 1, r.center().y()), QPoint(r.center().x(), r.top() + 1),
              QPoint(r.right() + 1, r.center().y()), QPoint(r.center().x(), r.bottom() + 1),
              r.bottomRight() + QPoint(1, 1)}) {
            EXPECT_EQ(Rgb(shown, p), engraved) << p.x() << "," << p.y();
        }
        EXPECT_EQ(Rgb(shown, r.topLeft() - QPoint(1, 1)), background);
        EXPECT_TRUE(InkColumns(shown, item, 0, r.left() - 1).empty());
        if (!selected) {
            EXPECT_EQ(ShortcutLeft(shown, item, r.right() + 2),
                      ShortcutLeft(shown, menu.Item(menu.Next), 0));
        }
    }
}

TEST(SwatchMenuStyle, MakingTheItemsAgainAfterALanguageSwitchKeepsSwatchesAndEnabledStates) {
    TMarkMenu menu(31);
    menu.Red->setEnabled(false);
    menu.Shown();

    TStyle::MakeSwatchItem(menu.Red, 1, "Strg+R");
    TStyle::MakeSwatchItem(menu.White, 0, "Strg+Umschalt+U");
    menu.Next->setText("Nächste Markierung\tStrg+Rechts");
    const QImage shown = menu.Shown();

    EXPECT_FALSE(menu.Red->isEnabled());
    EXPECT_TRUE(menu.White->isEnabled());
    const std::optional<int> column = ShortcutLeft(shown, menu.Item(menu.Next), 0);
    ASSERT_TRUE(column.has_value());
    for (QAction* a : {menu.Red, menu.White}) {
        SCOPED_TRACE(a->text().toStdString());
        const QRect item = menu.Item(a);
        const QRect r = menu.Swatch(a);
        EXPECT_EQ(item.height(), 29);
        EXPECT_TRUE(InkColumns(shown, item, 0, r.left() - 1).empty());
        EXPECT_EQ(ShortcutLeft(shown, item, r.right() + 2), column);
    }
    const QRect red = menu.Swatch(menu.Red);
    EXPECT_EQ(Rgb(shown, red.topLeft()), menu.Role(QPalette::Dark));
    EXPECT_EQ(Rgb(shown, red.center()), Background(shown, menu.Item(menu.Red)));
    const QRect white = menu.Swatch(menu.White);
    EXPECT_EQ(Rgb(shown, white.topLeft()), menu.Role(QPalette::WindowText));
    EXPECT_EQ(Rgb(shown, white.center()), 0xFFFFFFu);
}

} // namespace
