// Info/statistic and Print as commands: what they hand to their windows, the print dialog's page
// range, and that neither changes the document.

#include "files/file_commands.h"
#include "reports/print_job.h"
#include "reports/report_commands.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets the editor state from TEditorFixture, and the file, dialog and report commands
// are wired onto that same State, so the commands act on the document the test loads.
struct Reports : ::testing::Test, TEditorFixture {
    TFileCommands Files{State};
    TScriptedDialogs Dialogs;
    TReportCommands Commands{State, Files, Dialogs};
    // Empty until a print reaches the progress window; each later print replaces it through
    // emplace, so it holds the last job handed over.
    std::optional<TPrintJob> Job; // the job the progress window was given

    Reports() {
        // A fixed date text and a comma as decimal point make the report and job text the same on
        // every machine.
        Commands.DateText = [] { return std::u16string(u"12.12.2026 18:00:00"); };
        Commands.DecimalPoint = [] { return u','; };
        // Keeps a copy of the job and reports success; the tests that need a failure or a stop
        // replace this callback.
        Dialogs.PrintForm = [this](TPrintJob& job) {
            Job.emplace(job);
            return TPrintResult::Printed;
        };
    }

    // Prints, the dialog answering with all pages or with the range from .. to.
    void Print(int from = 0, int to = 0) {
        // Each call queues one answer for the next print dialog; from 0 means all pages, and the
        // answer always confirms.
        Dialogs.PrintAnswers.push_back([from, to](TPrintDialogData& d) {
            d.PageRange = from > 0;
            if (d.PageRange) {
                d.FromPage = from;
                d.ToPage = to;
            }
            return true;
        });
        Commands.DoPrint();
    }
};

TEST_F(Reports, TheStatisticShowsTheDocumentAndChangesNothing) {
    Commands.FileInfoStatistikMainMenuItemClick();
    EXPECT_TRUE(Dialogs.Statistics.empty()); // an empty document shows nothing

    // The first byte starts red and the mark action below turns the third blue, so the report sees
    // one red, one blue and one unmarked byte.
    Load({0, 0, 1}, {mcRed, 0, 0});
    // The name is given as UTF-8 bytes and must reach the report as the single UTF-16 character
    // U+00E4.
    Files.SetDocumentName("/tmp/b\xC3\xA4r.bin");
    Doc.CountChanges(2);
    Actions.AddAction(std::make_unique<TMarkAction>(akMark, State.NextGroup(), 2, false, mcBlue),
                      false);
    // The history length before the report, so the check below shows that showing the statistic
    // records no action.
    const auto history = Actions.Count();
    Commands.FileInfoStatistikMainMenuItemClick();
    ASSERT_EQ(Dialogs.Statistics.size(), 1u);
    const std::vector<std::u16string>& lines = Dialogs.Statistics[0];
    // 19 head lines, one line for each byte value 0 to 255 and a closing empty line make 276.
    ASSERT_EQ(lines.size(), 276u);
    EXPECT_EQ(lines[1], u" File: /tmp/b\u00E4r.bin");
    EXPECT_EQ(lines[2], u" Modified: Yes");
    EXPECT_EQ(lines[3], u" Number of bytes: 3");
    EXPECT_EQ(lines[8], u" Red:            1");
    EXPECT_EQ(lines[10], u" Blue:           1");
    // The locale's decimal separator.
    EXPECT_NE(lines[19].find(u"66,67%"), std::u16string::npos);
    EXPECT_NE(lines[20].find(u"33,33%"), std::u16string::npos);

    EXPECT_EQ(DataBytes(), Bytes({0, 0, 1}));
    EXPECT_EQ(MarkCodes(), Bytes({mcRed, 0, mcBlue}));
    EXPECT_EQ(Doc.ChangeCount(), 2);
    EXPECT_EQ(Actions.Count(), history);

    // Resetting the change count flips the modified line; this second report is entry 1 of
    // Statistics.
    State.Language = LangGerman;
    Doc.ResetChangeCount();
    Commands.FileInfoStatistikMainMenuItemClick();
    EXPECT_EQ(Dialogs.Statistics.at(1)[2], u" Ge\u00E4ndert: Nein");
}

