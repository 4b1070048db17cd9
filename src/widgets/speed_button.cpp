/*
 * Implements a hand-drawn flat button and the picture strip it shows. TButtonGlyph cuts a
 * horizontal strip of up to four equal images, picked by the numeric value of a TButtonState, and
 * builds and caches one image per state; when the strip has a single image, it embosses the
 * disabled look from it. TModernSpeedButton tracks left-button presses, dragging and a sticky down
 * state. Buttons that share a nonzero group index under one parent let just one stay down, and
 * they learn of each other's changes through UpdateExclusive and ButtonPressed. Each paint derives
 * the state, places the picture and caption by layout, margin and spacing, and then asks the glyph
 * for that state's image.
 */
#include "widgets/speed_button.h"

#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

namespace {

const QColor DisabledTextGrey(128, 128, 128);

// A pixel counts as part of the shape from alpha 128 upward.
bool IsOpaque(QRgb p) {
    return qAlpha(p) >= 128;
}

// Compares only the colour bits and ignores alpha.
bool IsWhite(QRgb p) {
    return (p & 0xFFFFFF) == 0xFFFFFF;
}

// White on the pixels where row and column are both even or both odd, the face elsewhere.
QBrush DitherBrush(const QColor& face) {
    // The pattern repeats every two pixels, so an 8-by-8 tile tiles seamlessly.
    QImage dither(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            dither.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(255, 255, 255) : face.rgb());
        }
    }
    return QBrush(dither);
}

} // namespace

// --- TButtonGlyph ---

int TButtonGlyph::SetGlyph(const QPixmap& glyph) {
    // Each call first resets the transparent colour, the strip and the cache, so a null picture
    // leaves an empty glyph and returns 0. The return value is the count the shape implies: 64x16
    // gives 4, 80x16 gives 1 and 40x16 gives 0. A return of 0 makes the caller keep its current
    // count.
    Source = glyph;
    Transparent = QColor(128, 128, 0);
    Strip = QImage();
    Invalidate();
    if (glyph.isNull()) {
        return 0;
    }
    Strip = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    if (!glyph.hasAlphaChannel()) {
        // A bitmap without alpha names its transparent colour by its bottom-left pixel.
        const QRgb key = Strip.pixel(0, Strip.height() - 1);
        Transparent = QColor::fromRgb(key);
        // Makes every pixel whose RGB matches the key fully transparent, so from here on the strip
        // behaves like one with alpha.
        for (int y = 0; y < Strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(Strip.scanLine(y));
            for (int x = 0; x < Strip.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) {
                    line[x] = 0;
                }
            }
        }
    }
    const int w = glyph.width();
    const int h = glyph.height();
    if (h > 0 && w % h == 0) {
        const int multiple = w / h;
        return multiple <= 4 ? multiple : 1;
    }
    return 0;
}

void TButtonGlyph::SetNumGlyphs(int n) {
    // Clamps the count to 1..4. The cache is dropped only on a real change, because the width of
    // each part depends on the count.
    n = std::clamp(n, 1, 4);
    if (n != Count) {
        Count = n;
        Invalidate();
    }
}

QSize TButtonGlyph::ImageSize() const {
    if (Strip.isNull()) {
        return {0, 0};
    }
    // Each part is the strip's width divided by the count.
    return {Strip.width() / Count, Strip.height()};
}

void TButtonGlyph::Invalidate() {
    IsMade.fill(false);
    Made.fill(QImage());
}

// Parts lie side by side from the left, so part i starts at i times the part width.
QImage TButtonGlyph::Part(int index) const {
    const QSize size = ImageSize();
    return Strip.copy(index * size.width(), 0, size.width(), size.height());
}

