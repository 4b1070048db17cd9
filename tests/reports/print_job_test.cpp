// The print job on a recording printer: pages and rows of a range, the header, the mark boxes per
// option, Stop between pages, and printer failures.

#include "core/grid_geometry.h"
#include "reports/print_job.h"
#include "reports/print_layout.h"
#include "support/document_bytes.h"
#include "support/recording_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Holds the document's bytes and their mark codes, a recording printer and a recording progress; a
// test fills Bytes, sets Marks or Chunk, builds a listing with Listing and prints it with Run, in
// that order, since the listing reads the current Bytes and Marks.
struct PrintJob : ::testing::Test {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Marks;
    TRecordingPrinter Printer;
    TRecordingProgress Progress;

    // A document of lines grid lines in hexadecimal mode, 16 values a line.
    void Fill(int bytes) {
        Bytes.resize(static_cast<std::size_t>(bytes));
        for (std::size_t i = 0; i < Bytes.size(); ++i) {
            // Bytes cycle through the alphabet, byte i being 'a' + i % 26, so byte 27 is 'b'.
            Bytes[i] = static_cast<std::uint8_t>('a' + i % 26);
        }
        // One mark code per byte, all zero, so a test marks only the bytes it names.
        Marks.assign(Bytes.size(), 0);
    }

    // The document of Bytes and Marks, in spans of Chunk bytes, as a listing.
    TByteDocument Doc;
    // The default span size keeps the whole document in one span; the mark test sets 3 to split
    // lines over many spans.
    std::int64_t Chunk = TByteDocument::DefaultChunkSize;
    TPrintListing Listing(TMarksPrint marks = TMarksPrint::Hatched) {
        // Doc is reused by every call, so it is cleared and given the span size before the bytes
        // and marks go in.
        Doc.Clear();
        Doc.SetChunkSize(Chunk);
        ReplaceDocument(Doc, Bytes, Marks);
        TPrintListing l = HexListing(Doc, u"/home/u/data.bin");
        l.MarksPrint = marks;
        return l;
    }

    TPrintResult Run(const TPrintListing& listing, int first, int last) {
        TPrintJob job(listing, first, last);
        const TPrintResult r = job.Run(Printer, Progress);
        // Kept from the job itself, so a test can compare the pages printed with the result Run
        // returned.
        Printed = job.PagesPrinted();
        return r;
    }

    // The data lines of a page: the texts below the column header row.
    std::vector<TPrintCall> DataLines(int page) const {
        std::vector<TPrintCall> out;
        for (const TPrintCall& t : Printer.Of(TPrintCall::TextOut, page)) {
            // Rows above PrintFirstDataRow hold the date, name, page number and column header;
            // only texts whose top is at or below that row are data lines.
            if (t.Rect.Top >= PrintFirstDataRow * Printer.CharHeight()) {
                out.push_back(t);
            }
        }
        return out;
    }

    std::vector<TPrintCall::TKind> DocumentCalls() const {
        std::vector<TPrintCall::TKind> out;
        for (const TPrintCall& c : Printer.Calls) {
            // Keeps the calls whose kind is ordered up to EndDoc in TKind, which the tests compare
            // as the document calls BeginDoc, NewPage and EndDoc.
            if (c.Kind <= TPrintCall::EndDoc) {
                out.push_back(c.Kind);
            }
        }
        return out;
    }

    // Pages printed by the last Run.
    int Printed = 0;
};

using K = TPrintCall::TKind;

// Only kind and rectangle are set; Colour and Width keep their defaults, so expected calls match
// printed ones that set neither.
TPrintCall Call(K kind, const TPrintRect& rect) {
    TPrintCall c;
    c.Kind = kind;
    c.Rect = rect;
    return c;
}

