/*
 * Tests the speed button and the tool bar pictures. Buttons sit on a shown TPanel window so that
 * QTest mouse and key events reach them. Images from grab() are compared pixel by pixel with
 * palette colours, at the place GlyphOrigin computes for the glyph. The tests cover clicking, the
 * one-pixel shift of a pressed picture, disabled looks, image counts and groups. The last tests
 * check that each named tool bar glyph fits its button.
 */
#include "widgets/glyphs/tool_bar_glyphs.h"
#include "widgets/speed_button.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QRgb Rgb(const QImage& image, int x, int y) {
    // Alpha is masked off, so pixels compare with qRgb values and palette colours by colour alone.
    return image.pixel(x, y) & 0xFFFFFF;
}

QRgb RoleRgb(const QWidget& w, QPalette::ColorRole role) {
    return w.palette().color(role).rgb() & 0xFFFFFF;
}

// A square image of one colour with single pixels set.
QImage Square(int size, QColor fill, std::initializer_list<std::pair<QPoint, QColor>> pixels = {}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(fill);
    for (const auto& [p, c] : pixels) {
        image.setPixelColor(p, c);
    }
    return image;
}

QPixmap Strip(std::initializer_list<QImage> images) {
    // Each image gets a slot h pixels wide, so the images are taken to be square.
    const int h = images.begin()->height();
    QImage strip(h * static_cast<int>(images.size()), h, QImage::Format_ARGB32);
    QPainter p(&strip);
    // Source mode copies transparent pixels as they are instead of blending them onto the
    // uninitialised strip.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    int x = 0;
    for (const QImage& image : images) {
        p.drawImage(x, 0, image);
        x += h;
    }
    // The painter must end before the strip is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(strip);
}

// A parent window with buttons on it, shown so that real mouse events reach them.
struct TPanel {
    // Buttons get Window as their parent, so the unique_ptr frees them together with it.
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    TPanel() { Window->resize(200, 60); }
    TModernSpeedButton* Add(int x) {
        auto* b = new TModernSpeedButton(Window.get());
        b->move(x, 5);
        return b;
    }
    void Show() {
        Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
};

// Where the picture of a glyphSize image lands in a w x h button without caption.
QPoint GlyphOrigin(QSize button, QSize glyph) {
    // Centres the glyph in the button. For example, a 32×24 button and an 8×8 glyph give (12, 8).
    return {(button.width() - 1 - glyph.width() + 1) / 2,
            (button.height() - 1 - glyph.height() + 1) / 2};
}

TEST(ModernSpeedButton, ClickNeedsPressAndReleaseOverTheButton) {
    TPanel panel;
    auto* b = panel.Add(10);
    panel.Show();
    QSignalSpy clicks(b, &TModernSpeedButton::Clicked);

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
    // A full press and release at the same point gives one click.
    EXPECT_EQ(clicks.count(), 1);

    // Dragged off before the release: no click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
    QTest::mouseMove(b, QPoint(40, 12));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(clicks.count(), 1);

    // A right click is no click either.
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 1);
    // After the right click the button is back in the Up state.
    EXPECT_EQ(b->State(), TButtonState::Up);
}

TEST(ModernSpeedButton, NeverDrawsAFramePressingMovesThePicture) {
    TPanel panel;
    auto* b = panel.Add(10);
    b->resize(32, 24);
    // One transparent corner pixel, so that the picture's place shows exactly.
    const QImage glyph = Square(8, Qt::red, {{{0, 7}, Qt::transparent}});
    b->SetGlyph(QPixmap::fromImage(glyph));
    panel.Show();
    // The palette's face colour; apart from the red picture, no other colour may appear.
    const QRgb face = RoleRgb(*b, QPalette::Button);
    const QPoint origin = GlyphOrigin(b->size(), glyph.size());

    // Every pixel is the face colour except the picture at the expected place.
    auto expectOnlyPicture = [&](const QImage& image, QPoint at) {
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inPicture =
                    QRect(at, glyph.size()).contains(x, y) && QPoint(x, y) != at + QPoint(0, 7);
                wrong += Rgb(image, x, y) != (inPicture ? qRgb(255, 0, 0) & 0xFFFFFF : face);
            }
        }
        EXPECT_EQ(wrong, 0);
    };

    {
        SCOPED_TRACE("up");
        expectOnlyPicture(b->grab().toImage(), origin);
    }
    {
        SCOPED_TRACE("pointer over it");
        QTest::mouseMove(b, QPoint(5, 5));
        expectOnlyPicture(b->grab().toImage(), origin);
    }
    {
        SCOPED_TRACE("held down");
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(b->State(), TButtonState::Down);
        // While held down, the same picture moves one pixel right and down, and still no frame is
        // drawn.
        expectOnlyPicture(b->grab().toImage(), origin + QPoint(1, 1));
    }
    {
        SCOPED_TRACE("held, pointer moved away");
        QTest::mouseMove(b, QPoint(50, 5));
        // Leaving the button while it is held shows it up again; coming back presses it again.
        EXPECT_EQ(b->State(), TButtonState::Up);
        expectOnlyPicture(b->grab().toImage(), origin);
    }
    {
        SCOPED_TRACE("held, pointer back");
        QTest::mouseMove(b, QPoint(6, 6));
        expectOnlyPicture(b->grab().toImage(), origin + QPoint(1, 1));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(6, 6));
        // The release restores the up position.
        expectOnlyPicture(b->grab().toImage(), origin);
    }
}

