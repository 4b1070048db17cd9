// Marks files: the format both ways, the questions and names of Save marks as and Open marks,
// and every kind of bad input.

#include "marks_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>

namespace {

struct MarksFile : ::testing::Test, TMarksFixture {
    std::string Name = Folder / "a.mrk";

    MarksFile() { State.Settings.CreateBackUp = false; }

    std::string Saved(const std::vector<std::uint8_t>& marks) {
        Load(Bytes(marks.size(), 0x11), marks);
        std::filesystem::remove(Name);
        SaveMarks(Name);
        return ReadBytes(Name);
    }
};

struct FormatCase {
    const char* Name;
    Bytes Marks;
    Bytes Runs;
};

Bytes Alternating(int n) {
    Bytes marks(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        marks[i] = i % 2 == 0 ? mcRed : mcGreen;
    }
    return marks;
}

Bytes RedFirst(int marked, int size) {
    Bytes marks(static_cast<std::size_t>(size), 0);
    std::fill(marks.begin(), marks.begin() + marked, mcRed);
    return marks;
}

TEST_F(MarksFile, TheFormatBothWaysByteForByte) {
    Bytes codes7(40, 0);
    codes7[3] = 7; // kept as it is stored
    Bytes longRuns(100, mcBlue);
    longRuns[99] = mcYellow;
    const FormatCase cases[] = {
        {"position 0 red", RedFirst(1, 10), {0x01}},
        {"no marks", Bytes(10, 0), {}},
        {"positions 0 to 32 red", RedFirst(33, 40), {0xF9, 0x01}},
        {"0 and 2 red", {mcRed, 0, mcRed, 0, 0}, {0x01, 0x00, 0x01}},
        {"code 7", codes7, {0x10, 0x07}},
        {"runs of 32 and the last byte", longRuns, {0xFB, 0xFB, 0xFB, 0x13, 0x06}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Saved(c.Marks), File(c.Runs));
        // Read back over other marks, the document's marks are the saved ones again.
        Load(Bytes(c.Marks.size(), 0x11), Bytes(c.Marks.size(), mcCyan));
        OpenMarks(Name);
        EXPECT_EQ(MarkCodes(), c.Marks);
        EXPECT_TRUE(Host.Messages.empty());
    }
    // 256 runs fill a file of exactly 25 + 256 bytes.
    EXPECT_EQ(Saved(Alternating(256)).size(), 25u + 256u);
}

// The runs as the format defines them, one stretch of equal codes after the other.
Bytes PlainRuns(const Bytes& marks) {
    std::size_t n = marks.size();
    while (n > 0 && marks[n - 1] == 0) {
        --n;
    }
    Bytes runs;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && marks[j] == marks[i] && j - i < MaxRunLength) {
            ++j;
        }
        runs.push_back(static_cast<std::uint8_t>((j - i - 1) << 3 | marks[i]));
        i = j;
    }
    return runs;
}

// Where spans end every few positions and most have no marks, the file is the same, with the
// same percentages, and reads back into a document of other spans.
TEST_F(MarksFile, TheFormatAcrossSpansWithAndWithoutMarks) {
    std::mt19937 random(3);
    const int size = 3000;
    for (const int density : {0, 1, 50, 1000}) { // marked stretches per 1000 positions
        Bytes marks(size, 0);
        for (int i = 0; i < size; ++i) {
            if (static_cast<int>(random() % 1000) < density) {
                const int code = static_cast<int>(random() % 8);
                const int end = std::min(size, i + static_cast<int>(random() % 70));
                std::fill(marks.begin() + i, marks.begin() + end, code);
                i = end;
            }
        }
        const std::string expected = File(PlainRuns(marks));
        std::vector<std::string> progress;
        for (const std::int64_t chunk : {TByteDocument::DefaultChunkSize, std::int64_t{5},
                                         std::int64_t{16}, std::int64_t{1000}}) {
            SCOPED_TRACE(testing::Message() << "density " << density << ", chunks of " << chunk);
            Doc.Clear();
            Doc.SetChunkSize(chunk);
            Host.Progress.clear();
            EXPECT_EQ(Saved(marks), expected);
            ASSERT_LE(Doc.SpanFrom(0).Length, chunk);
            if (chunk == TByteDocument::DefaultChunkSize) {
                progress = Host.Progress;
            }
            EXPECT_EQ(Host.Progress, progress);

            Doc.Clear();
            Doc.SetChunkSize(chunk == 5 ? 7 : 5);
            Load(Bytes(size, 0x11), Bytes(size, mcCyan));
            OpenMarks(Name);
            EXPECT_EQ(MarkCodes(), marks);
            EXPECT_TRUE(Host.Messages.empty());
        }
    }
}

