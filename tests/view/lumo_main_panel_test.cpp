/*
 * Tests the ruler of TLumoMainPanel and the box placed inside it on a shown window. The text tests
 * check the static address and header formatting, worked through hex and decimal numbers. The
 * ruler pixel tests compare each ruler cell with what Cells.PaintCells draws for the same text at
 * the same place. The screen tests lay out a real window, scroll and move the cursor, and compare
 * what the backing store holds with a fresh grab of the window. Box.PaintedArea and
 * Box.LinesPainted record repaints, so a test clears PaintedArea and reads LinesPainted before an
 * action and checks them after it.
 */
#include "view_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// --- ruler texts ---

TEST(RulerTexts, AddressesReadAsTheFirstByteOfTheLine) {
    struct Case {
        std::int64_t line;
        std::int32_t digits;
        bool hex;
        const char* text;
    };
    const Case cases[] = {
        {26, 4, true, "01A0"}, {7, 3, false, "070"},     {0, 3, true, "000"},
        {255, 3, true, "FF0"}, {4096, 5, true, "10000"}, {99, 3, false, "990"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TLumoMainPanel::AddressText(c.line, c.digits, c.hex), QString::fromLatin1(c.text))
            << c.line;
    }
}

TEST(RulerTexts, HeadersStandOverTheLastDigit) {
    // A column header is the column number in the base's last digit, right-aligned in a cell as
    // wide as its digits: column 10 with two digits gives " A". The character header lists one
    // digit per byte of the line and ends with four spaces.
    EXPECT_EQ(TLumoMainPanel::ColumnHeaderText(10, 2), QStringLiteral(" A"));
    EXPECT_EQ(TLumoMainPanel::ColumnHeaderText(0, 2), QStringLiteral(" 0"));
    EXPECT_EQ(TLumoMainPanel::ColumnHeaderText(9, 3), QStringLiteral("  9"));
    EXPECT_EQ(TLumoMainPanel::CharHeaderText(16), QStringLiteral("0123456789ABCDEF    "));
    EXPECT_EQ(TLumoMainPanel::CharHeaderText(10), QStringLiteral("0123456789    "));
}

// --- ruler pixels ---

struct Ruler : ::testing::Test, TViewFixture {
    TLumoMainPanel Panel{State, Cells};

    QImage PaintRuler() {
        // One line taller than the grid for the header row and 40 pixels wider than ruler plus
        // grid. Anything drawn beyond where it belongs therefore shows against Sentinel.
        QImage image(Geo.AddressColumnWidth + Geo.ViewWidth() + 40,
                     (Geo.VisibleLines + 1) * Geo.LineHeight, QImage::Format_RGB32);
        image.fill(Sentinel);
        QPainter p(&image);
        Panel.PaintRuler(p);
        return image;
    }

    // The cell a ruler text should give at (x, y), drawn on its own.
    QImage Expected(const QString& text, QSize size, int x, int y) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Sentinel);
        QPainter p(&image);
        // Two more colour entries than characters, all black on the button face, the colours the
        // ruler cells are expected to use.
        std::vector<TCellColors> colors(text.size() + 2, {Black, ButtonFaceColor()});
        Cells.PaintCells(p, x, y, false, text, colors, ButtonShadowColor());
        return image;
    }

    // The cell of text at (x, y) in the ruler is exactly what PaintCells draws for it.
    bool ShowsAt(const QImage& ruler, const QString& text, int x, int y) {
        // The compared rectangle is one character wider than the text, and both images are cut the
        // same way so only that cell is judged.
        const QRect r(x, y, (text.size() + 1) * Geo.CharWidth, Geo.LineHeight);
        return Differences(ruler.copy(r), Expected(text, ruler.size(), x, y).copy(r)) == 0;
    }
};