TEST(ModernSpeedButton, DisabledShowsTheSecondImageAndIgnoresClicks) {
    TPanel panel;
    auto* b = panel.Add(10);
    // Second image: grey and white become the shadow and highlight colours, others stay.
    const QImage up = Square(10, Qt::red);
    const QImage disabled =
        Square(10, Qt::transparent,
               {{{1, 1}, QColor(128, 128, 128)}, {{2, 2}, Qt::white}, {{3, 3}, Qt::blue}});
    // A 20×10 strip of two 10×10 images, which SetGlyph reads as two glyphs.
    b->SetGlyph(Strip({up, disabled}));
    ASSERT_EQ(b->NumGlyphs(), 2);
    panel.Show();
    QSignalSpy clicks(b, &TModernSpeedButton::Clicked);

    b->setEnabled(false);
    EXPECT_EQ(b->State(), TButtonState::Disabled);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 0);

    const QImage shown = b->grab().toImage();
    const QPoint o = GlyphOrigin(b->size(), up.size());
    // Grey (128,128,128) becomes the palette's Dark, white becomes Light, blue stays blue, and the
    // transparent rest shows the face.
    EXPECT_EQ(Rgb(shown, o.x() + 1, o.y() + 1), RoleRgb(*b, QPalette::Dark));
    EXPECT_EQ(Rgb(shown, o.x() + 2, o.y() + 2), RoleRgb(*b, QPalette::Light));
    EXPECT_EQ(Rgb(shown, o.x() + 3, o.y() + 3), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(Rgb(shown, o.x() + 5, o.y() + 5), RoleRgb(*b, QPalette::Button));

    b->setEnabled(true);
    // Once enabled again, the button draws the first, red image.
    EXPECT_EQ(Rgb(b->grab().toImage(), o.x() + 5, o.y() + 5), qRgb(255, 0, 0) & 0xFFFFFF);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ModernSpeedButton, DisabledSingleImageIsEmbossed) {
    TModernSpeedButton b;
    // A black pixel and a white one on a transparent image: only the black one has a shape.
    b.SetGlyph(QPixmap::fromImage(
        Square(10, Qt::transparent, {{{2, 2}, Qt::black}, {{6, 6}, Qt::white}})));
    b.setEnabled(false);
    const QImage shown = b.grab().toImage();
    const QPoint o = GlyphOrigin(b.size(), {10, 10});
    // The black pixel at (2, 2) is drawn in Dark, with a Light copy one pixel right and down at
    // (3, 3).
    EXPECT_EQ(Rgb(shown, o.x() + 2, o.y() + 2), RoleRgb(b, QPalette::Dark));
    EXPECT_EQ(Rgb(shown, o.x() + 3, o.y() + 3), RoleRgb(b, QPalette::Light));
    // The white pixel leaves no mark, and neither does its offset copy.
    EXPECT_EQ(Rgb(shown, o.x() + 6, o.y() + 6), RoleRgb(b, QPalette::Button));
    EXPECT_EQ(Rgb(shown, o.x() + 7, o.y() + 7), RoleRgb(b, QPalette::Button));
}

