// Printing for real: the progress window runs a job through the Qt printer into a PDF file,
// which poppler's tools read back as text, page count and pixels.

#include "core/byte_document.h"
#include "core/grid_geometry.h"
#include "i18n/language.h"
#include "platform/qt_printer.h"
#include "reports/print_cancel_form.h"
#include "reports/print_job.h"
#include "reports/print_layout.h"
#include "support/document_bytes.h"
#include "support/recording_printer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file that takes its first Room bytes and refuses the rest, as one on a full disk does.
class TFullFile : public QSaveFile {
public:
    TFullFile(const QString& path, qint64 room) : QSaveFile(path), Room(room) {}

protected:
    // Refuses the whole write that would cross Room, without taking any part of it. Earlier writes
    // reach QSaveFile, which writes to a temporary file until it is committed.
    qint64 writeData(const char* data, qint64 size) override {
        if (Taken + size > Room) {
            return -1;
        }
        Taken += size;
        return QSaveFile::writeData(data, size);
    }

private:
    qint64 Room;
    qint64 Taken = 0;
};

// One progress window is used for every printout of a test, so each case also checks that it
// resets between runs.
struct PrintPdf : ::testing::Test {
    QTemporaryDir Dir;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Marks;
    TPrintCancelForm Form;
    QTimer Watch; // runs its step on every pass of the event loop while the window is open

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

    // The bytes of the C string, with no marks.
    void Text(const char* text) {
        Bytes.assign(text, text + std::strlen(text));
        Marks.assign(Bytes.size(), 0);
    }

    // Lines of letters, 16 a line.
    void Lines(int lines) {
        // Letters repeat a to z across all lines. For example, 5 × 68 lines fill exactly five
        // pages.
        Bytes.resize(static_cast<std::size_t>(lines) * 16);
        for (std::size_t i = 0; i < Bytes.size(); ++i) {
            Bytes[i] = static_cast<std::uint8_t>('a' + i % 26);
        }
        Marks.assign(Bytes.size(), 0);
    }

    // The document of Bytes and Marks as a listing.
    TByteDocument Doc;
    // Loads Bytes and Marks again on every call, so marks set after an earlier call are printed.
    TPrintListing Listing(TMarksPrint marks = TMarksPrint::Hatched, int language = LangEnglish) {
        ReplaceDocument(Doc, Bytes, Marks);
        TPrintListing l = HexListing(Doc, u"sample.bin");
        l.MarksPrint = marks;
        l.Language = language;
        return l;
    }

    static std::unique_ptr<QPrinter> PdfPrinter(const QString& file) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    }

    // Prints pages first .. last of listing into file through the progress window.
    TPrintResult Print(const TPrintListing& listing, int first, int last, const QString& file,
                       int language = LangEnglish) {
        const auto printer = PdfPrinter(file);
        TQtPrinter qt(*printer);
        TPrintJob job(listing, first, last);
        const TPrintResult r = Form.Execute(job, qt, language);
        Watch.stop();
        return r;
    }

    // Must be set before Print. Disconnecting first leaves only this step connected. An interval
    // of 0 fires it on every pass of the window's event loop until it returns true.
    void WhileOpen(std::function<bool()> step) {
        Watch.disconnect();
        Watch.setInterval(0);
        QObject::connect(&Watch, &QTimer::timeout, [this, step] {
            if (step()) {
                Watch.stop();
            }
        });
        Watch.start();
    }

    // Waits up to 30 seconds for the tool, fails the test on a timeout or a nonzero exit, and
    // returns its standard output.
    static QString Tool(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Reads the "Pages:" line of pdfinfo, and returns −1 if it is missing.
    static int PageCount(const QString& file) {
        for (const QString& line : Tool("pdfinfo", {file}).split('\n')) {
            if (line.startsWith("Pages:")) {
                return line.mid(6).trimmed().toInt();
            }
        }
        return -1;
    }

    // The text of a page, one entry a line, runs of blanks made single.
    static QStringList PageLines(const QString& file, int page) {
        QStringList lines;
        const QString text = Tool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                                QString::number(page), file, "-"});
        for (const QString& line : text.split('\n')) {
            if (!line.simplified().isEmpty()) {
                lines << line.simplified();
            }
        }
        return lines;
    }

    // -singlefile names the image prefix + ".png", without a page suffix. Only page 1 is rendered.
    static QImage Render(const QString& file, int dpi) {
        const QString prefix = file + ".page";
        Tool("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                          file, prefix});
        return QImage(prefix + ".png");
    }
};