// Marks are made only for the parts of the document a marks file marks.
TEST_F(MarksFile, AFileWithFewMarksMakesMarksOnlyWhereItMarks) {
    const int size = 64 * 1024;
    Bytes marks(size, 0);
    marks[5000] = mcRed;
    marks[40000] = mcBlue;
    marks[40001] = mcBlue;
    Load(Bytes(size, 0), marks);
    SaveMarks(Name);
    const std::string none = Folder / "none.mrk";
    WriteBytes(none, File({}));

    Doc.Clear();
    Doc.SetChunkSize(1024);
    Load(Bytes(size, 0));
    ASSERT_LE(Doc.SpanFrom(0).Length, 1024);
    OpenMarks(Name);
    EXPECT_EQ(MarkCodes(), marks);
    EXPECT_GT(Doc.MarkMemory(), 0);
    EXPECT_LE(Doc.MarkMemory(), 2 * 1024);
    // A file without marks over them leaves none.
    OpenMarks(none);
    EXPECT_EQ(MarkCodes(), Bytes(size, 0));
    EXPECT_EQ(Doc.MarkMemory(), 0);
    Actions.Undo();
    EXPECT_EQ(MarkCodes(), marks);
}

TEST_F(MarksFile, ReadingIsOneUndoStepThatChangesOnlyWhatDiffers) {
    Bytes marks(12, mcGreen);
    marks[0] = mcRed;
    WriteBytes(Name, File({0x01, 0x0A})); // red, then green for 2 .. 3 and nothing after
    Load(Bytes(12, 0), marks);
    Geo.SetCursorToByte(6, true, false);
    OpenMarks(Name);
    // Positions 0 .. 2 match already; 3 .. 11 lose their marks.
    Bytes expected(12, 0);
    expected[0] = mcRed;
    expected[1] = mcGreen;
    expected[2] = mcGreen;
    EXPECT_EQ(MarkCodes(), expected);
    EXPECT_EQ(Actions.UndoName(), "(9 * Load mark)");
    EXPECT_EQ(Geo.CursorByteIndex(), 6); // the cursor stays
    State.Language = LangGerman;
    EXPECT_EQ(Actions.UndoName(), "(9 * Markierung laden)");
    Actions.Undo();
    EXPECT_EQ(MarkCodes(), marks);
    // The progress ends with the panel emptied.
    ASSERT_FALSE(Host.Progress.empty());
    EXPECT_EQ(Host.Progress.back(), "");
}

TEST_F(MarksFile, AFileForALongerDocumentMarksOnlyThePositionsThisOneHas) {
    WriteBytes(Name, File({0xF9, 0x01, 0xFA}));
    Load(Bytes(10, 0));
    OpenMarks(Name);
    EXPECT_EQ(MarkCodes(), Bytes(10, mcRed));
    EXPECT_EQ(Actions.UndoName(), "(10 * Load mark)");
    EXPECT_LE(Host.Progress.size(), 3u); // never past 100%
    EXPECT_NE(std::find(Host.Progress.begin(), Host.Progress.end(), "100%"), Host.Progress.end());
}

TEST_F(MarksFile, BadInputIsRefusedWithAMessageInTheCurrentLanguage) {
    const std::string folderName = Folder / "folder.mrk";
    std::filesystem::create_directory(folderName);
    struct Case {
        const char* Name;
        std::string Content; // written to the file unless empty and not wanted
        bool Folder;
        int OpenError;
        std::int64_t ReadFailAfter; // a read error this many bytes into the file; -1: none
        const char* English;
        const char* German;
    };
    // Only a header read whole that differs, or a file that ends before it, is incompatible;
    // one that cannot be read is a read failure.
    const Case cases[] = {
        {"shorter than the header", std::string(MarksFileIdent, 24), false, 0, -1,
         "Not a compatible file!", "Inkompatibles Dateiformat!"},
        {"another header", "Vantrokelmissory Marks V2\x01", false, 0, -1, "Not a compatible file!",
         "Inkompatibles Dateiformat!"},
        {"0 bytes", "", false, 0, -1, "Not a compatible file!", "Inkompatibles Dateiformat!"},
        {"another header, read whole before a read error", "Vantrokelmissory Marks V2\x01", false,
         0, 25, "Not a compatible file!", "Inkompatibles Dateiformat!"},
        {"a folder", "", true, 0, -1, "Reading failed!", "Konnte nicht lesen!"},
        {"unreadable", File({0x01}), false, EACCES, -1, "Reading failed!", "Konnte nicht lesen!"},
        {"a read error in the header", File({0x01}), false, 0, 10, "Reading failed!",
         "Konnte nicht lesen!"},
        {"a read error in a file shorter than the header", std::string(MarksFileIdent, 10), false,
         0, 4, "Reading failed!", "Konnte nicht lesen!"},
        {"a read error at the start of another header", "Vantrokelmissory Marks V2\x01", false, 0,
         0, "Reading failed!", "Konnte nicht lesen!"},
    };
    const Bytes marks = {mcBlue, 0, mcYellow, 0};
    for (const int language : {LangEnglish, LangGerman}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (language == LangGerman ? " (German)" : ""));
            State.Language = language;
            const std::string name = c.Folder ? folderName : Folder / "bad.mrk";
            if (!c.Folder) {
                WriteBytes(name, c.Content);
            }
            MarksFiles.Faults.OpenForRead = [&c](const std::string&) { return c.OpenError; };
            MarksFiles.Faults.ReadFailAfter = c.ReadFailAfter;
            Load(Bytes(4, 0), marks);
            Host.Messages.clear();
            OpenMarks(name);
            ASSERT_EQ(Host.Messages.size(), 1u);
            EXPECT_EQ(Host.Messages[0].Text, language == LangGerman ? c.German : c.English);
            EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
            EXPECT_EQ(MarkCodes(), marks);
            EXPECT_FALSE(Actions.CanUndo());
        }
    }
}