TEST_F(PrintJob, PrintsEveryPageOfTheRangeWithHeaderAndRows) {
    // 1597 bytes at 16 a line are 99 full lines and one of 13 bytes, 100 lines; at 68 lines a page
    // that makes two pages.
    Fill(100 * 16 - 3); // 100 lines, the last one short
    const TPrintListing listing = Listing();
    ASSERT_EQ(PrintPageCount(listing.LineCount), 2);
    EXPECT_EQ(Run(listing, 1, 2), TPrintResult::Printed);
    EXPECT_EQ(Printed, 2);
    ASSERT_EQ(Printer.Calls.front().Kind, K::BeginDoc);
    EXPECT_EQ(Printer.Calls.front().Title, "Vantrokelmissory /home/u/data.bin");
    EXPECT_EQ(DocumentCalls(), (std::vector{K::BeginDoc, K::NewPage, K::EndDoc}));
    EXPECT_EQ(Progress.PageTexts, (std::vector<std::string>{"Page: 1", "Page: 2"}));
    // Two pages of 68 and 32 lines give 100 rounds, one per printed line.
    EXPECT_EQ(Progress.EventRounds, 100) << "once after every line";

    const int w = Printer.CharWidth();
    const int h = Printer.CharHeight();
    const int pageWidth = Printer.Width;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const auto texts = Printer.Of(K::TextOut, page);
        ASSERT_GE(texts.size(), 4u);
        const std::u16string number = page == 1 ? u"1    " : u"2    ";
        // The header order on every page: date at the origin, file name centred, page number
        // padded to five characters flush right, then the column header on row 3.
        EXPECT_EQ(texts[0].Text, u"    03.02.2025 14:05:09");
        EXPECT_EQ(texts[0].Rect, (TPrintRect{0, 0, 0, 0}));
        EXPECT_EQ(texts[1].Text, u"/home/u/data.bin");
        // The file name has 16 characters, so it starts half the leftover width in: (pageWidth -
        // 16 * w) / 2.
        EXPECT_EQ(texts[1].Rect.Left, (pageWidth - 16 * w) / 2);
        EXPECT_EQ(texts[2].Text, number);
        EXPECT_EQ(texts[2].Rect.Left + 5 * w, pageWidth) << "flush with the right edge";
        EXPECT_EQ(texts[3].Text, PrintColumnHeader(listing));
        EXPECT_EQ(texts[3].Rect.Top, 3 * h);
        // The column header and every data line are 75 characters wide and centred the same way.
        EXPECT_EQ(texts[3].Rect.Left, (pageWidth - 75 * w) / 2);
        for (const TPrintCall& t : texts) {
            EXPECT_EQ(t.Points, Printer.Points);
        }
    }
    // Page 1 holds lines 0 .. 67 on rows 5 .. 72, page 2 lines 68 .. 99 on rows 5 .. 36.
    const struct {
        int Page;
        std::size_t Lines;
        int FirstLine;
    } pages[] = {{1, 68, 0}, {2, 32, 68}};
    for (const auto& p : pages) {
        const auto lines = DataLines(p.Page);
        ASSERT_EQ(lines.size(), p.Lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int l = p.FirstLine + static_cast<int>(i);
            EXPECT_EQ(lines[i].Text, PrintDataLine(listing, l)) << "line " << l;
            // Data line i of a page sits on row 5 + i, so the 68th line of a page falls on row 72.
            EXPECT_EQ(lines[i].Rect.Top, (5 + static_cast<int>(i)) * h);
            EXPECT_EQ(lines[i].Rect.Left, (pageWidth - 75 * w) / 2) << "centred";
        }
    }
}

TEST_F(PrintJob, PrintsOnlyThePagesOfTheRange) {
    // 150 lines split into pages of 68, 68 and 14; printing pages 2 to 3 draws 68 and then 14
    // lines.
    Fill(150 * 16);
    EXPECT_EQ(Run(Listing(), 2, 3), TPrintResult::Printed);
    EXPECT_EQ(Printed, 2);
    EXPECT_EQ(DocumentCalls(), (std::vector{K::BeginDoc, K::NewPage, K::EndDoc}))
        << "no new page before the first printed one";
    EXPECT_EQ(Progress.PageTexts, (std::vector<std::string>{"Page: 2", "Page: 3"}));
    const auto first = DataLines(1);
    const auto second = DataLines(2);
    ASSERT_EQ(first.size(), 68u);
    ASSERT_EQ(second.size(), 14u);
    EXPECT_EQ(first.front().Text.substr(0, 3), u"440") << "line 68";
    EXPECT_EQ(second.back().Text.substr(0, 3), u"950") << "line 149";
    // The third text of the second page drawn is the page number, and it shows the document's page
    // 3, not the count of pages drawn.
    EXPECT_EQ(Printer.Of(K::TextOut, 2)[2].Text, u"3    ");
}

TEST_F(PrintJob, ExactlySixtyEightLinesMakeOnePage) {
    // 68 full lines fill rows 5 to 72 of one page, so no NewPage is needed.
    Fill(68 * 16);
    const TPrintListing listing = Listing();
    ASSERT_EQ(PrintPageCount(listing.LineCount), 1);
    EXPECT_EQ(Run(listing, 1, PrintPageCount(listing.LineCount)), TPrintResult::Printed);
    EXPECT_EQ(DocumentCalls(), (std::vector{K::BeginDoc, K::EndDoc}));
    const auto lines = DataLines(1);
    ASSERT_EQ(lines.size(), 68u);
    EXPECT_EQ(lines.back().Rect.Top, 72 * Printer.CharHeight()) << "the last row";
    EXPECT_LE(lines.back().Rect.Top + Printer.CharHeight(), Printer.Height) << "on the page";
}