// 20 bytes give a full hex line of 16 and a second line of 4. The page text reads as the page
// header, the column header, then the data lines.
TEST_F(PrintPdf, ListingOnPaper) {
    Text("Hello, printed world");
    Marks[1] = mcBlue;
    const QString file = Path("listing.pdf");
    EXPECT_EQ(Print(Listing(), 1, 1, file), TPrintResult::Printed);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);

    EXPECT_EQ(PageCount(file), 1);
    EXPECT_EQ(PageLines(file, 1),
              (QStringList{"03.02.2025 14:05:09 sample.bin 1",
                           "0 1 2 3 4 5 6 7 8 9 A B C D E F 0123456789ABCDEF",
                           "000 48 65 6C 6C 6F 2C 20 70 72 69 6E 74 65 64 20 77 Hello, printed w",
                           "010 6F 72 6C 64 orld"}));
    const QString info = Tool("pdfinfo", {file});
    // The title is checked against this fixed text followed by the document name.
    EXPECT_TRUE(info.contains(QRegularExpression("Title: *Vantrokelmissory sample.bin")))
        << info.toStdString();
    EXPECT_TRUE(Tool("pdffonts", {file}).contains("LiberationMono"))
        << "Courier New comes as Liberation Mono";
}

// The boxes come out where the layout puts them: a marked blank shows its hatch or colour, an
// unmarked blank beside it stays white.
TEST_F(PrintPdf, MarkBoxesOnPaper) {
    Text("Hello, printed world");
    // Byte 6 is the first blank in the text; the existing comment names byte 14 as the unmarked
    // one.
    Marks[6] = mcCyan; // the first blank; the second, byte 14, stays unmarked
    constexpr int Dpi = 150;
    const struct {
        TMarksPrint Option;
        bool Hatched;
    } cases[] = {{TMarksPrint::Hatched, true}, {TMarksPrint::Colored, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hatched ? "hatched" : "coloured");
        const QString file = Path(c.Hatched ? "hatched.pdf" : "coloured.pdf");
        const TPrintListing listing = Listing(c.Option);
        ASSERT_EQ(Print(listing, 1, 1, file), TPrintResult::Printed);
        const QImage page = Render(file, Dpi);
        ASSERT_FALSE(page.isNull());

        // Where the job put line 0, measured as it measured it.
        const auto printer = PdfPrinter(Path("measure.pdf"));
        TQtPrinter qt(*printer);
        const TPrintFont font = ChoosePrintFont(
            qt.PageWidth(), qt.PageHeight(), PrintFontColumns(listing), [&qt](int points) {
                qt.SetFontSize(points);
                return TFontMetrics{qt.TextWidth(u"0"), qt.TextHeight(u"0")};
            });
        const int x0 = (qt.PageWidth() - qt.TextWidth(PrintDataLine(listing, 0))) / 2;
        const int y = PrintFirstDataRow * qt.TextHeight(u"aString");
        // Layout coordinates start at the printable area, so its top-left in device pixels is
        // added before scaling to the rendered image.
        const QPoint origin =
            printer->pageLayout().paintRectPixels(printer->resolution()).topLeft();
        const double scale = double(Dpi) / printer->resolution();
        const auto inside = [&](const TPrintRect& r) {
            // The box in page pixels, a page pixel in from each edge to spare the outline.
            return QRect(QPoint(int((origin.x() + r.Left) * scale) + 2,
                                int((origin.y() + r.Top) * scale) + 2),
                         QPoint(int((origin.x() + r.Right) * scale) - 3,
                                int((origin.y() + r.Bottom) * scale) - 3));
        };
        // Counts pixels with a grey value below 128.
        const auto darkPixels = [&](const QRect& area) {
            int n = 0;
            for (int py = area.top(); py <= area.bottom(); ++py) {
                for (int px = area.left(); px <= area.right(); ++px) {
                    n += qGray(page.pixel(px, py)) < 128 ? 1 : 0;
                }
            }
            return n;
        };
        const QRect marked = inside(PrintMarkBoxes(listing, 6, x0, y, font.Metrics).Char);
        const QRect plain = inside(PrintMarkBoxes(listing, 14, x0, y, font.Metrics).Char);
        ASSERT_GE(marked.width(), 4);
        ASSERT_GE(marked.height(), 8);
        EXPECT_EQ(darkPixels(plain), 0);
        if (c.Hatched) {
            EXPECT_GT(darkPixels(marked), 0) << "hatch lines";
            EXPECT_LT(darkPixels(marked), marked.width() * marked.height() / 2) << "not solid";
        } else {
            // In colour mode the box centre is pure cyan, rather than a hatch over white.
            EXPECT_EQ(QColor(page.pixel(marked.center())), QColor(0, 255, 255));
        }
    }
}

