// Compare with: the counts and the question, the marks after Yes as one undo step, and every
// kind of file that cannot be compared.

#include "marks_fixture.h"

#include "files/file_commands.h"
#include "marks/compare_commands.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace {

// The question closes every message that asks before marking; the counts come first, and each \r
// is a line break in the message text.
const std::string QuestionEn =
    "Should all bytes that differ from the bytes in the file be marked red and all bytes that do "
    "not exist in the file be marked yellow?\r\rWARNING: All existing marks will be erased!";
// The same question in German, expected whenever State.Language is LangGerman.
const std::string QuestionDe =
    "Sollen alle von den Bytes in der Datei abweichenden Bytes rot und alle nicht in der Datei "
    "vorhandenen Bytes gelb markiert werden?\r\rWARNUNG: Hierbei werden alle zur Zeit "
    "bestehenden Markierungen gelöscht!";
// Shown alone, with OK only and no question, when the file holds exactly the document's bytes, so
// nothing is marked.
const std::string IdenticalEn = "The contents of the file is identical to the bytes in memory!";

// Files is declared before Comparer, so it is constructed first and can be handed to it; both
// share State. Other is the file each comparison picks in the dialog.
struct Compare : ::testing::Test, TMarksFixture {
    TFileCommands Files{State};
    TCompareCommands Comparer{State, Files};
    std::string Other = Folder / "other.bin";

    // Compares with a file holding bytes, the question answered with answer.
    void CompareWith(const Bytes& bytes, int answer = mrYes) {
        // CompareWith queues one dialog answer and one question answer. When no question is asked,
        // the question answer stays queued.
        WriteBytes(Other, std::string(bytes.begin(), bytes.end()));
        Host.OpenAnswers.push_back(Other);
        Host.Answers.push_back(answer);
        Comparer.CompareMenuItemClick();
    }
};

// Document and Marks are loaded before the comparison. UndoName is "" when the comparison records
// nothing.
struct CompareCase {
    const char* Name;
    Bytes Document;
    Bytes Marks;
    Bytes File;
    std::string Question; // empty: the identical message
    Bytes MarksAfterYes;
    const char* UndoName;
};

// Only bytes whose mark changes count. In "three bytes shorter", positions 0 and 2 lose green and
// red, 3 goes from blue to yellow, 4 from none to yellow, and 5 is already yellow: 4 changes. A
// file longer than memory marks nothing past the document's end. The different-bytes line appears
// only when some byte in the overlap differs, and the size lines only when the sizes differ.
TEST_F(Compare, CountsQuestionAndMarksAfterYes) {
    const Bytes doc = {1, 2, 3, 4, 5, 6};
    const Bytes marked = {mcGreen, 0, mcRed, mcBlue, 0, mcYellow};
    const CompareCase cases[] = {
        {"identical", doc, marked, doc, "", marked, ""},
        {"three bytes shorter",
         doc,
         marked,
         {1, 2, 3},
         "Number of bytes in memory: 6\rNumber of bytes in file: 3\r\r" + QuestionEn,
         {0, 0, 0, mcYellow, mcYellow, mcYellow},
         "(4 * Mark)"},
        {"longer with an equal start",
         doc,
         marked,
         {1, 2, 3, 4, 5, 6, 7, 8},
         "Number of bytes in memory: 6\rNumber of bytes in file: 8\r\r" + QuestionEn,
         Bytes(6, 0),
         "(4 * Mark)"},
        {"two bytes differ",
         doc,
         marked,
         {1, 9, 3, 4, 9, 6},
         "number of different bytes: 2\r\r" + QuestionEn,
         {0, mcRed, 0, 0, mcRed, 0},
         "(6 * Mark)"},
        {"shorter and differing",
         doc,
         Bytes(6, 0),
         {0, 2, 3, 4},
         "Number of bytes in memory: 6\rNumber of bytes in file: 4\r\rnumber of different "
         "bytes: 1\r\r" +
             QuestionEn,
         {mcRed, 0, 0, 0, mcYellow, mcYellow},
         "(3 * Mark)"},
        {"empty file",
         doc,
         Bytes(6, mcYellow),
         {},
         "Number of bytes in memory: 6\rNumber of bytes in file: 0\r\r" + QuestionEn,
         Bytes(6, mcYellow),
         ""},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Document, c.Marks);
        Host.Messages.clear();
        CompareWith(c.File);
        ASSERT_EQ(Host.Messages.size(), 1u);
        const auto& shown = Host.Messages[0];
        if (c.Question.empty()) {
            EXPECT_EQ(shown.Text, IdenticalEn);
            EXPECT_EQ(shown.Buttons, mbOKOnly);
            // No question was asked, so the mrYes queued by CompareWith was not used; clearing it
            // keeps it from answering the next case's question.
            Host.Answers.clear();
        } else {
            EXPECT_EQ(shown.Text, c.Question);
            EXPECT_EQ(shown.Buttons, mbYesNoCancel);
        }
        // The identical message and the question are both shown as information.
        EXPECT_EQ(shown.Kind, TMsgDlgType::Information);
        EXPECT_EQ(MarkCodes(), c.MarksAfterYes);
        EXPECT_EQ(Actions.UndoName(), c.UndoName);
        // One undo takes the whole comparison back.
        if (Actions.CanUndo()) {
            Actions.Undo();
            EXPECT_EQ(MarkCodes(), c.Marks);
            EXPECT_FALSE(Actions.CanUndo());
        }
        // Comparing touches only marks, never the document's bytes.
        EXPECT_EQ(DataBytes(), c.Document);
    }
}