// Builds each state's image at most once until Invalidate. A non-disabled state uses its own part
// when the strip has one, and part 0 otherwise; with Count 2, for example, a state of value 3
// falls back to part 0.
const QImage& TButtonGlyph::Image(TButtonState state, const QPalette& palette) {
    const auto slot = static_cast<std::size_t>(state);
    if (IsMade[slot]) {
        return Made[slot];
    }
    // The slot is marked as built before building, so an empty strip also caches its empty image.
    IsMade[slot] = true;
    QImage& image = Made[slot];
    if (Strip.isNull()) {
        image = QImage();
        return image;
    }
    const auto index = static_cast<int>(state);
    if (state != TButtonState::Disabled) {
        image = Part(index < Count ? index : 0);
        return image;
    }
    // Only the disabled image depends on the palette, which is why changeEvent invalidates the
    // cache on palette changes.
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    if (Count >= 2) {
        // The disabled image is drawn in white and grey; they become the system's colours.
        image = Part(1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Only opaque pixels of exactly white or exactly 0x808080 are recoloured; every
                // other pixel stays as drawn.
                if (!IsOpaque(line[x])) {
                    continue;
                }
                if (IsWhite(line[x])) {
                    line[x] = highlight;
                } else if ((line[x] & 0xFFFFFF) == 0x808080) {
                    line[x] = shadow;
                }
            }
        }
        return image;
    }
    // Embossed from the only image: its shape (every opaque pixel but white) once in the
    // highlight colour one pixel right and down, then in the shadow colour on top.
    const QImage up = Part(0);
    image = QImage(up.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < up.height(); ++y) {
        for (int x = 0; x < up.width(); ++x) {
            const QRgb p = up.pixel(x, y);
            // The bounds check drops the highlight for shape pixels in the last column or row,
            // because their offset copy would fall outside the image.
            if (IsOpaque(p) && !IsWhite(p) && x + 1 < up.width() && y + 1 < up.height()) {
                image.setPixel(x + 1, y + 1, highlight | 0xFF000000);
            }
        }
    }
    // The shadow pass runs second, so it covers the highlight wherever the two overlap and leaves
    // the highlight showing only along the lower-right edges.
    for (int y = 0; y < up.height(); ++y) {
        for (int x = 0; x < up.width(); ++x) {
            const QRgb p = up.pixel(x, y);
            if (IsOpaque(p) && !IsWhite(p)) {
                image.setPixel(x, y, shadow | 0xFF000000);
            }
        }
    }
    return image;
}

// --- TModernSpeedButton ---

TModernSpeedButton::TModernSpeedButton(QWidget* parent) : QWidget(parent) {
    // WA_OpaquePaintEvent holds because paintEvent first fills the whole rectangle with the face
    // colour.
    resize(25, 25);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Re-announcing to the group makes the siblings copy this AllowAllUp value through ButtonPressed.
void TModernSpeedButton::SetAllowAllUp(bool value) {
    FAllowAllUp = value;
    UpdateExclusive();
}

// Group 0 means no group, and a button outside a group cannot stay down, so it is raised here.
void TModernSpeedButton::SetGroupIndex(int value) {
    FGroupIndex = value;
    if (value == 0 && FDown) {
        FDown = false;
        update();
    }
    UpdateExclusive();
}

// Outside a group a button is never down, and a down button goes up only when AllowAllUp is set.
// Going down notifies the siblings, which raise whichever of them was down. With AllowAllUp unset,
// clicking the down button calls SetDown(false), which is refused.
void TModernSpeedButton::SetDown(bool value) {
    if (FGroupIndex == 0) {
        value = false;
    }
    if (value == FDown) {
        return;
    }
    if (FDown && !FAllowAllUp) {
        return; // the one down button of a group stays down
    }
    FDown = value;
    update();
    if (value) {
        UpdateExclusive();
    }
}

// The caption's mnemonic gets a shortcut, owned by the button, that clicks it while it is enabled
// and visible. The old shortcut is deleted first so that a changed caption leaves no stale key
// behind.
void TModernSpeedButton::SetCaption(const QString& value) {
    FCaption = value;
    delete Accelerator;
    Accelerator = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(value);
    if (!key.isEmpty()) {
        Accelerator = new QShortcut(key, this);
        connect(Accelerator, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible()) {
                Click();
            }
        });
    }
    update();
}