TEST_F(Ruler, FirstAddressRowFollowsTopLineAndBase) {
    struct Case {
        bool hex;
        int size;
        std::int32_t top;
        const char* first;
        const char* wrong;
    };
    // 1000 hex lines give addresses up to 3E70 and so four digits. The wrong text is the next
    // line's address, which catches a top line that is off by one.
    const Case cases[] = {
        {true, 16 * 1000, 26, "01A0", "01B0"}, // 1000 lines: four digits
        {false, 10 * 50, 7, "070", "080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Geo.HexMode = c.hex;
        Load(std::vector<std::uint8_t>(c.size), {}, 8);
        // Moving the scroll bar sets Geo.TopLine, which the assert makes certain before any pixels
        // are judged.
        Box.VScrollBar.SetPosition(c.top);
        ASSERT_EQ(Geo.TopLine, c.top);
        const QImage ruler = PaintRuler();
        // The corner above the addresses is a blank cell as wide as the address digits.
        EXPECT_TRUE(ShowsAt(ruler, QString(Geo.AddressDigits, u' '), 0, 0));
        EXPECT_TRUE(ShowsAt(ruler, QString::fromLatin1(c.first), 0, Geo.LineHeight));
        EXPECT_FALSE(ShowsAt(ruler, QString::fromLatin1(c.wrong), 0, Geo.LineHeight));
        const QString last = TLumoMainPanel::AddressText(c.top + 7, Geo.AddressDigits, c.hex);
        // With 8 visible lines below the header row, row 8 shows the address of line top + 7.
        EXPECT_TRUE(ShowsAt(ruler, last, 0, 8 * Geo.LineHeight));
    }
}

TEST_F(Ruler, HeaderCellsLineUpWithTheGrid) {
    for (bool hex : {true, false}) {
        SCOPED_TRACE(hex ? "hex" : "decimal");
        Geo.HexMode = hex;
        // 100 bytes give 7 hex lines or 10 decimal lines, with 4 of them visible.
        Load(std::vector<std::uint8_t>(100), {}, 4);
        const QImage ruler = PaintRuler();
        for (int a = 0; a < Geo.BytesPerLine; ++a) {
            // Header cell a starts at the address column's width plus a full cell widths, the same
            // x as grid cell a.
            EXPECT_TRUE(ShowsAt(ruler, TLumoMainPanel::ColumnHeaderText(a, Geo.CharsPerCell),
                                Geo.AddressColumnWidth + a * Geo.CellWidth, 0))
                << a;
        }
        EXPECT_TRUE(ShowsAt(ruler, TLumoMainPanel::CharHeaderText(Geo.BytesPerLine),
                            Geo.AddressColumnWidth + Geo.BytesPerLine * Geo.CellWidth, 0));
        // Rows below the end of the document still get addresses.
        EXPECT_TRUE(ShowsAt(ruler, TLumoMainPanel::AddressText(3, 3, hex), 0, 4 * Geo.LineHeight));
    }
}

// --- the view and the ruler on the screen ---

struct Screen : ::testing::Test, TViewFixture {
    QWidget Window;
    TLumoMainPanel Panel{State, Cells, &Window};
    std::int32_t LastTopLine = 0;

    Screen() {
        // The box goes inside the panel with no border, so its viewport lines up with the ruler.
        Box.setParent(&Panel);
        Box.SetBorderStyle(TLumoBox::TBorderStyle::None);
        // Every scroll goes through ViewScrolled, which keeps LastTopLine for the tests to compare
        // with Geo.TopLine.
        Box.VScrollBar.OnScroll = [this](TLumoScrollBar&) {
            ViewScrolled(Box, Panel, LastTopLine);
        };
    }
    // The box belongs to the fixture base, which outlives the Panel member. Detaching it here
    // keeps Qt from deleting the box along with the panel.
    ~Screen() override { Box.setParent(nullptr); }

    // Lays out and shows the window as the main window's relayout does.
    void Show(const std::vector<std::uint8_t>& bytes, std::int32_t visibleLines) {
        Load(bytes, {}, visibleLines);
        Panel.PlaceView(Box);
        // The client size leaves one address column to the left and one header line above the box.
        Panel.SetClientSize(Box.width() + Geo.AddressColumnWidth, Box.height() + Geo.LineHeight);
        Window.resize(Panel.size());
        LastTopLine = Geo.TopLine;
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
        // Clearing the painted area here means only repaints caused by the test's own actions are
        // recorded.
        Box.PaintedArea = QRegion();
    }

    // What the window's backing store holds now.
    QImage OnScreen() {
        // Reads back the pixels the window actually shows, which may come from scrolled pixels and
        // partial repaints, unlike Fresh, which renders every widget again.
        return Window.screen()
            ->grabWindow(Window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The window drawn from scratch.
    QImage Fresh() { return Window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QRect Rows(int top, int count) const { return {0, top, Geo.ViewWidth(), count}; }
};

TEST_F(Screen, ClientAreaHasTheGridSize) {
    // 20 visible lines: 10 document lines need no scroll bar, 100 do.
    for (int lines : {10, 100}) { // without and with the scroll bar
        Show(std::vector<std::uint8_t>(16 * lines), 20);
        EXPECT_EQ(Box.viewport()->size(), QSize(Geo.ViewWidth(), Geo.ViewHeight()));
        EXPECT_EQ(Box.verticalScrollBar()->isVisible(), lines > 20);
    }
}

TEST_F(Screen, ScrollingOneLineRepaintsOneLine) {
    Show(std::vector<std::uint8_t>(16 * 100, 0x41), 10);
    const int lh = Geo.LineHeight;

    Box.VScrollBar.HandleScroll(TScrollCode::LineDown);
    EXPECT_EQ(Geo.TopLine, 1);
    EXPECT_EQ(LastTopLine, 1);
    // The strip below the old last line: its missing separator row and the new last line.
    EXPECT_EQ(Box.PaintedArea, QRegion(Rows(9 * lh - 1, lh)));
    EXPECT_EQ(Differences(OnScreen(), Fresh()), 0);

    Box.PaintedArea = QRegion();
    Box.VScrollBar.HandleScroll(TScrollCode::LineUp);
    EXPECT_EQ(Geo.TopLine, 0);
    // Scrolling up by one moves the pixels down and repaints only the new top line.
    EXPECT_EQ(Box.PaintedArea, QRegion(Rows(0, lh)));
    EXPECT_EQ(Differences(OnScreen(), Fresh()), 0);

    Box.PaintedArea = QRegion();
    Box.VScrollBar.HandleScroll(TScrollCode::PageDown); // nothing survives a page
    EXPECT_EQ(Geo.TopLine, 10);
    // A page scroll repaints the whole viewport.
    EXPECT_EQ(Box.PaintedArea.boundingRect(), Box.viewport()->rect());
    EXPECT_EQ(Differences(OnScreen(), Fresh()), 0);
}

// Chooses an entry of the scroll bar's own context menu, opened at `at`, as a user would: the
// menu is Qt's, so its entries are found by their text.
void ChooseFromBarMenu(QScrollBar& bar, const QString& entry, QPoint at) {
    // Sending the context-menu event blocks while the bar's menu runs. The 5 ms timer therefore
    // finds the open popup and picks the entry from inside the menu's loop. chosen makes sure only
    // the first popup seen is handled.
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || chosen) {
            return;
        }
        chosen = true;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // A missing entry still closes the menu, so sendEvent returns and the test can go on.
        ADD_FAILURE() << "no entry " << entry.toStdString();
        menu->close();
    });
    poll.start(5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
    QApplication::sendEvent(&bar, &event);
    EXPECT_TRUE(chosen) << entry.toStdString();
}

// Every way the scroll bar moves, Qt's own menu included, moves the painted grid with it: the
// top line is the bar's position, the pixels were scrolled by the difference, and what the
// window shows is what a fresh paint gives.
TEST_F(Screen, EveryWayTheBarMovesKeepsTheGridInStep) {
    std::vector<std::uint8_t> bytes(16 * 400);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each line gets different bytes: byte 16 is 1*7 + 16 = 23, so a grid scrolled by the
        // wrong amount cannot match a fresh paint.
        bytes[i] = static_cast<std::uint8_t>(i / 16 * 7 + i);
    }
    Show(bytes, 10);
    QScrollBar& bar = *Box.verticalScrollBar();
    // Asks the style where the thumb is drawn for the bar's current values, so clicks and drags
    // land on it.
    const auto thumb = [&] {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                           QStyle::SC_ScrollBarSlider, &bar);
    };
    const QPoint low(bar.width() / 2, bar.height() * 3 / 4);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::int32_t top; // -1: anywhere but where it was
    };
    // 400 lines with 10 visible give a highest top line of 390. From there, page up goes to 380,
    // scroll up to 379 and back to 380, and page down from 0 reaches 10. A top of -1 only requires
    // a change.
    const Step steps[] = {
        {"menu: scroll here", [&] { ChooseFromBarMenu(bar, "Scroll here", low); }, -1},
        {"menu: top", [&] { ChooseFromBarMenu(bar, "Top", low); }, 0},
        {"menu: bottom", [&] { ChooseFromBarMenu(bar, "Bottom", low); }, 390},
        {"menu: page up", [&] { ChooseFromBarMenu(bar, "Page up", low); }, 380},
        {"menu: scroll up", [&] { ChooseFromBarMenu(bar, "Scroll up", low); }, 379},
        {"menu: scroll down", [&] { ChooseFromBarMenu(bar, "Scroll down", low); }, 380},
        {"menu: top again", [&] { ChooseFromBarMenu(bar, "Top", low); }, 0},
        {"menu: page down", [&] { ChooseFromBarMenu(bar, "Page down", low); }, 10},
        {"menu: scroll here, near the top",
         [&] { ChooseFromBarMenu(bar, "Scroll here", QPoint(bar.width() / 2, thumb().bottom() + 3)); },
         -1},
        {"key", [&] { QTest::keyClick(&bar, Qt::Key_Down); }, -1},
        {"wheel",
         [&] {
             QWheelEvent wheel(QPointF(low), QPointF(bar.mapToGlobal(low)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(&bar, &wheel);
         },
         -1},
        {"click into the trough",
         [&] { QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 20)); },
         -1},
        {"drag the thumb",
         [&] {
             const QPoint from = thumb().center();
             QTest::mousePress(&bar, Qt::LeftButton, {}, from);
             QTest::mouseMove(&bar, from - QPoint(0, 25));
             QTest::mouseRelease(&bar, Qt::LeftButton, {}, from - QPoint(0, 25));
         },
         -1},
        {"set by the program", [&] { bar.setValue(123); }, 123},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::int32_t before = Geo.TopLine;
        s.act();
        QCoreApplication::processEvents();
        if (s.top >= 0) {
            EXPECT_EQ(Geo.TopLine, s.top);
        } else {
            EXPECT_NE(Geo.TopLine, before);
        }
        EXPECT_EQ(Geo.TopLine, bar.value());
        EXPECT_EQ(LastTopLine, Geo.TopLine);
        // The bar itself may still show the pointer over it; the ruler and the grid may not differ.
        const QRect grid(0, 0, bar.mapTo(&Window, QPoint(0, 0)).x(), Window.height());
        EXPECT_EQ(Differences(OnScreen().copy(grid), Fresh().copy(grid)), 0);
    }
}

