#include "platform/qt_printer.h"

#include "core/display_char.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPen>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(LaidOutText(text));
}

// Where Qt's printer engine keeps the options of a printer beyond the common ones (pages per
// sheet, odd or even pages, the job's own options): one property under a key that Qt does not
// publish. A printer without such options ignores it.
constexpr auto PrinterOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Finishes the file of a printout that went well so far: every byte out of the buffers and the
// file in its place. A printout that failed leaves the target as it was.
bool FinishFile(QFileDevice& file, bool written) {
    written = written && file.flush() && file.error() == QFileDevice::NoError;
    if (auto* save = qobject_cast<QSaveFile*>(&file)) {
        if (!written) {
            save->cancelWriting();
        }
        return save->commit() && written;
    }
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

// Passes every write on to the file and remembers the first one that did not go through whole;
// the PDF writer itself would go on as if nothing happened.
class TCheckedOutput : public QIODevice {
public:
    explicit TCheckedOutput(QIODevice& target) : Target(target) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool Failed() const { return Broken; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!Broken && Target.write(data, size) != size) {
            Broken = true;
        }
        return Broken ? -1 : size;
    }

private:
    QIODevice& Target;
    bool Broken = false;
};

std::unique_ptr<QFileDevice> OpenPrintFile(const QString& path) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A pipe or a device takes the bytes as they come; it cannot be replaced by a new file.
        auto file = std::make_unique<QFile>(path);
        return file->open(QIODevice::WriteOnly) ? std::move(file) : nullptr;
    }
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(true); // a file in a folder where no new file can be made
    if (!file->open(QIODevice::WriteOnly)) {
        return nullptr;
    }
    return file;
}

void CopyPrintChoices(const QPrinter& from, QPrinter& to) {
    // The printer first: choosing one gives the rest its defaults.
    to.setOutputFormat(from.outputFormat());
    if (from.outputFormat() == QPrinter::NativeFormat) {
        to.setPrinterName(from.printerName());
    }
    to.setOutputFileName(from.outputFileName());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setPageOrder(from.pageOrder());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setResolution(from.resolution());
    to.setPaperSource(from.paperSource());
    to.setFontEmbeddingEnabled(from.fontEmbeddingEnabled());
    to.setCreator(from.creator());
    to.setDocName(from.docName());
    const QVariant options = from.printEngine()->property(PrinterOptionsKey);
    if (options.isValid()) {
        to.printEngine()->setProperty(PrinterOptionsKey, options);
    }
}

TQtPrinter::TQtPrinter(QPrinter& choices) : Choices(choices) {
    SetFontSize(Points);
}

TQtPrinter::~TQtPrinter() {
    DropDocument();
}

QPaintDevice& TQtPrinter::Device() const {
    if (Pdf != nullptr) {
        return *Pdf;
    }
    if (Job != nullptr) {
        return *Job;
    }
    return Choices;
}

void TQtPrinter::DropDocument() {
    if (Painter.isActive()) {
        Painter.end();
    }
    Pdf.reset();
    Output.reset();
    File.reset(); // a QSaveFile not committed throws its new file away
    Job.reset();
}

bool TQtPrinter::BeginDoc(const std::string& title) {
    DropDocument();
    const QString name = QString::fromStdString(title);
    Gray = Choices.colorMode() == QPrinter::GrayScale;
    const QString path = Choices.outputFileName();
    if (!path.isEmpty()) {
        File = OpenFile(path);
        if (File == nullptr) {
            return false;
        }
        Output = std::make_unique<TCheckedOutput>(*File);
        Pdf = std::make_unique<QPdfWriter>(Output.get());
        Pdf->setTitle(name);
        Pdf->setCreator(Choices.creator());
        Pdf->setPageLayout(Choices.pageLayout());
        Pdf->setResolution(Choices.resolution());
    } else {
        Job = std::make_unique<QPrinter>(QPrinter::HighResolution);
        CopyPrintChoices(Choices, *Job);
        Job->setDocName(name);
    }
    if (!Painter.begin(&Device())) {
        DropDocument();
        return false;
    }
    SetFontSize(Points); // measured on the document's own device
    Painter.setBackgroundMode(Qt::TransparentMode);
    return true;
}

bool TQtPrinter::NewPage() {
    const bool started = Pdf != nullptr ? Pdf->newPage() : Job != nullptr && Job->newPage();
    // A file that has stopped taking bytes ends the printout at the next page.
    return started && (Output == nullptr || !Output->Failed());
}

bool TQtPrinter::EndDoc() {
    bool done = Painter.isActive() && Painter.end();
    if (Job != nullptr) {
        done = done && Job->printerState() != QPrinter::Error;
    }
    if (File != nullptr) {
        Pdf.reset();
        done = FinishFile(*File, done && !Output->Failed());
    }
    DropDocument();
    SetFontSize(Points);
    return done;
}

int TQtPrinter::PageWidth() const {
    return Device().width();
}

int TQtPrinter::PageHeight() const {
    return Device().height();
}

void TQtPrinter::SetFontSize(int points) {
    Points = points;
    // fontconfig gives Liberation Mono, which has the metrics of Courier New.
    Font = QFont(QStringLiteral("Courier New"));
    Font.setStyleHint(QFont::Monospace);
    Font.setWeight(QFont::Normal);
    Font.setItalic(false);
    Font.setPointSize(points);
    Metrics = QFontMetrics(Font, &Device());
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
    QColor fill(colour.R, colour.G, colour.B);
    if (Gray) {
        // The PDF writer has no grey scale of its own; the boxes are the only colour printed.
        const int level = qGray(fill.rgb());
        fill = QColor(level, level, level);
    }
    Painter.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), fill);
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