TEST(ModernSpeedButton, BitmapWithoutAlphaIsTransparentInItsCornerColour) {
    TModernSpeedButton b;
    QImage opaque(10, 10, QImage::Format_RGB32);
    opaque.fill(QColor(0, 255, 0)); // bottom-left pixel: the transparent colour
    opaque.setPixelColor(4, 4, Qt::red);
    b.SetGlyph(QPixmap::fromImage(opaque));
    const QImage shown = b.grab().toImage();
    const QPoint o = GlyphOrigin(b.size(), {10, 10});
    // Pixels of the corner colour show the face, while the red pixel stays red.
    EXPECT_EQ(Rgb(shown, o.x() + 1, o.y() + 1), RoleRgb(b, QPalette::Button));
    EXPECT_EQ(Rgb(shown, o.x() + 4, o.y() + 4), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST(ModernSpeedButton, GlyphWidthSetsTheImageCount) {
    struct TCase {
        int Width;
        int Height;
        int Before;
        int Expected;
    };
    const TCase cases[] = {
        {20, 20, 3, 1}, {40, 20, 1, 2}, {80, 20, 1, 4}, {100, 20, 3, 1}, // five images are too many
        {30, 20, 3, 3}, // not a whole multiple: unchanged
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        TModernSpeedButton b;
        b.SetNumGlyphs(c.Before);
        QPixmap glyph(c.Width, c.Height);
        glyph.fill(Qt::red);
        b.SetGlyph(glyph);
        EXPECT_EQ(b.NumGlyphs(), c.Expected);
    }
}

TEST(ModernSpeedButton, GroupActsAsRadioButtons) {
    TPanel panel;
    auto* a = panel.Add(10);
    auto* b = panel.Add(40);
    auto* loose = panel.Add(70);
    // a and b share group 1; loose has no group.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    panel.Show();
    QSignalSpy bClicks(b, &TModernSpeedButton::Clicked);

    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // A button held down in a group reports the Exclusive state.
    EXPECT_EQ(b->State(), TButtonState::Exclusive);

    // Without AllowAllUp a second click keeps it down, but still clicks.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(bClicks.count(), 2);

    // AllowAllUp set on one button is taken over by the group.
    b->SetAllowAllUp(true);
    // a sees the flag that was set on b.
    EXPECT_TRUE(a->AllowAllUp());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    // With AllowAllUp, a click on the down button raises it, leaving no button in the group down.
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(a->Down());

    a->SetDown(true);
    EXPECT_TRUE(a->Down());
    b->SetDown(true);
    // SetDown on one member raises the other member.
    EXPECT_FALSE(a->Down());

    // Without a group a button never stays down.
    loose->SetDown(true);
    QTest::mouseClick(loose, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(loose->Down());
}

TEST(ModernSpeedButton, LockedDownShowsTheDither) {
    TPanel panel;
    auto* b = panel.Add(10);
    b->SetGroupIndex(1);
    b->SetDown(true);
    const QImage shown = b->grab().toImage();
    const QRgb face = RoleRgb(*b, QPalette::Button);
    const QRgb white = 0xFFFFFF;
    // The dither fills the face rectangle (moved by one) less one pixel right and bottom.
    EXPECT_EQ(Rgb(shown, 0, 0), face);
    // The checks fit a checkerboard. Inside the dithered area, pixels with even x + y are white
    // and the others show the face. For example, (1,1) and (5,9) are white while (2,1) is face,
    // and (24,24) and (24,2) lie outside the area.
    EXPECT_EQ(Rgb(shown, 1, 1), white);
    EXPECT_EQ(Rgb(shown, 2, 1), face);
    EXPECT_EQ(Rgb(shown, 5, 9), white);
    EXPECT_EQ(Rgb(shown, 23, 23), white);
    EXPECT_EQ(Rgb(shown, 24, 24), face);
    EXPECT_EQ(Rgb(shown, 24, 2), face);
}

TEST(ModernSpeedButton, DoubleClickOnADownGroupedButton) {
    TPanel panel;
    auto* grouped = panel.Add(10);
    auto* loose = panel.Add(40);
    grouped->SetGroupIndex(2);
    panel.Show();
    QSignalSpy groupedDouble(grouped, &TModernSpeedButton::DoubleClicked);
    QSignalSpy looseDouble(loose, &TModernSpeedButton::DoubleClicked);

    QTest::mouseClick(grouped, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(grouped->Down());
    // grouped is down, so its double click is reported; the loose button reports none.
    QTest::mouseDClick(grouped, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(loose, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(groupedDouble.count(), 1);
    EXPECT_EQ(looseDouble.count(), 0);
}

TEST(ModernSpeedButton, CaptionAcceleratorClicks) {
    TPanel panel;
    auto* b = panel.Add(10);
    b->resize(60, 25);
    b->SetCaption("&Go");
    panel.Show();
    // The window must be active for Alt+G to reach the accelerator.
    panel.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.Window.get()));
    QSignalSpy clicks(b, &TModernSpeedButton::Clicked);
    // "&Go" makes G the accelerator, so Alt+G clicks the button once.
    QTest::keyClick(panel.Window.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    b->setEnabled(false);
    QTest::keyClick(panel.Window.get(), Qt::Key_G, Qt::AltModifier);
    // Once the button is disabled, Alt+G no longer clicks it.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ModernSpeedButton, DisabledCaptionIsEmbossed) {
    TModernSpeedButton b;
    b.resize(60, 25);
    b.SetCaption("MMM");
    b.setEnabled(false);
    const QImage shown = b.grab().toImage();
    int grey = 0;
    int white = 0;
    int text = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = Rgb(shown, x, y);
            // Counts pixels in the emboss colours 0x808080 and white, and pixels in the normal
            // ButtonText colour.
            grey += p == 0x808080;
            white += p == 0xFFFFFF;
            text += p == RoleRgb(b, QPalette::ButtonText);
        }
    }
    EXPECT_GT(grey, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(text, 0);
}

TEST(ToolBarGlyphs, EveryToolBarButtonHasAFittingPicture) {
    struct TCase {
        const char* Name;
        QSize Button;
        int Images;
    };
    // Each row gives the tool bar button's object name, its size, and how many images its glyph
    // holds.
    const TCase cases[] = {
        {"OpenSB", {32, 24}, 2},         {"SaveSB", {32, 24}, 2},
        {"SaveAsSB", {32, 24}, 2},       {"PrintSB", {32, 24}, 1},
        {"InfoSB", {32, 24}, 1},         {"FindSB", {32, 24}, 1},
        {"FindPreviousSB", {32, 24}, 1}, {"FindNextSB", {32, 24}, 1},
        {"ReplaceSB", {32, 24}, 1},      {"FindAndMarkSB", {32, 24}, 1},
        {"CalcSB", {25, 25}, 1},         {"TabSB", {25, 25}, 1},
        {"HexSpeedButton", {25, 25}, 1}, {"DecSpeedButton", {25, 25}, 1},
        {"DezSpeedButton", {25, 25}, 1},
    };
    QList<QImage> seen;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPixmap glyph = ToolBarGlyph(c.Name);
        ASSERT_FALSE(glyph.isNull());
        TModernSpeedButton b;
        b.setObjectName(c.Name);
        b.resize(c.Button);
        b.SetGlyph(glyph);
        EXPECT_EQ(b.NumGlyphs(), c.Images);
        // Room for the one-pixel move of a pressed button.
        const int imageWidth = glyph.width() / c.Images;
        EXPECT_LE(imageWidth, c.Button.width() - 2);
        EXPECT_LE(glyph.height(), c.Button.height() - 2);
        // The first image of each glyph, collected to require a distinct picture for every button.
        const QImage first = glyph.toImage().copy(0, 0, imageWidth, glyph.height());
        if (c.Images == 2) {
            // A two-image glyph must have a second picture that differs from the first.
            EXPECT_NE(glyph.toImage().copy(imageWidth, 0, imageWidth, glyph.height()), first);
        }
        EXPECT_FALSE(seen.contains(first)) << "same picture as another button";
        seen << first;
    }
    // The entry dialogs' clear buttons share one picture.
    EXPECT_EQ(ToolBarGlyph("ClearCharRSB").size(), QSize(24, 18));
    EXPECT_EQ(ToolBarGlyph("ClearHexSB").toImage(), ToolBarGlyph("ClearCharRSB").toImage());
    // An unknown name gives a null pixmap.
    EXPECT_TRUE(ToolBarGlyph("NoSuchSB").isNull());
}

TEST(ToolBarGlyphs, DisabledOpenButtonShowsItsSecondImage) {
    TModernSpeedButton b;
    b.resize(32, 24);
    const QPixmap glyph = ToolBarGlyph("OpenSB");
    b.SetGlyph(glyph);
    const QImage enabled = b.grab().toImage();
    b.setEnabled(false);
    const QImage disabled = b.grab().toImage();
    // The disabled picture uses only the face, highlight and shadow colours.
    const QList<QRgb> allowed = {RoleRgb(b, QPalette::Button), RoleRgb(b, QPalette::Light),
                                 RoleRgb(b, QPalette::Dark)};
    int other = 0;
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            other += !allowed.contains(Rgb(disabled, x, y));
        }
    }
    EXPECT_EQ(other, 0);
    // The disabled look must be a different picture from the enabled one.
    EXPECT_NE(enabled, disabled);
}

} // namespace