TEST_F(PrintPdf, StopLeavesTheFinishedPagesOnly) {
    const struct {
        const char* Name;
        std::function<void(TPrintCancelForm&)> Press;
    } cases[] = {
        {"Escape", [](TPrintCancelForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"click on Stop",
         [](TPrintCancelForm& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); }},
        {"closing the window", [](TPrintCancelForm& f) { f.close(); }},
    };
    // Five full pages, 340 lines, whose 5440 bytes need four hex address digits.
    Lines(5 * 68);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool stillOpen = false;
        // Presses at the first pass where the label reads page 2, which means page 2 has been
        // started.
        WhileOpen([&] {
            if (Form.ProgressLabel->text() != "Page: 2") {
                return false;
            }
            c.Press(Form);
            stillOpen = Form.isVisible() && Form.StopRequested();
            return true;
        });
        const QString file = Path("stopped.pdf");
        EXPECT_EQ(Print(Listing(), 1, 5, file), TPrintResult::Stopped);
        EXPECT_TRUE(stillOpen) << "Stop waits for the page to finish";
        EXPECT_FALSE(Form.isVisible());
        EXPECT_EQ(Form.result(), QDialog::Rejected);
        EXPECT_EQ(PageCount(file), 2);
        const QStringList last = PageLines(file, 2);
        ASSERT_EQ(last.size(), 2 + 68) << "the page in progress is whole";
        EXPECT_TRUE(last[2].startsWith("0440 ")) << last[2].toStdString();
        EXPECT_TRUE(last.back().startsWith("0870 ")) << last.back().toStdString();
    }
}