// Both No and Cancel leave the marks and the history as they were.
TEST_F(Compare, NoOrCancelChangesNothing) {
    for (const int answer : {mrNo, mrCancel}) {
        Load({1, 2, 3}, {mcRed, 0, mcBlue});
        CompareWith({1, 2}, answer);
        EXPECT_EQ(MarkCodes(), Bytes({mcRed, 0, mcBlue}));
        EXPECT_FALSE(Actions.CanUndo());
        // No action group is left behind on the document.
        EXPECT_EQ(Doc.LastGroup(), 0);
    }
}

// Memory {1,2,3} against file {1,2,4,5}: only position 2 differs and turns red. The extra file
// byte marks nothing.
TEST_F(Compare, TheDialogAndTheQuestionInGerman) {
    State.Language = LangGerman;
    Files.DialogInitialDir = Folder / "";
    Load({1, 2, 3});
    CompareWith({1, 2, 4, 5});
    ASSERT_EQ(Host.OpenRequests.size(), 1u);
    const TFileDialogRequest& r = Host.OpenRequests[0];
    EXPECT_EQ(r.Title, "Daten mit welcher Datei vergleichen?");
    EXPECT_EQ(r.InitialDir, Files.DialogInitialDir);
    EXPECT_TRUE(r.MustExist);
    EXPECT_TRUE(r.NameFilters.empty());
    EXPECT_EQ(Host.Messages.at(0).Text,
              "Anzahl der Bytes im Speicher: 3\rAnzahl der Bytes in der Datei: 4\r\rAnzahl "
              "unterschiedlicher Bytes: 1\r\r" +
                  QuestionDe);
    EXPECT_EQ(MarkCodes(), Bytes({0, 0, mcRed}));

    // The next comparison opens on the file compared last; English again.
    State.Language = LangEnglish;
    // No answer is queued, so this dialog is cancelled, but it was offered the last compared file
    // as its name.
    Comparer.CompareMenuItemClick();
    EXPECT_EQ(Host.OpenRequests.at(1).FileName, Other);
    EXPECT_EQ(Host.OpenRequests.at(1).Title, "Select file to compare the data with?");
}

// With no bytes loaded, the command opens no dialog at all.
TEST_F(Compare, NothingWithoutBytesOrWhenTheDialogIsCancelled) {
    Comparer.CompareMenuItemClick();
    EXPECT_TRUE(Host.OpenRequests.empty());
    Load({1, 2}, {mcRed, mcRed});
    Comparer.CompareMenuItemClick(); // the dialog script is empty: cancelled
    EXPECT_EQ(Host.OpenRequests.size(), 1u);
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_EQ(MarkCodes(), Bytes({mcRed, mcRed}));
}

// Comparing the document with the file it was loaded from reports it identical.
TEST_F(Compare, TheDocumentsOwnFileIsIdentical) {
    const std::string own = Folder / "own.bin";
    WriteBytes(own, "\x07\x08\x09");
    Files.LoadDocument(own);
    Host.Messages.clear();
    Host.OpenAnswers.push_back(own);
    Comparer.CompareMenuItemClick();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, IdenticalEn);
}