void TModernSpeedButton::SetGlyph(const QPixmap& value) {
    const int implied = FGlyph.SetGlyph(value);
    if (implied > 0) {
        FGlyph.SetNumGlyphs(implied);
    }
    update();
}

void TModernSpeedButton::SetNumGlyphs(int value) {
    FGlyph.SetNumGlyphs(value);
    update();
}

void TModernSpeedButton::SetLayout(TButtonLayout value) {
    FLayout = value;
    update();
}

void TModernSpeedButton::SetMargin(int value) {
    FMargin = value;
    update();
}

void TModernSpeedButton::SetSpacing(int value) {
    FSpacing = value;
    update();
}

// Disabled takes precedence, then a grouped button that is down, then a left press whose pointer
// is still inside. Dragging out of a pressed button therefore shows Up until the pointer returns.
TButtonState TModernSpeedButton::State() const {
    if (!isEnabled()) {
        return TButtonState::Disabled;
    }
    if (FDown) {
        return TButtonState::Exclusive;
    }
    if (FDragging && FPressedInside) {
        return TButtonState::Down;
    }
    return TButtonState::Up;
}

void TModernSpeedButton::Click() {
    emit Clicked();
}

// Calls ButtonPressed(this) on every direct child of the parent that is a speed button, this one
// included; ButtonPressed skips the sender itself and buttons of other groups.
void TModernSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || parentWidget() == nullptr) {
        return;
    }
    const auto siblings =
        parentWidget()->findChildren<TModernSpeedButton*>(Qt::FindDirectChildrenOnly);
    for (TModernSpeedButton* sibling : siblings) {
        sibling->ButtonPressed(this);
    }
}

// A sibling in the same group raises itself only when both it and the sender are down, and it
// always takes the sender's AllowAllUp, so the whole group shares one setting.
void TModernSpeedButton::ButtonPressed(TModernSpeedButton* sender) {
    if (sender == this || sender->FGroupIndex != FGroupIndex) {
        return;
    }
    if (sender->FDown && FDown) {
        FDown = false;
        update();
    }
    FAllowAllUp = sender->FAllowAllUp;
}

bool TModernSpeedButton::Inside(QPoint pos) const {
    return rect().contains(pos);
}

void TModernSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), face);

    const TButtonState state = State();
    // The face rectangle is one pixel smaller than the widget and moves one pixel right and down
    // for Down and Exclusive, carrying the picture and caption with it.
    QRect faceRect(0, 0, width() - 1, height() - 1);
    if (state == TButtonState::Down || state == TButtonState::Exclusive) {
        faceRect.translate(1, 1);
    }
    if (state == TButtonState::Exclusive) {
        p.fillRect(faceRect.adjusted(0, 0, -1, -1), DitherBrush(face));
    }

    // Place the picture and the caption in the face rectangle.
    const QSize glyphSize = FGlyph.ImageSize();
    const int textFlags = Qt::TextShowMnemonic;
    const QSize textSize =
        FCaption.isEmpty() ? QSize(0, 0) : fontMetrics().size(textFlags, FCaption);
    const bool horizontal =
        FLayout == TButtonLayout::GlyphLeft || FLayout == TButtonLayout::GlyphRight;
    // Spacing is dropped when either the picture or the caption is missing, so that a lone one is
    // not pushed off centre.
    const int spacing = (textSize.width() == 0 || glyphSize.width() == 0) ? 0 : FSpacing;
    const QSize area = faceRect.size();
    QPoint glyphPos;
    QPoint textPos;
    if (horizontal) {
        // Across the layout direction each part is centred, rounding up; for example, a height of
        // 24 with a 16-pixel glyph gives (24-16+1)/2 = 4.
        glyphPos.ry() = (area.height() - glyphSize.height() + 1) / 2;
        textPos.ry() = (area.height() - textSize.height() + 1) / 2;
    } else {
        glyphPos.rx() = (area.width() - glyphSize.width() + 1) / 2;
        textPos.rx() = (area.width() - textSize.width() + 1) / 2;
    }
    // A margin of -1 centres picture, spacing and caption together. For example, a width of 24, a
    // 16-pixel glyph and no caption give a spacing of 0 and a margin of (24-16+1)/2 = 4.
    int margin = FMargin;
    if (margin == -1) {
        margin = horizontal
                     ? (area.width() - (glyphSize.width() + spacing + textSize.width()) + 1) / 2
                     : (area.height() - (glyphSize.height() + spacing + textSize.height()) + 1) / 2;
    }
    switch (FLayout) {
    case TButtonLayout::GlyphLeft:
        glyphPos.rx() = margin;
        textPos.rx() = glyphPos.x() + glyphSize.width() + spacing;
        break;
    case TButtonLayout::GlyphRight:
        // For GlyphRight and GlyphBottom the margin is measured from the far edge, and the caption
        // is placed before the picture.
        glyphPos.rx() = area.width() - margin - glyphSize.width();
        textPos.rx() = glyphPos.x() - spacing - textSize.width();
        break;
    case TButtonLayout::GlyphTop:
        glyphPos.ry() = margin;
        textPos.ry() = glyphPos.y() + glyphSize.height() + spacing;
        break;
    case TButtonLayout::GlyphBottom:
        glyphPos.ry() = area.height() - margin - glyphSize.height();
        textPos.ry() = glyphPos.y() - spacing - textSize.height();
        break;
    }
    // Positions are relative to the face rectangle until this point, and here they are moved with
    // it.
    glyphPos += faceRect.topLeft();
    textPos += faceRect.topLeft();

    const QImage& image = FGlyph.Image(state, palette());
    if (!image.isNull()) {
        p.drawImage(glyphPos, image);
    }
    if (!FCaption.isEmpty()) {
        const QRect textRect(textPos, textSize);
        p.setFont(font());
        // A disabled caption is drawn twice: in white one pixel right and down, then in grey on
        // top.
        if (state == TButtonState::Disabled) {
            p.setPen(Qt::white);
            p.drawText(textRect.translated(1, 1), Qt::AlignCenter | textFlags, FCaption);
            p.setPen(DisabledTextGrey);
        } else {
            p.setPen(palette().color(QPalette::ButtonText));
        }
        p.drawText(textRect, Qt::AlignCenter | textFlags, FCaption);
    }
}

// Every button press emits MouseDown, but only the left button starts tracking; the press counts
// as inside because it landed on the widget.
void TModernSpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FDragging = true;
        FPressedInside = true;
        update();
    }
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TModernSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Repaints only when the pointer crosses the edge, which flips State between Down and Up.
    if (FDragging && Inside(pos) != FPressedInside) {
        FPressedInside = Inside(pos);
        update();
    }
    emit MouseMove(event->modifiers(), pos);
}

void TModernSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A click needs the left release to land inside. A grouped button first toggles its down
    // state, which SetDown may refuse, and Clicked is emitted after the repaint is queued.
    if (event->button() == Qt::LeftButton && FDragging) {
        FDragging = false;
        const bool doClick = Inside(pos);
        if (FGroupIndex != 0 && doClick) {
            SetDown(!FDown);
        }
        update();
        if (doClick) {
            Click();
        }
    }
    emit MouseUp(event->button(), event->modifiers(), pos);
}

// A double click is first handled as a press, and DoubleClicked is emitted only for a left double
// click on a button that is down.
void TModernSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && FDown) {
        emit DoubleClicked();
    }
}

// Disabling a button mid-press ends the drag, so the later release does not click. Palette and
// style changes drop the cached images, because the disabled image took its colours from the old
// palette.
void TModernSpeedButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        FDragging = false;
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        FGlyph.Invalidate();
        update();
        break;
    case QEvent::FontChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