TEST_F(PrintPdf, ProgressWindowInBothLanguages) {
    Lines(2 * 68);
    const struct {
        int Language;
        const char* Caption;
        const char* LastPage;
    } cases[] = {
        {LangGerman, "Drucke...", "Seite: 2"},
        {LangEnglish, "Printing...", "Page: 2"},
        {12, "Printing...", "Page: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        QString captionShown;
        QString labelShown = "unseen";
        // Reads the caption and the label at the first pass where the window is visible, before
        // any page has been reported.
        WhileOpen([&] {
            if (!Form.isVisible()) {
                return false;
            }
            captionShown = Form.windowTitle();
            labelShown = Form.ProgressLabel->text();
            return true;
        });
        EXPECT_EQ(
            Print(Listing(TMarksPrint::Hatched, c.Language), 1, 2, Path("lang.pdf"), c.Language),
            TPrintResult::Printed);
        EXPECT_EQ(captionShown, c.Caption);
        EXPECT_EQ(labelShown, "") << "emptied at every showing";
        EXPECT_EQ(Form.ProgressLabel->text(), c.LastPage) << "kept until the window closes";
        EXPECT_EQ(Form.CancelButton->text(), "Stop");
    }
}

// The window must be centred on its screen within a pixel and have no title-bar buttons. The
// StartTimer fires once, after 100 ms.
TEST_F(PrintPdf, WindowLayout) {
    Lines(1);
    QRect frame;
    QSize client;
    WhileOpen([&] {
        if (!Form.isVisible()) {
            return false;
        }
        frame = Form.frameGeometry();
        client = Form.size();
        return true;
    });
    ASSERT_EQ(Print(Listing(), 1, 1, Path("layout.pdf")), TPrintResult::Printed);
    EXPECT_EQ(client, QSize(124, 88));
    const QRect screen = Form.screen()->geometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
    EXPECT_EQ(Form.ProgressLabel->geometry(), QRect(24, 19, 80, 13));
    EXPECT_EQ(Form.CancelButton->geometry(), QRect(24, 49, 75, 25));
    const Qt::WindowFlags flags = Form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint)) << "no title-bar buttons";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(Form.StartTimer->interval(), 100);
    EXPECT_TRUE(Form.StartTimer->isSingleShot());
}

TEST_F(PrintPdf, UnwritableFileFailsAndCloses) {
    Lines(3);
    // The folder does not exist, so the file cannot be opened and no page is started.
    const QString file = Path("missing/folder/out.pdf");
    EXPECT_EQ(Print(Listing(), 1, 1, file), TPrintResult::Failed);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Rejected);
    EXPECT_EQ(Form.ProgressLabel->text(), "") << "no page was started";
    EXPECT_FALSE(QFile::exists(file));
}

// A file that cannot be written whole fails the printout, which stops at the next page, and the
// target keeps what it held. The next document starts afresh on the same choices and comes out
// whole (a printer that kept the failed file's state wrote every later printout empty).
TEST_F(PrintPdf, AFileThatCannotBeWrittenWholeFailsAndTheNextPrintoutWorks) {
    Lines(5 * 68);
    const QString file = Path("out.pdf");
    // The same printer settings serve all three printouts, which checks that a failure leaves no
    // state behind for the next one.
    const auto choices = PdfPrinter(file);
    TQtPrinter qt(*choices);
    TPrintJob first(Listing(), 1, 1);
    ASSERT_EQ(Form.Execute(first, qt, LangEnglish), TPrintResult::Printed);
    const QStringList before = PageLines(file, 1);
    ASSERT_EQ(before.size(), 2 + 68);

    // Every later file is opened through this factory as a file with 4096 bytes of room. It
    // returns null if the open fails.
    qt.OpenFile = [](const QString& path) -> std::unique_ptr<QFileDevice> {
        auto f = std::make_unique<TFullFile>(path, 4096);
        return f->open(QIODevice::WriteOnly) ? std::move(f) : nullptr;
    };
    TPrintJob full(Listing(), 1, 5);
    EXPECT_EQ(Form.Execute(full, qt, LangEnglish), TPrintResult::Failed);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Rejected);
    EXPECT_LT(full.PagesPrinted(), 5);
    // The first printout's single page stays in place, because the refused writes never replace
    // the file.
    EXPECT_EQ(PageCount(file), 1);
    EXPECT_EQ(PageLines(file, 1), before) << "the target keeps what it held";
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"out.pdf"})
        << "nothing half written is left beside it";

    qt.OpenFile = OpenPrintFile;
    TPrintJob next(Listing(), 1, 5);
    EXPECT_EQ(Form.Execute(next, qt, LangEnglish), TPrintResult::Printed);
    ASSERT_EQ(PageCount(file), 5);
    const QStringList last = PageLines(file, 5);
    ASSERT_EQ(last.size(), 2 + 68);
    EXPECT_TRUE(last[2].startsWith("1100 ")) << last[2].toStdString();
}