// A marks file is read to its end, not to the size it gave when it was opened (a file that grows
// once opened stands for one of /proc, which says 0).
TEST_F(MarksFile, AMarksFileIsReadToItsEndWhateverSizeItGave) {
    const int size = 70000; // one run byte a position: more than one block of run bytes
    Bytes runs(size);
    Bytes marks(size);
    for (int i = 0; i < size; ++i) {
        runs[i] = static_cast<std::uint8_t>(i % 6 + 1);
        marks[i] = runs[i];
    }
    for (const std::size_t said : {std::size_t{0}, std::size_t{25 + 100}}) {
        SCOPED_TRACE(said);
        const std::string whole = File(runs);
        WriteBytes(Name, whole.substr(0, said));
        MarksFiles.Faults.AfterOpenForRead = [&](const std::string&) { WriteBytes(Name, whole); };
        Load(Bytes(size, 0), Bytes(size, mcMagenta));
        OpenMarks(Name);
        MarksFiles.Faults = {};
        EXPECT_TRUE(Host.Messages.empty());
        EXPECT_EQ(MarkCodes(), marks);
    }
}

TEST_F(MarksFile, AReadErrorKeepsWhatWasReadAsOneStep) {
    // One run byte per position, so the first block of run bytes covers 65536 positions.
    const int size = 70000;
    Bytes runs(size);
    for (int i = 0; i < size; ++i) {
        runs[i] = static_cast<std::uint8_t>(i % 6 + 1);
    }
    WriteBytes(Name, File(runs));
    Load(Bytes(size, 0), Bytes(size, mcMagenta));
    MarksFiles.Faults.ReadFailAfter = 25 + 65536 + 100;
    OpenMarks(Name);
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Reading failed!"});
    // Read positions took the file's codes (those that were magenta already record nothing);
    // the rest was neither read nor cleared.
    EXPECT_EQ(Doc.MarkAt(0), 1);
    EXPECT_EQ(Doc.MarkAt(65535), 65535 % 6 + 1);
    EXPECT_EQ(Doc.MarkAt(65536), mcMagenta);
    EXPECT_EQ(Doc.MarkAt(size - 1), mcMagenta);
    // One step, of which the history keeps the newest actions.
    EXPECT_EQ(Actions.UndoName(), "(" + std::to_string(Actions.Count()) + " * Load mark)");
    Actions.Undo();
    EXPECT_EQ(Doc.MarkAt(65535), mcMagenta);
    EXPECT_FALSE(Actions.CanUndo());
    // A failed read offers the name of the last good one next time.
    EXPECT_EQ(MarksFiles.OpenDialogFileName, "");
}

