#pragma once

#include "platform/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <functional>
#include <memory>

class QFileDevice;
class QPaintDevice;
class QPdfWriter;
class QPrinter;
class QString;
class TCheckedOutput;

// Opens the file a printout goes to: a new file beside the target that takes its place only once
// it is whole (QSaveFile), or the target itself where it is a pipe or a device. None when it
// cannot be opened.
std::unique_ptr<QFileDevice> OpenPrintFile(const QString& path);

// Gives a fresh printer what the user chose for another one in the print dialog: the printer,
// page size, margins and orientation, copies and their order, colour mode, duplex, resolution,
// paper source and the printer's own options.
void CopyPrintChoices(const QPrinter& from, QPrinter& to);

// The printer interface over the user's choices in the print dialog, held by a QPrinter that is
// itself never printed on. Every document starts afresh, so that the error of one printout never
// reaches the next: a printer gets a new QPrinter with those choices, and a file (the dialog's
// "print to file", always PDF) a PDF writer whose every write is checked, so that a file that
// could not be written whole fails the printout.
class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(QPrinter& choices);
    ~TQtPrinter() override;

    // Where a printout to a file goes (tests hand in a device that fails).
    std::function<std::unique_ptr<QFileDevice>(const QString& path)> OpenFile = OpenPrintFile;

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
    // What the document is printed on; the choices stand in for it between documents, so that
    // a page can be measured before printing.
    QPaintDevice& Device() const;
    // Lets go of the document's printer or file; a file not finished is thrown away.
    void DropDocument();

    QPrinter& Choices;
    std::unique_ptr<QFileDevice> File;
    std::unique_ptr<TCheckedOutput> Output;
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<QPrinter> Job;
    QPainter Painter;
    bool Gray = false; // the user chose grey scale
    int Points = 10;
    QFont Font;
    QFontMetrics Metrics{Font}; // of Font on Device()
};