// Files that cannot be read: the message, and nothing changed before the question.
// Some files hold more than the size they give when they are opened: those of /proc say 0, and
// a file may grow once it was opened. Both passes read them to their end.
TEST_F(Compare, AFileIsComparedToItsEndWhateverSizeItGave) {
    // The first pass gets the identical message although /proc gives a size of 0 when opened, so
    // the whole file must have been read.
    const std::string text = ReadBytes("/proc/version");
    ASSERT_FALSE(text.empty());
    const Bytes version(text.begin(), text.end());
    Load(version);
    Host.OpenAnswers.push_back("/proc/version");
    Comparer.CompareMenuItemClick();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{IdenticalEn});

    // Three bytes more in memory than in the file: those three turn yellow and every earlier blue
    // mark is cleared.
    Bytes longer = version;
    longer.insert(longer.end(), {1, 2, 3});
    Load(longer, Bytes(longer.size(), mcBlue));
    Host.Messages.clear();
    Host.OpenAnswers.push_back("/proc/version");
    Host.Answers.push_back(mrYes);
    Comparer.CompareMenuItemClick();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "Number of bytes in memory: " + std::to_string(longer.size()) +
                                  "\rNumber of bytes in file: " + std::to_string(version.size()) +
                                  "\r\r" + QuestionEn});
    Bytes marks(version.size(), 0);
    marks.insert(marks.end(), 3, mcYellow);
    EXPECT_EQ(MarkCodes(), marks);

    struct Case {
        const char* Name;
        std::size_t Said;  // the file's size when each pass opens it
        std::size_t Whole; // and once it has grown
        std::size_t Doc;
    };
    const Case cases[] = {
        {"from nothing, longer than the document", 0, 200000, 1000},
        {"from more than the document, grown further", 5000, 300000, 1000},
        {"from nothing, shorter than the document", 0, 1500, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The pattern varies with position, so bytes read at a wrong offset would show up as
        // differences.
        Bytes whole(c.Whole);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            whole[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        }
        Bytes doc(whole.begin(),
                  whole.begin() + static_cast<std::ptrdiff_t>(std::min(c.Doc, c.Whole)));
        // Padding past the file's end is marked yellow and not counted. Flipping byte 7 makes
        // exactly one difference inside the overlap.
        doc.resize(c.Doc, 0x55);
        doc[7] ^= 0xFF;
        Load(doc, Bytes(doc.size(), mcBlue));
        Host.Messages.clear();
        const std::string said(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.Said));
        // Before each open, the file is rewritten to its short size; 0 lets the open go ahead.
        // After the open it is rewritten whole, so it grows while it is read.
        Comparer.Faults.OpenForRead = [&](const std::string&) {
            WriteBytes(Other, said);
            return 0;
        };
        Comparer.Faults.AfterOpenForRead = [&](const std::string&) {
            WriteBytes(Other, std::string(whole.begin(), whole.end()));
        };
        Host.OpenAnswers.push_back(Other);
        Host.Answers.push_back(mrYes);
        Comparer.CompareMenuItemClick();
        // The hooks capture this iteration's locals, so they are cleared before those locals go
        // away.
        Comparer.Faults = {};
        // The file's size is reported as what was read (Whole), not as the size it had when opened
        // (Said).
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"Number of bytes in memory: " + std::to_string(c.Doc) +
                                           "\rNumber of bytes in file: " + std::to_string(c.Whole) +
                                           "\r\rnumber of different bytes: 1\r\r" + QuestionEn});
        Bytes expected(c.Doc, 0);
        expected[7] = mcRed;
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(std::min(c.Doc, c.Whole)),
                  expected.end(), mcYellow);
        EXPECT_EQ(MarkCodes(), expected);
    }
}