TEST_F(MarksFile, OverwritingIsAlwaysAskedWithNoAsTheDefault) {
    State.Settings.OverwriteWarning = false;
    WriteBytes(Name, "old");
    const std::string other = Folder / "b.mrk";
    Load(Bytes(4, 0), {mcRed, 0, 0, 0});

    // No: another name is asked for, and written without a question when it is new.
    Host.Answers = {mrNo};
    Host.SaveAnswers = {Name, other};
    MarksFiles.MarkSaveAsMainMenuItemClick();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "File " + Name + " already exists. Overwrite existing file?");
    EXPECT_EQ(Host.Messages[0].DefaultButton, mbNo);
    EXPECT_EQ(Host.Messages[0].Buttons, mbYesNoCancel);
    EXPECT_EQ(ReadBytes(Name), "old");
    EXPECT_EQ(ReadBytes(other), File({0x01}));
    EXPECT_EQ(MarksFiles.OpenDialogFileName, other);

    // Cancel writes nothing and leaves the names as they were.
    Host.Messages.clear();
    Host.Answers = {mrCancel};
    Host.SaveAnswers = {Name};
    MarksFiles.MarkSaveAsMainMenuItemClick();
    EXPECT_EQ(ReadBytes(Name), "old");
    EXPECT_EQ(MarksFiles.SaveDialogFileName, other);

    // No, then the dialog cancelled: nothing either.
    Host.Answers = {mrNo};
    Host.SaveAnswers = {Name, std::nullopt};
    MarksFiles.MarkSaveAsMainMenuItemClick();
    EXPECT_EQ(ReadBytes(Name), "old");

    // Yes, in German.
    Host.Messages.clear();
    State.Language = LangGerman;
    Host.Answers = {mrYes};
    Host.SaveAnswers = {Name};
    MarksFiles.MarkSaveAsMainMenuItemClick();
    EXPECT_EQ(Host.Messages[0].Text,
              "Die Datei " + Name + " existiert bereits. Bestehende Datei überschreiben?");
    EXPECT_EQ(ReadBytes(Name), File({0x01}));
}

TEST_F(MarksFile, TheOldFileBecomesTheBackupWhenBackupsAreOn) {
    State.Settings.CreateBackUp = true;
    WriteBytes(Name, "old");
    Load(Bytes(4, 0), {0, mcRed, 0, 0});
    Host.Answers = {mrYes};
    SaveMarks(Name);
    EXPECT_EQ(ReadBytes(Folder / "a.~mr"), "old");
    EXPECT_EQ(ReadBytes(Name), File({0x00, 0x01}));
}

TEST_F(MarksFile, AFailedWriteLeavesTheOldFileWhole) {
    WriteBytes(Name, File({0x07}));
    Load(Bytes(4, 0), Bytes(4, mcGreen));
    MarksFiles.Faults.WriteFailAfter = 3;
    Host.Answers = {mrYes};
    SaveMarks(Name);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "File " + Name + " already exists. Overwrite existing file?",
                                  "Writing failed!"}));
    EXPECT_EQ(ReadBytes(Name), File({0x07}));
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"a.mrk"});
    EXPECT_EQ(MarksFiles.SaveDialogFileName, ""); // the previous name comes back
}

TEST_F(MarksFile, DialogsOfferTheLastFileAndTheFolderIsRememberedOnlyWhenChosen) {
    State.Settings.MarksInitialDir = "/kept";
    TMarksFileCommands commands(State);
    Load(Bytes(4, 0), {mcRed});

    // The first dialog of a run cancelled: the folder stays as it was stored.
    commands.MarkOpenMainMenuItemClick();
    commands.MarkSaveAsMainMenuItemClick();
    EXPECT_EQ(State.Settings.MarksInitialDir, "/kept");
    ASSERT_EQ(Host.OpenRequests.size(), 1u);
    const TFileDialogRequest& open = Host.OpenRequests[0];
    EXPECT_EQ(open.Title, "Open marks");
    EXPECT_EQ(open.InitialDir, "/kept");
    EXPECT_EQ(open.NameFilters, std::vector<std::string>{"*.mrk (*.mrk)"});
    EXPECT_EQ(open.DefaultSuffix, "mrk");
    EXPECT_TRUE(open.MustExist);
    EXPECT_EQ(Host.SaveRequests.at(0).Title, "Save marks as");

    Host.SaveAnswers = {Name};
    commands.MarkSaveAsMainMenuItemClick();
    EXPECT_EQ(State.Settings.MarksInitialDir, Folder.Path.string());
    State.Language = LangGerman;
    commands.MarkOpenMainMenuItemClick(); // cancelled
    EXPECT_EQ(Host.OpenRequests.back().FileName, Name);
    EXPECT_EQ(Host.OpenRequests.back().Title, "Markierungen öffnen");
    EXPECT_EQ(commands.OpenDialogFileName, Name);
}

TEST_F(MarksFile, OpenMarksNeedsADocument) {
    Load({});
    WriteBytes(Name, File({0x01}));
    OpenMarks(Name);
    EXPECT_TRUE(Host.OpenRequests.empty());
    EXPECT_FALSE(Actions.CanUndo());
}

} // namespace