TEST_F(PrintJob, MarkBoxesFollowTheOption) {
    Fill(20);
    Marks[5] = mcBlue;
    Marks[17] = mcRed;
    // Codes past the end of the document are not the document's marks.
    Marks.resize(32, mcGreen);

    // The 12 green codes past byte 20 add no box: two marked bytes with a number box and a
    // character box each give the 4 frames or fills expected.
    constexpr std::int64_t Whole = TByteDocument::DefaultChunkSize;
    const struct {
        TMarksPrint Option;
        int Frames;
        int Fills;
        bool Hatch;
        std::int64_t Chunk; // spans of 3: lines across spans, most of them without marks
    } cases[] = {
        {TMarksPrint::Hatched, 4, 0, true, Whole}, {TMarksPrint::Colored, 0, 4, false, Whole},
        {TMarksPrint::None, 0, 0, false, Whole},   {TMarksPrint::Hatched, 4, 0, true, 3},
        {TMarksPrint::Colored, 0, 4, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Option) << ", chunks of " << c.Chunk);
        Chunk = c.Chunk;
        // The printer is reset for each case, so its counts hold only this case's calls.
        Printer = {};
        const TPrintListing listing = Listing(c.Option);
        ASSERT_EQ(Run(listing, 1, 1), TPrintResult::Printed);
        EXPECT_EQ(Printer.Count(K::FrameRect), c.Frames);
        EXPECT_EQ(Printer.Count(K::FillRect), c.Fills);
        // Hatch lines are drawn only with the Hatched option.
        EXPECT_EQ(Printer.Count(K::Line) > 0, c.Hatch);

        // The boxes of each byte, in its line's place, before that line's text.
        const TFontMetrics font{Printer.CharWidth(), Printer.CharHeight()};
        const auto lines = DataLines(1);
        ASSERT_EQ(lines.size(), 2u);
        const struct {
            int Line;
            int Column;
            std::uint8_t Code;
        } marked[] = {{0, 5, mcBlue}, {1, 1, mcRed}};
        for (const auto& m : marked) {
            const TPrintCall& text = lines[static_cast<std::size_t>(m.Line)];
            const TPrintMarkBoxes boxes =
                PrintMarkBoxes(listing, m.Column, text.Rect.Left, text.Rect.Top, font);
            const THatchPen pen = PrintHatchPen(font.CharHeight);
            // The calls between the previous line's text and this one's.
            auto end = std::find_if(Printer.Calls.begin(), Printer.Calls.end(), [&](auto& k) {
                return k.Kind == K::TextOut && k.Rect == text.Rect;
            });
            // Walking back from there to the previous text call; base() of the reverse iterator is
            // the call just after that text, or the first call if none is found.
            auto begin =
                std::find_if(std::make_reverse_iterator(end), Printer.Calls.rend(), [](auto& k) {
                    return k.Kind == K::TextOut;
                }).base();
            std::vector<TPrintCall> before(begin, end);
            std::vector<TPrintCall> expected;
            // Each byte has its number box, then its character box; hatched boxes are a frame
            // followed by the hatch segments in the pen's width, coloured boxes a fill in the
            // mark's colour, and None draws nothing.
            for (const TPrintRect& box : {boxes.Number, boxes.Char}) {
                if (c.Option == TMarksPrint::Hatched) {
                    expected.push_back(Call(K::FrameRect, box));
                    for (const TPrintSegment& s : PrintHatch(box, m.Code, pen)) {
                        expected.push_back(Call(K::Line, {s.X1, s.Y1, s.X2, s.Y2}));
                        expected.back().Width = pen.Width;
                    }
                } else if (c.Option == TMarksPrint::Colored) {
                    expected.push_back(Call(K::FillRect, box));
                    expected.back().Colour = MarkColor(m.Code);
                }
            }
            ASSERT_EQ(before.size(), expected.size()) << "line " << m.Line;
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(before[i].Kind, expected[i].Kind);
                EXPECT_EQ(before[i].Rect, expected[i].Rect);
                EXPECT_EQ(before[i].Colour, expected[i].Colour);
                EXPECT_EQ(before[i].Width, expected[i].Width);
            }
        }
    }
    // Blue marks print in pure blue.
    EXPECT_EQ(MarkColor(mcBlue), (TRgb{0, 0, 255})) << "the screen's colour";
}

