#include "platform/qt_printer.h"

#include "view/display_char.h"

#include <QPen>
#include <QPrinter>

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(LaidOutText(text));
}

} // namespace

TQtPrinter::TQtPrinter(QPrinter& printer) : Printer(printer) {
    SetFontSize(10);
}

TQtPrinter::~TQtPrinter() {
    if (Painter.isActive()) {
        Painter.end();
    }
}

bool TQtPrinter::BeginDoc(const std::string& title) {
    Printer.setDocName(QString::fromStdString(title));
    if (!Painter.begin(&Printer)) {
        return false;
    }
    Painter.setFont(Font);
    Painter.setBackgroundMode(Qt::TransparentMode);
    return true;
}

bool TQtPrinter::NewPage() {
    return Printer.newPage();
}

bool TQtPrinter::EndDoc() {
    return Painter.end();
}

int TQtPrinter::PageWidth() const {
    return Printer.width();
}

int TQtPrinter::PageHeight() const {
    return Printer.height();
}

void TQtPrinter::SetFontSize(int points) {
    // fontconfig gives Liberation Mono, which has the metrics of Courier New.
    Font = QFont(QStringLiteral("Courier New"));
    Font.setStyleHint(QFont::Monospace);
    Font.setWeight(QFont::Normal);
    Font.setItalic(false);
    Font.setPointSize(points);
    Metrics = QFontMetrics(Font, &Printer);
    if (Painter.isActive()) {
        Painter.setFont(Font);
    }
}

int TQtPrinter::TextWidth(const std::u16string& text) {
    return Metrics.horizontalAdvance(ToQString(text));
}

int TQtPrinter::TextHeight(const std::u16string&) {
    // The line height of the font, whatever the characters, as the listing's rows need.
    return Metrics.height();
}

void TQtPrinter::TextOut(int x, int y, const std::u16string& text) {
    // QPainter places text on its baseline; the listing gives the top.
    Painter.setPen(Qt::black);
    Painter.drawText(x, y + Metrics.ascent(), ToQString(text));
}

void TQtPrinter::FillRect(const TPrintRect& r, TRgb colour) {
    Painter.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top),
                     QColor(colour.R, colour.G, colour.B));
}

void TQtPrinter::FrameRect(const TPrintRect& r) {
    // Four one-pixel bars: exactly inside the edges at every resolution, whatever a pen rounds.
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    if (w <= 0 || h <= 0) {
        return;
    }
    Painter.fillRect(QRect(r.Left, r.Top, w, 1), Qt::black);
    Painter.fillRect(QRect(r.Left, r.Bottom - 1, w, 1), Qt::black);
    Painter.fillRect(QRect(r.Left, r.Top, 1, h), Qt::black);
    Painter.fillRect(QRect(r.Right - 1, r.Top, 1, h), Qt::black);
}

void TQtPrinter::Line(int x1, int y1, int x2, int y2, int width) {
    Painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
    Painter.drawLine(x1, y1, x2, y2);
}