// Each case fails before the question is asked, so exactly one message appears and there is
// nothing to undo.
TEST_F(Compare, UnreadableFilesAreReportedAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(Compare&)> Arrange;
    };
    const Case cases[] = {
        {"a folder", [](Compare& f) { f.Host.OpenAnswers.push_back(f.Folder / ""); }},
        {"a missing file",
         [](Compare& f) { f.Host.OpenAnswers.push_back(f.Folder / "missing.bin"); }},
        {"refused at open",
         [](Compare& f) {
             WriteBytes(f.Other, "abc");
             f.Comparer.Faults.OpenForRead = [](const std::string&) { return EACCES; };
             f.Host.OpenAnswers.push_back(f.Other);
         }},
        {"a read error",
         [](Compare& f) {
             // The file is longer than the point where reading fails, so the failure comes partway
             // through it.
             WriteBytes(f.Other, std::string(300000, '\x01'));
             f.Comparer.Faults.ReadFailAfter = 200000;
             f.Host.OpenAnswers.push_back(f.Other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(Bytes(300000, 2), Bytes(300000, mcBlue));
        Host.Messages.clear();
        // The faults are reset before Arrange, so one case's hooks cannot carry into the next.
        Comparer.Faults = {};
        c.Arrange(*this);
        Comparer.CompareMenuItemClick();
        ASSERT_EQ(Host.Messages.size(), 1u);
        EXPECT_EQ(Host.Messages[0].Text, "Reading failed!");
        EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
        EXPECT_EQ(MarkCodes(), Bytes(300000, mcBlue));
        EXPECT_FALSE(Actions.CanUndo());
    }
}

// A file that fails or shrinks while the marks are written: what was marked stays, as one undo
// step, and nothing is marked from bytes that were not read.
TEST_F(Compare, AFailureWhileMarkingKeepsWhatWasMarkedAsOneStep) {
    // Ten differing positions spread evenly, so a failure partway through leaves some marked and
    // some not.
    constexpr std::size_t n = 1000;
    const Bytes doc(n, 5);
    Bytes file(n, 5);
    for (std::size_t i = 0; i < n; i += 100) {
        file[i] = 6; // positions 0, 100, ..., 900 differ
    }
    struct Case {
        const char* Name;
        bool Shrink;
    };
    for (const Case& c : {Case{"read error", false}, Case{"file shrinks", true}}) {
        SCOPED_TRACE(c.Name);
        Load(doc, Bytes(n, mcGreen));
        Host.Messages.clear();
        Comparer.Faults = {};
        Host.OnProgress = {};
        if (c.Shrink) {
            // The file is cut to 400 bytes once progress reaches 50%, during the marking pass.
            Host.OnProgress = [&](const std::string& text) {
                if (text == "50%") {
                    std::filesystem::resize_file(Other, 400);
                }
            };
        } else {
            // The counting pass reads the whole file; the marking pass fails after 500 bytes.
            Comparer.Faults.OpenForRead = [this, opens = 0](const std::string&) mutable {
                // The first open is the counting pass, which must succeed so the question is
                // asked; the second open is the marking pass.
                if (++opens == 2) {
                    Comparer.Faults.ReadFailAfter = 500;
                }
                return 0;
            };
        }
        CompareWith(file);
        // The first message is the question; the second reports the failure.
        ASSERT_EQ(Host.Messages.size(), 2u);
        EXPECT_EQ(Host.Messages[1].Text, "Reading failed!");
        const Bytes marks = MarkCodes();
        // Marked up to where the reading stopped, untouched behind it.
        EXPECT_EQ(marks[0], mcRed);
        EXPECT_EQ(marks[1], 0);
        EXPECT_EQ(marks[400], mcRed);
        EXPECT_EQ(marks[999], mcGreen);
        EXPECT_EQ(std::count(marks.begin(), marks.end(), mcYellow), 0);
        // A single undo restores every green mark, so the partial marking was recorded as one
        // step.
        Actions.Undo();
        EXPECT_EQ(MarkCodes(), Bytes(n, mcGreen));
        EXPECT_FALSE(Actions.CanUndo());
    }
}

// Many blocks: the count, the marks and the history agree with a plain byte-by-byte comparison,
// for a file shorter and longer than the document.
TEST_F(Compare, LargeDocumentsAgreeWithAPlainComparison) {
    // A fixed seed keeps the random document and file the same on every run.
    std::mt19937 random(12);
    constexpr std::size_t n = 700001;
    Bytes doc(n), marks(n);
    for (std::size_t i = 0; i < n; ++i) {
        doc[i] = static_cast<std::uint8_t>(random() % 4);
        // About one position in 50 starts with a mark code from 0 to 6.
        marks[i] = random() % 50 == 0 ? static_cast<std::uint8_t>(random() % 7) : 0;
    }
    // Also where the spans end at other places than the blocks of the file.
    for (const auto& [chunk, fileSize] :
         {std::pair{TByteDocument::DefaultChunkSize, n - 123456},
          std::pair{TByteDocument::DefaultChunkSize, n + 99}, std::pair{std::int64_t{777}, n - 5},
          std::pair{std::int64_t{777}, n + 1000}}) {
        // Chunks of 777 make spans end at places other than the file's read blocks.
        SCOPED_TRACE(testing::Message() << fileSize << ", chunks of " << chunk);
        Doc.Clear();
        Doc.SetChunkSize(chunk);
        Bytes file(fileSize);
        for (std::size_t i = 0; i < fileSize; ++i) {
            // Document bytes are 0 to 3, so a 9 always differs. About one in 100 overlapping bytes
            // is replaced, and every byte past the document's end is 9.
            file[i] = i < n && random() % 100 != 0 ? doc[i] : static_cast<std::uint8_t>(9);
        }
        Load(doc, marks);
        // The first span is no longer than the chunk size set, which confirms the setting took
        // effect.
        ASSERT_LE(Doc.SpanFrom(0).Length, chunk);
        Host.Messages.clear();
        Host.Progress.clear();
        CompareWith(file);
        std::int64_t differing = 0;
        std::vector<std::int32_t> changed;
        Bytes expected(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Positions past the file's end are yellow, differing ones red, and every other
            // position is cleared.
            expected[i] = i >= fileSize ? mcYellow : file[i] != doc[i] ? mcRed : mcNone;
            differing += i < fileSize && file[i] != doc[i];
            if (expected[i] != marks[i]) {
                changed.push_back(static_cast<std::int32_t>(i));
            }
        }
        ASSERT_EQ(Host.Messages.size(), 1u);
        EXPECT_NE(Host.Messages[0].Text.find(
                      "number of different bytes: " + std::to_string(differing) + "\r"),
                  std::string::npos);
        EXPECT_EQ(MarkCodes(), expected);
        // The history holds the newest changes, oldest first, as one step.
        const std::int32_t kept = Actions.Count();
        ASSERT_GT(kept, 0);
        EXPECT_LE(kept, 512);
        EXPECT_EQ(Actions.UndoName(), "(" + std::to_string(kept) + " * Mark)");
        for (std::int32_t k = 0; k < kept; ++k) {
            EXPECT_EQ(Actions.At(k).Position, changed[changed.size() - kept + k]);
        }
        // Each percentage once, in order, and nothing else.
        ASSERT_EQ(Host.Progress.size(), 99u);
        EXPECT_EQ(Host.Progress.front(), "1%");
        EXPECT_EQ(Host.Progress.back(), "99%");
        // The cursor stands on the last change the history kept.
        EXPECT_EQ(Geo.CursorByteIndex(), Actions.At(Actions.UndoIndex).Position);
    }
}

// Marks are made only for the parts of the document where bytes differ; every other mark goes
// with the memory it held.
TEST_F(Compare, FewDifferencesMakeMarksOnlyWhereTheyAre) {
    // 256 KiB in 4096-byte spans. Positions 1000 and 1001 lie in span 0 and 200000 in span 48, so
    // only two spans need marks.
    constexpr int n = 256 * 1024;
    const Bytes doc(n, 0x33);
    Bytes file = doc;
    file[1000] = 0;
    file[1001] = 0;
    file[200000] = 0;
    for (const std::uint8_t before : {mcNone, mcGreen}) {
        SCOPED_TRACE(int{before});
        Doc.Clear();
        Doc.SetChunkSize(4096);
        Load(doc, Bytes(n, before));
        ASSERT_LE(Doc.SpanFrom(0).Length, 4096);
        CompareWith(file);
        Bytes expected(n, 0);
        expected[1000] = mcRed;
        expected[1001] = mcRed;
        expected[200000] = mcRed;
        EXPECT_EQ(MarkCodes(), expected);
        EXPECT_GT(Doc.MarkMemory(), 0);
        // Mark memory stays within two spans. When green was there before, the green marks
        // elsewhere are cleared and their memory does not remain.
        EXPECT_LE(Doc.MarkMemory(), 2 * 4096);
    }
}

} // namespace