// What the user chose in the print dialog reaches the printout: the page size and orientation,
// and grey scale for the coloured boxes.
TEST_F(PrintPdf, TheUsersChoicesReachThePrintout) {
    Text("Hello, printed world");
    Marks[6] = mcCyan;
    const QString file = Path("choices.pdf");
    const auto choices = PdfPrinter(file);
    choices->setPageSize(QPageSize(QPageSize::A5));
    choices->setPageOrientation(QPageLayout::Landscape);
    choices->setColorMode(QPrinter::GrayScale);
    TQtPrinter qt(*choices);
    TPrintJob job(Listing(TMarksPrint::Colored), 1, 1);
    ASSERT_EQ(Form.Execute(job, qt, LangEnglish), TPrintResult::Printed);

    const QString info = Tool("pdfinfo", {file});
    // A5 in landscape is about 595 × 420 points, and the height may be rounded to 419.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: *595\\S* x 4(19|20)\\S* pts")))
        << info.toStdString();
    const QImage page = Render(file, 100);
    ASSERT_FALSE(page.isNull());
    // In grey-scale mode the cyan box has to appear at cyan's own grey value (within 2), and no
    // pixel may show a colour spread of more than 8 between channels.
    const int cyanGrey = qGray(qRgb(0, 255, 255));
    bool greyBox = false;
    bool coloured = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            coloured =
                coloured || std::abs(qRed(p) - qGreen(p)) > 8 || std::abs(qGreen(p) - qBlue(p)) > 8;
            greyBox = greyBox || std::abs(qGray(p) - cyanGrey) <= 2;
        }
    }
    EXPECT_TRUE(greyBox);
    EXPECT_FALSE(coloured);
}

// A printer is made afresh for every printout and takes the choices of the one the dialog set.
TEST(PrintChoices, AFreshPrinterTakesTheUsersChoices) {
    QPrinter from(QPrinter::HighResolution);
    from.setOutputFormat(QPrinter::PdfFormat);
    from.setOutputFileName("/nowhere/out.pdf");
    from.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                   QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter));
    from.setCopyCount(3);
    from.setCollateCopies(false);
    from.setPageOrder(QPrinter::LastPageFirst);
    from.setColorMode(QPrinter::GrayScale);
    from.setResolution(300);
    from.setCreator("someone");
    QPrinter to(QPrinter::HighResolution);
    // Each setting made on `from` is checked below on the fresh printer, including the output
    // file, layout, copies, order, colour mode, resolution and creator.
    CopyPrintChoices(from, to);
    EXPECT_EQ(to.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(to.outputFileName(), "/nowhere/out.pdf");
    EXPECT_TRUE(to.pageLayout().isEquivalentTo(from.pageLayout()));
    EXPECT_EQ(to.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(to.copyCount(), 3);
    EXPECT_FALSE(to.collateCopies());
    EXPECT_EQ(to.pageOrder(), QPrinter::LastPageFirst);
    EXPECT_EQ(to.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(to.resolution(), 300);
    EXPECT_EQ(to.creator(), "someone");
}

// Text layout would hide the soft hyphen (0xAD): its line would be narrower, centred apart from
// the others, and its characters would leave their mark boxes.
TEST_F(PrintPdf, ASoftHyphenKeepsItsColumn) {
    const auto printer = PdfPrinter(Path("hyphen.pdf"));
    TQtPrinter qt(*printer);
    // The document must be begun before text is measured, and ended so that the printer finishes.
    ASSERT_TRUE(qt.BeginDoc("hyphen"));
    qt.SetFontSize(10);
    // The soft hyphen must take the width of one column, just as a visible character does.
    EXPECT_EQ(qt.TextWidth(u"a\u00ADb"), qt.TextWidth(u"a0b"));
    EXPECT_TRUE(qt.EndDoc());
}

} // namespace
