/*
 * Fills and sizes the three status panels. The constructor lays the labels side by side at fixed
 * widths; ShowCursor and ShowDistance read the document and the grid geometry of the editor state
 * and set the panels' text through the status text formatters; resizeEvent keeps the panels as
 * high as the bar.
 */
#include "view/status_bar.h"

#include "core/display_char.h"
#include "core/editor_state.h"
#include "core/status_text.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

QFont TStatusBar::WindowFont() {
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setFont(WindowFont());
    setSizeGripEnabled(false);
    int left = 0;
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setContentsMargins(TextIndent, 0, 0, 0);
        // sizeHint reads only the font set above, so it is usable here; the panels start at x 0,
        // 140 and 300.
        panel->setGeometry(left, 0, PanelWidths[i], sizeHint().height());
        left += PanelWidths[i];
        Panels[i] = panel;
    }
}

QSize TStatusBar::sizeHint() const {
    // One line of the window font with a little room above and below, as a status bar has.
    const int height = QFontMetrics(font()).height() + 6;
    // 140 + 160 + 140 = 440 pixels.
    return {PanelWidths[0] + PanelWidths[1] + PanelWidths[2], height};
}

void TStatusBar::ShowCursor(const TEditorState& s, const QString& valuePrefix) {
    if (s.Doc.Size() <= 0) {
        Panels[0]->clear();
        Panels[1]->clear();
        return;
    }
    const std::int32_t i = s.Geo.CursorByteIndex();
    Panels[0]->setText(QString::fromStdString(CursorPositionText(i)));
    // The cursor can stand past the last byte; then the position still shows, but the value panel
    // is empty.
    if (i >= 0 && i < s.Doc.Size()) {
        const std::uint8_t v = s.Doc.ByteAt(i);
        // The byte is shown as its Windows-1252 character.
        const QString ch(QChar(Windows1252ToUnicode(v)));
        Panels[1]->setText(QString::fromStdString(
            CursorValueText(valuePrefix.toStdString(), v, ch.toStdString())));
    } else {
        Panels[1]->clear();
    }
}

void TStatusBar::ShowDistance(const TEditorState& s, int x, int y) {
    if (s.Doc.Size() == 0 || x < 0 || y < 0) {
        Panels[2]->clear();
        return;
    }
    const TGridCell cell = s.Geo.CellAtPixel(x, y);
    // The difference is taken in 64 bits, so two 32-bit indices cannot overflow it; with the
    // pointer on byte 10 and the cursor on byte 25 it is -15.
    const std::int64_t d = static_cast<std::int64_t>(s.Geo.ByteIndexAt(cell.Column, cell.Line)) -
                           s.Geo.CursorByteIndex();
    Panels[2]->setText(QString::fromStdString(DistanceText(d)));
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    for (QLabel* panel : Panels) {
        // Only the height follows the bar; the widths stay fixed.
        panel->resize(panel->width(), height());
    }
}