TEST_F(PrintJob, StopTakesEffectAtTheNextPage) {
    // StopBefore raises Stop before the job starts; otherwise Stop is raised after StopAfterLines
    // lines of page StopOnPage, the page is finished, and the job ends without a further NewPage,
    // even when the stop comes on the last line of the last page.
    const struct {
        const char* Name;
        bool StopBefore;
        int StopOnPage;
        int StopAfterLines;
        int Pages;
        std::vector<K> Document;
    } cases[] = {
        {"before the first page", true, 0, 1, 0, {K::BeginDoc, K::EndDoc}},
        {"on the first page", false, 1, 1, 1, {K::BeginDoc, K::EndDoc}},
        {"while page 3 of 5 prints",
         false,
         3,
         10,
         3,
         {K::BeginDoc, K::NewPage, K::NewPage, K::EndDoc}},
        {"on the last line of the last page",
         false,
         5,
         68,
         5,
         {K::BeginDoc, K::NewPage, K::NewPage, K::NewPage, K::NewPage, K::EndDoc}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Five full pages of 68 lines each, so each page in progress has 68 lines to finish.
        Fill(5 * 68 * 16);
        Printer = {};
        Progress = {};
        Progress.Stop = c.StopBefore;
        Progress.StopOnPage = c.StopOnPage;
        Progress.StopAfterLines = c.StopAfterLines;
        EXPECT_EQ(Run(Listing(), 1, 5), TPrintResult::Stopped);
        EXPECT_EQ(Printed, c.Pages);
        EXPECT_EQ(DocumentCalls(), c.Document) << "no blank page after the stop, and an end";
        EXPECT_EQ(static_cast<int>(Progress.PageTexts.size()), c.Pages);
        EXPECT_EQ(Printer.PagesDrawn(), c.Pages);
        if (c.Pages > 0) {
            EXPECT_EQ(DataLines(c.Pages).size(), 68u) << "the page in progress is finished";
        }
    }
}

TEST_F(PrintJob, PrinterFailures) {
    const struct {
        const char* Name;
        bool Begin, NewPage, End;
        int Pages;
        std::vector<K> Document;
    } cases[] = {
        {"cannot start", true, false, false, 0, {K::BeginDoc}},
        {"cannot start a new page", false, true, false, 1, {K::BeginDoc, K::NewPage, K::EndDoc}},
        {"cannot finish", false, false, true, 3, {K::BeginDoc, K::NewPage, K::NewPage, K::EndDoc}},
    };
    // A failed BeginDoc leaves no EndDoc and no page; a failed NewPage leaves the first page drawn
    // and still ends the document; a failed EndDoc comes after all three pages, yet the result is
    // still Failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(3 * 68 * 16);
        Printer = {};
        Progress = {};
        Printer.FailBegin = c.Begin;
        Printer.FailNewPage = c.NewPage;
        Printer.FailEnd = c.End;
        EXPECT_EQ(Run(Listing(), 1, 3), TPrintResult::Failed);
        EXPECT_EQ(Printed, c.Pages);
        EXPECT_EQ(DocumentCalls(), c.Document);
        EXPECT_EQ(Printer.PagesDrawn(), c.Pages);
        EXPECT_EQ(static_cast<int>(Progress.PageTexts.size()), c.Pages);
    }
}

TEST_F(PrintJob, PageTextInTheListingsLanguage) {
    Fill(2 * 68 * 16);
    TPrintListing listing = Listing();
    // The page label follows the listing's Language field, not a fixed text.
    listing.Language = 7;
    EXPECT_EQ(Run(listing, 1, 2), TPrintResult::Printed);
    EXPECT_EQ(Progress.PageTexts, (std::vector<std::string>{"Seite: 1", "Seite: 2"}));
}

TEST_F(PrintJob, FontFitsTheLongestLineAndATinyPage) {
    Fill(20);
    const struct {
        const char* Name;
        int Digits;
        int Width;
        int Height;
        int Points;
    } cases[] = {
        // 79 characters at 10 points (60 pixels each) would overflow 4710 pixels.
        {"a document past 16 MiB", 7, 4710, 10000, 9},
        {"a small document on the same page", 3, 4710, 10000, 10},
        {"a page too small for 2 points", 3, 900, 7016, 1},
    };
    // With 3 address digits the line fits at 10 points on the 4710-pixel width; 7 digits make it
    // 79 characters, 4740 pixels at 10 points, so the font drops to 9; the 900-pixel page leaves
    // only 1 point.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Printer = {};
        Printer.Width = c.Width;
        Printer.Height = c.Height;
        // The printer is reset and sized per case, so the job chooses its font for this page
        // alone.
        Printer.HeightPerPoint = 9;
        TPrintListing listing = Listing();
        listing.AddressDigits = c.Digits;
        ASSERT_EQ(Run(listing, 1, 1), TPrintResult::Printed);
        for (const TPrintCall& t : Printer.Of(K::TextOut)) {
            EXPECT_EQ(t.Points, c.Points);
        }
        for (const TPrintCall& t : DataLines(1)) {
            EXPECT_GE(t.Rect.Left, 0);
            // Every data line, at the chosen font, ends within the page width, the narrow page
            // included.
            EXPECT_LE(t.Rect.Left + static_cast<int>(t.Text.size()) * Printer.CharWidth(), c.Width);
        }
    }
}

} // namespace