TEST_F(Screen, CursorMovesRepaintOnlyTheCursorCells) {
    std::vector<std::uint8_t> bytes(16 * 30);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    Show(bytes, 10);
    const int lh = Geo.LineHeight;
    const QRegion client(Box.viewport()->rect());
    // The repaint regions are one number cell, or the character column of a line clipped to the
    // client area.
    const auto cell = [&](int b, int row) {
        return QRegion(b * Geo.CellWidth, row * lh, Geo.CellWidth, lh);
    };
    const auto chars = [&](int row) {
        return QRegion(16 * Geo.CellWidth, row * lh, Geo.CharAreaWidth, lh) & client;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        QRegion painted;
    };
    const Step steps[] = {
        {"second digit of byte 2", [&] { Geo.PlaceCursor(5, 0, true); },
         cell(0, 0) + cell(2, 0) + chars(0)},
        {"blink", [&] { Box.BlinkCursor(); }, cell(2, 0) + chars(0)},
        {"a character three lines down", [&] { Geo.PlaceCursor(32 + 7, 3, true); },
         cell(2, 0) + chars(0) + cell(7, 3) + chars(3)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Box.PaintedArea = QRegion();
        const std::int64_t lines = Box.LinesPainted;
        s.act();
        EXPECT_EQ(Box.PaintedArea, s.painted);
        EXPECT_EQ(Box.LinesPainted, lines); // composed cells only, no line painting
        EXPECT_EQ(Differences(OnScreen(), Fresh()), 0);
    }

    // A move beyond the visible lines scrolls as well.
    Geo.PlaceCursor(0, 25, true);
    EXPECT_EQ(Geo.TopLine, 16);
    EXPECT_EQ(Differences(OnScreen(), Fresh()), 0);
}

TEST_F(Screen, PointerOutsideTheClientArea) {
    Show(std::vector<std::uint8_t>(16 * 100), 10);
    const QWidget* client = Box.viewport();
    const auto at = [&](int x, int y) { return client->mapToGlobal(QPoint(x, y)); };
    // Points inside the viewport, its last pixel included, count as inside. Points over the bar,
    // over the ruler and below the window count as outside.
    EXPECT_FALSE(Box.PointerOutside(at(5, 5)));
    EXPECT_FALSE(Box.PointerOutside(at(client->width() - 1, client->height() - 1)));
    EXPECT_TRUE(Box.PointerOutside(at(client->width() + 2, 5)));   // over the scroll bar
    EXPECT_TRUE(Box.PointerOutside(at(-3, 5)));                    // over the ruler
    EXPECT_TRUE(Box.PointerOutside(at(5, client->height() + 50))); // off the window
}

} // namespace
