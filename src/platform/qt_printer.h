#pragma once

#include "platform/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

class QPrinter;

// The printer interface over a QPrinter (a real printer or a PDF file) and a painter on it.
class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(QPrinter& printer);
    ~TQtPrinter() override;

    bool BeginDoc(const std::string& title) override;
    bool NewPage() override;
    bool EndDoc() override;
    int PageWidth() const override;
    int PageHeight() const override;
    void SetFontSize(int points) override;
    int TextWidth(const std::u16string& text) override;
    int TextHeight(const std::u16string& text) override;
    void TextOut(int x, int y, const std::u16string& text) override;
    void FillRect(const TPrintRect& r, TRgb colour) override;
    void FrameRect(const TPrintRect& r) override;
    void Line(int x1, int y1, int x2, int y2, int width) override;

private:
    QPrinter& Printer;
    QPainter Painter;
    QFont Font;
    QFontMetrics Metrics{Font}; // of Font on the printer
};
