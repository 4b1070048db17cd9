/*
 * Draws a listing onto a printer page by page. Run opens the document and walks First..Last,
 * asking the progress object about a stop before each page. Once BeginDoc has succeeded, Run
 * always ends the document. PrintPage fits the font to the page, writes the header row and the
 * column header, and then each data line over its mark boxes. After every line it hands control to
 * the event loop so that a Stop click is noticed.
 */
#include "reports/print_job.h"

#include "reports/print_layout.h"

#include <utility>
#include <vector>

namespace {

void DrawMarkBoxes(TPrinter& printer, const TPrintListing& listing, std::uint8_t code,
                   const TPrintMarkBoxes& boxes, const THatchPen& pen) {
    // A marked byte gets two boxes, one around its number cell and one around its character, and
    // both are drawn the same way.
    for (const TPrintRect& box : {boxes.Number, boxes.Char}) {
        // Hatched draws a black outline plus hatch segments in the pen's width; Colored only fills
        // the box with the mark colour.
        if (listing.MarksPrint == TMarksPrint::Hatched) {
            printer.FrameRect(box);
            for (const TPrintSegment& s : PrintHatch(box, code, pen)) {
                printer.Line(s.X1, s.Y1, s.X2, s.Y2, pen.Width);
            }
        } else {
            printer.FillRect(box, MarkColor(code));
        }
    }
}

// One page: the header row, the column header and the page's grid lines, each line's mark boxes
// before its text so that they stand behind the characters.
void PrintPage(TPrinter& printer, TPrintProgress& progress, const TPrintListing& listing,
               int page) {
    progress.ShowPageText(PrintPageText(listing.Language, page));

    const int pageWidth = printer.PageWidth();
    // Sizes are tried on the printer itself, and ChoosePrintFont's final call measures the chosen
    // size, so the printer is left set to that font.
    const TPrintFont font = ChoosePrintFont(
        pageWidth, printer.PageHeight(), PrintFontColumns(listing), [&printer](int points) {
            printer.SetFontSize(points);
            return TFontMetrics{printer.TextWidth(u"0"), printer.TextHeight(u"0")};
        });
    // Measured at the chosen size; row r sits at y = r * rowHeight, so the column header is on row
    // 3 and the data lines start on row 5.
    const int rowHeight = printer.TextHeight(u"aString");

    const TPrintPageHeader header = PrintPageHeader(listing, page);
    printer.TextOut(0, 0, header.Left);
    if (!header.Centre.empty()) {
        // Centred by (pageWidth - width) / 2: a page 4800 wide and a text 1200 wide give x = 1800.
        printer.TextOut((pageWidth - printer.TextWidth(header.Centre)) / 2, 0, header.Centre);
    }
    printer.TextOut(pageWidth - printer.TextWidth(header.Right), 0, header.Right);
    const std::u16string columns = PrintColumnHeader(listing);
    printer.TextOut((pageWidth - printer.TextWidth(columns)) / 2, PrintColumnHeaderRow * rowHeight,
                    columns);

    const THatchPen pen = PrintHatchPen(font.Metrics.CharHeight);
    const int n = listing.BytesPerLine;
    const std::int64_t firstLine = std::int64_t{page - 1} * PrintLinesPerPage;
    // The LineCount bound lets the last page hold fewer than 68 lines.
    for (int i = 0; i < PrintLinesPerPage && firstLine + i < listing.LineCount; ++i) {
        const std::int64_t line = firstLine + i;
        const std::u16string text = PrintDataLine(listing, line);
        // Each line is centred on its own width, and the mark boxes are placed from this same x0
        // so that they line up with the text.
        const int x0 = (pageWidth - printer.TextWidth(text)) / 2;
        const int y = (PrintFirstDataRow + i) * rowHeight;
        const int count = PrintLineByteCount(listing, line);
        if (listing.MarksPrint != TMarksPrint::None && count > 0) {
            // Reads the marks of exactly this line's bytes, starting at offset line *
            // BytesPerLine.
            const std::vector<std::uint8_t> marks = listing.Document->MarksOf(line * n, count);
            for (int j = 0; j < count; ++j) {
                const std::uint8_t code = marks[static_cast<std::size_t>(j)];
                if (code != mcNone) {
                    DrawMarkBoxes(printer, listing, code,
                                  PrintMarkBoxes(listing, j, x0, y, font.Metrics), pen);
                }
            }
        }
        printer.TextOut(x0, y, text);
        // Pending events run once per line, so a Stop click registers during a page but takes
        // effect only before the next one.
        progress.ProcessEvents();
    }
}

} // namespace

TPrintJob::TPrintJob(TPrintListing listing, int first, int last)
    : List(std::move(listing)), First(first), Last(last) {}

TPrintResult TPrintJob::Run(TPrinter& printer, TPrintProgress& progress) {
    // Reset so that PagesPrinted counts only this run.
    Printed = 0;
    if (!printer.BeginDoc(List.JobTitle)) {
        return TPrintResult::Failed;
    }
    bool failed = false;
    for (int page = First; page <= Last; ++page) {
        // A stop takes effect between pages; the page in progress was finished.
        if (progress.StopRequested()) {
            break;
        }
        // A new page only before a page that is printed, so a stop leaves no blank one behind.
        if (Printed > 0 && !printer.NewPage()) {
            failed = true;
            break;
        }
        PrintPage(printer, progress, List, page);
        ++Printed;
    }
    // The pages printed so far come out whatever happened.
    if (!printer.EndDoc() || failed) {
        return TPrintResult::Failed;
    }
    return progress.StopRequested() ? TPrintResult::Stopped : TPrintResult::Printed;
}