TEST_F(Reports, ThePrintDialogOffersTheCursorsPageAndKeepsTheRangeChoice) {
    Load(Bytes(100 * 16, 0x41)); // 100 lines
    Geo.PlaceCursor(0, 70, false);
    Print();
    ASSERT_EQ(Dialogs.PrintOffered.size(), 1u);
    const TPrintDialogData& first = Dialogs.PrintOffered[0];
    EXPECT_EQ(first.MinPage, 1);
    EXPECT_EQ(first.MaxPage, 2);
    EXPECT_EQ(first.FromPage, 2);
    EXPECT_EQ(first.ToPage, 2);
    EXPECT_EQ(first.Copies, 1);
    EXPECT_FALSE(first.PageRange); // all pages the first time
    ASSERT_TRUE(Job);
    EXPECT_EQ(Job->FirstPage(), 1);
    EXPECT_EQ(Job->LastPage(), 2);

    // A range chosen once is offered again, with the cursor's page.
    Print(2, 2);
    // Answering 2 to 2 limits the job to page 2.
    EXPECT_EQ(Job->FirstPage(), 2);
    EXPECT_EQ(Job->LastPage(), 2);
    Geo.PlaceCursor(0, 3, false);
    Print(1, 1);
    EXPECT_TRUE(Dialogs.PrintOffered.at(2).PageRange);
    EXPECT_EQ(Dialogs.PrintOffered.at(2).FromPage, 1);
    EXPECT_EQ(Dialogs.PrintOffered.at(2).ToPage, 1);
}

TEST_F(Reports, PageCountsAtTheEdges) {
    struct Case {
        std::int32_t Lines;
        int Pages;
    };
    // 68 lines fill exactly one page and the 69th starts a second; 136 still fits in two.
    for (const Case c : {Case{1, 1}, Case{68, 1}, Case{69, 2}, Case{136, 2}}) {
        SCOPED_TRACE(c.Lines);
        Load(Bytes(static_cast<std::size_t>(c.Lines) * 16, 0));
        // Cleared each round so that at(0) is this case's dialog.
        Dialogs.PrintOffered.clear();
        Print();
        EXPECT_EQ(Dialogs.PrintOffered.at(0).MaxPage, c.Pages);
    }
}

TEST_F(Reports, TheJobTakesTheDocumentTheGridAndTheOptions) {
    Load({1, 2, 3}, {0, mcGreen, 0});
    Files.SetDocumentName("/data/x.bin");
    // Turned off so that the listing's NoUnknown can be checked against it below.
    State.Settings.NoUnknown = false;
    struct Case {
        bool Hatched, Colors, None;
        TMarksPrint Expected;
    };
    // With neither hatched nor colours chosen, marks still print coloured.
    const Case cases[] = {
        {true, false, false, TMarksPrint::Hatched}, {false, true, false, TMarksPrint::Colored},
        {false, false, true, TMarksPrint::None},    {false, false, false, TMarksPrint::Colored},
        {true, false, true, TMarksPrint::None}, // not printing marks wins
    };
    for (const Case& c : cases) {
        State.Settings.PrintMarksHatched = c.Hatched;
        State.Settings.PrintMarksUsingColors = c.Colors;
        State.Settings.DoNotPrintMarks = c.None;
        Print();
        ASSERT_TRUE(Job);
        EXPECT_EQ(Job->Listing().MarksPrint, c.Expected);
    }
    // Read from the last job; the document and the other settings stay the same across the loop's
    // prints.
    const TPrintListing& l = Job->Listing();
    EXPECT_EQ(l.Document, &Doc);
    EXPECT_EQ(l.Size(), 3);
    EXPECT_TRUE(l.HexMode);
    EXPECT_EQ(l.BytesPerLine, 16);
    EXPECT_EQ(l.AddressDigits, Geo.AddressDigits);
    // Three bytes at 16 per line fill one line.
    EXPECT_EQ(l.LineCount, 1);
    EXPECT_FALSE(l.NoUnknown);
    EXPECT_EQ(l.DocumentName, u"/data/x.bin");
    EXPECT_EQ(l.JobTitle, "Vantrokelmissory /data/x.bin");
    EXPECT_EQ(l.DateText, u"12.12.2026 18:00:00");
}

TEST_F(Reports, ACancelledDialogPrintsNothingAndAFailureIsReported) {
    Load({1, 2, 3});
    Commands.DoPrint(); // the dialog script is empty: cancelled
    EXPECT_EQ(Dialogs.PrintFormsShown, 0);
    EXPECT_TRUE(Host.Messages.empty());

    // A failed job shows one error box, worded in the chosen language.
    Dialogs.PrintForm = [](TPrintJob&) { return TPrintResult::Failed; };
    State.Language = LangGerman;
    Print();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Drucken fehlgeschlagen!");
    EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);

    // A stopped job adds nothing to the message left by the failure.
    Dialogs.PrintForm = [](TPrintJob&) { return TPrintResult::Stopped; };
    Print();
    EXPECT_EQ(Host.Messages.size(), 1u); // a stop is the user's own choice
}

} // namespace
