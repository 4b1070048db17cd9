/*
 * Drives the file commands (load, save, save as, close query, new, open, recent files, option
 * toggles, command-line and dropped names) against a recording host, each test in a fresh
 * temporary folder. The host's Answers, SaveAnswers and OpenAnswers queues script the replies to
 * questions and dialogs. Its Messages, SaveRequests and OpenRequests record what was shown. Faults
 * on the commands inject open, read, write and sync failures, or grow a file just after it is
 * opened. The document's AllocationHook refuses memory, and MaxLoadSize and SetChunkSize shrink
 * limits so that edge cases stay small.
 */
#include "core/action.h"
#include "files/file_commands.h"
#include "support/recording_host.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies each character of the string into one byte, in order.
Bytes B(const std::string& s) {
    return {s.begin(), s.end()};
}

// Bases are built before members, so State from the editor fixture already exists when Cmd is
// built on it.
struct FileCommands : ::testing::Test, TEditorFixture {
    TTempFolder Dir;
    TFileCommands Cmd{State};

    // A loaded, named document with (unless empty) one undoable action, and a scrolled view.
    void Current(const std::string& bytes, const std::string& name) {
        Load(B(bytes));
        Cmd.SetDocumentName(name);
        if (!bytes.empty()) {
            // Rewrites the first byte with its own value: history without a visible change.
            Actions.AddAction(std::make_unique<TEditAction>(akChangeValue, State.NextGroup(), 0,
                                                            false,
                                                            static_cast<std::uint8_t>(bytes[0])),
                              false);
        }
        // The change count is set to zero after the action is added, so the document has undo
        // history yet counts as unmodified. Scroll position 3 lets a test tell whether a command
        // reset the view: it stays 3 after a failed open and becomes 0 after a load. Clearing
        // Messages leaves only what the command under test shows.
        SetChanges(0);
        Host.SetScrollPosition(3);
        Host.Messages.clear();
    }
    std::string DocText() const {
        const Bytes bytes = DataBytes();
        return {bytes.begin(), bytes.end()};
    }
    // The count is reset first, so it ends at exactly n. A negative n stands for undoing past the
    // last save.
    void SetChanges(std::int32_t n) {
        Doc.ResetChangeCount();
        Doc.CountChanges(n);
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : Host.Messages) {
            t.push_back(m.Text);
        }
        return t;
    }
    static std::string Overwrite(const std::string& name) {
        return "File " + name + " already exists. Overwrite existing file?";
    }
    // rfind(..., 0) == 0 is a prefix test, so text after the question is allowed. An index past
    // the recorded messages gives false instead of reading out of range.
    bool AskedToOverwrite(std::size_t i, const std::string& name) const {
        if (i >= Host.Messages.size()) {
            return false;
        }
        const auto& m = Host.Messages[i];
        return m.Text.rfind(Overwrite(name), 0) == 0 && m.Kind == TMsgDlgType::Confirmation &&
               m.Buttons == mbYesNoCancel && m.DefaultButton == mbNo;
    }
};

// A successful load resets the cursor, scroll, change count, marks and undo list. It relayouts and
// refreshes, puts the name in the title in brackets and in both dialogs, sets the initial folder
// to the file's folder, and puts the name at the head of the recent list.
TEST_F(FileCommands, LoadReplacesTheWholeDocument) {
    Current("old bytes", Dir / "old.bin");
    Geo.PlaceCursor(5, 0, false);
    const std::string name = Dir / "new.bin";
    WriteBytes(name, std::string(40, 'n'));
    const int relayouts = Host.Relayouts;
    const int refreshes = Host.Refreshes;

    Cmd.LoadDocument(name);

    EXPECT_EQ(DocText(), std::string(40, 'n'));
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_EQ(Doc.MarkMemory(), 0) << "no marks are made for a file loaded unmarked";
    EXPECT_EQ(Actions.Count(), 0);
    EXPECT_EQ(Geo.CursorColumn, 0);
    EXPECT_EQ(Geo.TopLine, 0);
    EXPECT_GT(Host.Relayouts, relayouts);
    EXPECT_GT(Host.Refreshes, refreshes);
    EXPECT_EQ(Host.Title, "Vantrokelmissory [" + name + "]");
    EXPECT_EQ(Cmd.OpenDialogFileName, name);
    EXPECT_EQ(Cmd.SaveDialogFileName, name);
    EXPECT_EQ(State.Settings.InitialDir, Dir.Path.string());
    EXPECT_EQ(State.Settings.File[0], name);
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(FileCommands, LoadThatCannotOpenChangesNothing) {
    fs::create_directory(Dir / "folder");
    WriteBytes(Dir / "locked.bin", "secret");
    { std::ofstream big(Dir / "big.bin"); }
    // A sparse file one byte over the largest document size takes no disk space but is too large
    // to open.
    fs::resize_file(Dir / "big.bin", std::uintmax_t{TByteDocument::MaxSize} + 1); // sparse
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
    // The hook returns an errno for a name, and 0 lets the open go ahead, so only locked.bin is
    // refused.
    Cmd.Faults.OpenForRead = [this](const std::string& n) {
        return n == Dir / "locked.bin" ? EACCES : 0;
    };
    // Pipes and devices neither end nor say how much they hold.
    for (const std::string& file : {Dir / "missing.bin", Dir / "folder", Dir / "locked.bin",
                                    Dir / "big.bin", Dir / "pipe", std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        // The document is set up again in each pass, so every file is tried against the same
        // unchanged state.
        Current("keep me", Dir / "current.bin");
        SetChanges(2);
        Host.Answers = {mrNo}; // discard the changes
        Cmd.LoadDocument(file);
        // Message 0 is the question about saving the changes, answered No. Message 1 is the error,
        // so the question comes before the file is tried.
        ASSERT_EQ(Host.Messages.size(), 2u);
        EXPECT_EQ(Host.Messages[1].Text, "Reading failed!");
        EXPECT_EQ(Host.Messages[1].Kind, TMsgDlgType::Error);
        EXPECT_EQ(Host.Messages[1].Buttons, mbOKOnly);
        EXPECT_EQ(DocText(), "keep me");
        EXPECT_EQ(Doc.ChangeCount(), 2);
        EXPECT_EQ(Actions.Count(), 1);
        EXPECT_EQ(Geo.TopLine, 3);
        EXPECT_EQ(Cmd.DocumentName(), Dir / "current.bin");
        EXPECT_EQ(Host.Title, "Vantrokelmissory [" + (Dir / "current.bin") + "]");
    }
    // A missing recent file stays in the list.
    EXPECT_EQ(State.Settings.File[0], Dir / "current.bin");
}

// Unlike a failed open, a failure after 4 bytes have been read cannot keep the old document. The
// document ends empty and unnamed, with counts, marks, undo list, scroll and initial folder reset,
// and the message follows State.Language.
TEST_F(FileCommands, ReadFailureAfterOpeningEmptiesTheDocument) {
    State.Language = LangGerman;
    Current("old", Dir / "old.bin");
    WriteBytes(Dir / "bad.bin", "0123456789");
    Cmd.Faults.ReadFailAfter = 4;
    Cmd.LoadDocument(Dir / "bad.bin");
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    EXPECT_EQ(Doc.MarkMemory(), 0);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_EQ(Cmd.DocumentName(), "");
    EXPECT_EQ(Host.Title, "Vantrokelmissory");
    EXPECT_EQ(State.Settings.InitialDir, "");
    EXPECT_EQ(Actions.Count(), 0);
    EXPECT_EQ(Geo.TopLine, 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Konnte nicht lesen!"});
}

// An empty file is a success: the document is empty but keeps its name and no message is shown,
// unlike a read failure, which leaves it unnamed.
TEST_F(FileCommands, EmptyFileGivesAnEmptyNamedDocument) {
    Current("old", Dir / "old.bin");
    WriteBytes(Dir / "empty.bin", "");
    Cmd.LoadDocument(Dir / "empty.bin");
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    EXPECT_EQ(Doc.MarkMemory(), 0);
    EXPECT_EQ(Cmd.DocumentName(), Dir / "empty.bin");
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(FileCommands, MarksOnLoad) {
    struct Case {
        const char* name;
        bool keep;
        std::string file;
        Bytes marks;
    };
    // With keeping off, every mark is cleared. With keeping on, the codes below both sizes stay,
    // new positions get 0, and codes past a shorter file are dropped.
    const Case cases[] = {
        {"cleared", false, "wxyz", {0, 0, 0, 0}},
        {"kept, same length", true, "wxyz", {1, 2, 3, 4}},
        {"kept, longer file", true, "uvwxyz", {1, 2, 3, 4, 0, 0}},
        {"kept, shorter file", true, "yz", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(B("abcd"), {1, 2, 3, 4});
        State.Settings.KeepMarksOnLoad = c.keep;
        WriteBytes(Dir / "next.bin", c.file);
        Cmd.LoadDocument(Dir / "next.bin");
        EXPECT_EQ(DocText(), c.file);
        EXPECT_EQ(MarkCodes(), c.marks);
    }
}

// Large documents, across capacity steps and in both directions: every mark below both sizes
// survives when kept, and every other code is 0.
TEST_F(FileCommands, MarksOnLoadAcrossCapacities) {
    struct Case {
        std::int32_t from, to;
    };
    // The pairs grow and shrink across 65536, and two of them add a single byte (300000 to 300001,
    // and 65536 to 65537).
    const Case cases[] = {{70000, 300000}, {300000, 70000}, {300000, 300001}, {65536, 65537}};
    for (const bool keep : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) +
                         (keep ? ", kept" : ", cleared"));
            Bytes marks(static_cast<std::size_t>(c.from));
            for (std::size_t i = 0; i < marks.size(); ++i) {
                // The codes run 1 to 6 by position and are never 0, so a kept code can be told
                // from a cleared one and a shifted code shows.
                marks[i] = static_cast<std::uint8_t>(1 + i % 6);
            }
            Load(Bytes(static_cast<std::size_t>(c.from), 0xEE), marks);
            std::string file(static_cast<std::size_t>(c.to), 'q');
            // The first and last bytes differ from the 'q' fill, so a missing end or a shifted
            // start shows.
            file[0] = 'a';
            file.back() = 'z';
            WriteBytes(Dir / "next.bin", file);
            State.Settings.KeepMarksOnLoad = keep;
            Cmd.LoadDocument(Dir / "next.bin");
            ASSERT_EQ(DocText(), file);
            // Marks are held only about where kept codes are.
            EXPECT_LE(Doc.MarkMemory(),
                      keep ? std::min(c.from, c.to) + 2 * TByteDocument::DefaultChunkSize : 0);
            // The expected marks are the old codes cut to the kept length (none when cleared) and
            // padded with 0 to the new size. For example, 70000 to 300000 kept gives 70000 old
            // codes and 230000 zeros, and 300000 to 70000 kept gives the first 70000 codes.
            marks.resize(keep ? std::min(c.from, c.to) : 0);
            marks.resize(static_cast<std::size_t>(c.to), 0);
            EXPECT_EQ(MarkCodes(), marks);
        }
    }
}

// Memory that cannot be had for the new document is a read failure, as any other: the document
// becomes empty and unnamed, and nothing of it is left half replaced. A file that fits in the old
// document's place needs no new memory and still opens.
TEST_F(FileCommands, LoadWithoutMemoryEmptiesTheDocumentAndSaysSo) {
    struct Case {
        const char* Name;
        bool Keep;
        int Refused; // the first ask of the allocation hook that fails
    };
    // The new bytes are asked for first, then, where kept, the marks they take over.
    const Case cases[] = {
        {"no memory for the bytes", false, 1},
        {"no memory for the bytes, marks kept", true, 1},
        {"no memory for the kept marks", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file of 300000 bytes is larger than the 100000-byte document, so loading it needs
        // new memory.
        Load(B(std::string(100000, 'o')), Bytes(100000, mcGreen));
        Cmd.SetDocumentName(Dir / "old.bin");
        Host.Messages.clear();
        State.Settings.KeepMarksOnLoad = c.Keep;
        WriteBytes(Dir / "big.bin", std::string(300000, 'b'));
        int asked = 0;
        // ++asked < Refused lets the first Refused - 1 requests through. With 1 the very first
        // request fails; with 2 the bytes get memory and the kept marks do not.
        Doc.AllocationHook = [&](std::size_t) { return ++asked < c.Refused; };
        Cmd.LoadDocument(Dir / "big.bin");
        Doc.AllocationHook = nullptr;
        // The request that was meant to fail was actually made.
        EXPECT_GE(asked, c.Refused);
        EXPECT_EQ(Doc.Size(), 0);
        EXPECT_FALSE(Doc.HasData());
        EXPECT_EQ(Doc.MarkMemory(), 0);
        EXPECT_EQ(Cmd.DocumentName(), "");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading failed!"});
    }
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "a smaller file, kept" : "a smaller file, cleared");
        State.Settings.KeepMarksOnLoad = keep;
        Load(B(std::string(100000, 'o')), Bytes(100000, mcGreen));
        Host.Messages.clear();
        WriteBytes(Dir / "small.bin", "smaller");
        // Every request is refused, yet 7 bytes fit in the old document's memory, so the load
        // succeeds. With keeping on, the first 7 green codes stay.
        Doc.AllocationHook = [](std::size_t) { return false; };
        Cmd.LoadDocument(Dir / "small.bin");
        Doc.AllocationHook = nullptr;
        EXPECT_EQ(DocText(), "smaller");
        EXPECT_EQ(MarkCodes(), keep ? Bytes(7, mcGreen) : Bytes(7, mcNone));
        EXPECT_EQ(Cmd.DocumentName(), Dir / "small.bin");
        EXPECT_TRUE(Host.Messages.empty());
    }
    // A file that fits when it is opened and then grows is read over the old document as far as
    // that one's memory reaches; well beyond it, it needs memory after all.
    for (const std::size_t grown : {5000, 200000}) {
        SCOPED_TRACE(grown);
        Load(B(std::string(100000, 'o')));
        Host.Messages.clear();
        const std::string name = Dir / "growing.bin";
        WriteBytes(name, "0123456789");
        // The file is 10 bytes when opened and is rewritten to grown bytes before it is read. 5000
        // still fits in the old 100000 bytes, while 200000 does not.
        Cmd.Faults.AfterOpenForRead = [&](const std::string&) {
            WriteBytes(name, std::string(grown, 'g'));
        };
        Doc.AllocationHook = [](std::size_t) { return false; };
        Cmd.LoadDocument(name);
        Doc.AllocationHook = nullptr;
        // The hook holds references to name and to the loop's grown, so it is cleared before the
        // next pass.
        Cmd.Faults = {};
        if (grown <= 100000) {
            EXPECT_TRUE(DocText() == std::string(grown, 'g'));
            EXPECT_TRUE(Host.Messages.empty());
        } else {
            EXPECT_FALSE(Doc.HasData());
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading failed!"});
        }
    }
}

// Some files hold more than the size they give when they are opened: those of /proc say 0, and
// a file may grow while it is read. Loading reads each to its end.
TEST_F(FileCommands, AFileIsReadToItsEndWhateverSizeItGave) {
    const std::string version = ReadBytes("/proc/version");
    ASSERT_FALSE(version.empty());
    // Both preconditions are asserted so the test stops plainly where /proc/version is empty or
    // gives a size other than 0.
    ASSERT_EQ(fs::file_size("/proc/version"), 0u);
    Current("old", Dir / "old.bin");
    Cmd.LoadDocument("/proc/version");
    EXPECT_EQ(DocText(), version);
    EXPECT_EQ(Doc.MarkMemory(), 0);
    EXPECT_EQ(Cmd.DocumentName(), "/proc/version");
    EXPECT_EQ(Host.Title, "Vantrokelmissory [/proc/version]");
    EXPECT_TRUE(Host.Messages.empty());
}

// Byte i is the low 8 bits of i * 7 + i / 251. Pattern(3) is {0, 7, 14}, and byte 251 is (1757 +
// 1) mod 256 = 222. The i / 251 term shifts the 256-byte cycle of i * 7, so a block read to the
// wrong place does not match by chance.
std::string Pattern(std::size_t n) {
    std::string bytes(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

// A file that grows once it was opened, across capacity steps and from a full block, with the
// previous document's marks cleared or kept.
TEST_F(FileCommands, AFileThatGrowsWhileItIsReadIsReadWhole) {
    struct Case {
        const char* Name;
        std::size_t Said;  // the size when it is opened
        std::size_t Whole; // and once it has grown
        std::size_t Old;   // the previous document's size
    };
    // The cases grow from 0 over several steps, end one byte past a full 65536-byte block (over a
    // small or a larger old document), grow within a block, and start from 100 bytes over an old
    // document of 150000.
    const Case cases[] = {
        {"from nothing, over several steps", 0, 200000, 70000},
        {"a full block and one byte more", 65536, 65537, 100},
        {"a full block and one byte more, into the old marks", 65536, 65537, 70000},
        {"within its block", 10, 3000, 20},
        {"over a shorter old document", 100, 140000, 150000},
    };
    for (const bool keep : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (keep ? ", marks kept" : ", marks cleared"));
            Bytes marks(c.Old);
            for (std::size_t i = 0; i < marks.size(); ++i) {
                marks[i] = static_cast<std::uint8_t>(1 + i % 6);
            }
            Load(Bytes(c.Old, 0xEE), marks);
            State.Settings.KeepMarksOnLoad = keep;
            const std::string whole = Pattern(c.Whole);
            const std::string name = Dir / "growing.bin";
            WriteBytes(name, whole.substr(0, c.Said));
            // The hook rewrites the file whole after it is opened, so the open reports Said bytes
            // while the read finds Whole.
            Cmd.Faults.AfterOpenForRead = [&](const std::string&) { WriteBytes(name, whole); };
            Cmd.LoadDocument(name);
            Cmd.Faults = {};
            ASSERT_EQ(DocText(), whole);
            // Marks are held only about where kept codes are.
            EXPECT_LE(Doc.MarkMemory(), keep ? static_cast<std::int64_t>(std::min(c.Old, c.Whole)) +
                                                   2 * TByteDocument::DefaultChunkSize
                                             : 0);
            // Kept codes cover min(Old, Whole) positions and the rest are 0. For example, Old
            // 70000 and Whole 65537 keep all 65537 codes, and Old 100 keeps 100 codes and 65437
            // zeros.
            marks.resize(keep ? std::min(c.Old, c.Whole) : 0);
            marks.resize(c.Whole, 0);
            EXPECT_EQ(MarkCodes(), marks);
            EXPECT_EQ(Cmd.DocumentName(), name);
            EXPECT_TRUE(Host.Messages.empty());
        }
    }
}

// What turns out wrong only once the file is read beyond the size it gave is a read failure
// after opening: too large for a document (the limit lowered for the test), a read error, no
// memory for the growing blocks. The document becomes empty and unnamed. Up to the limit
// exactly, it opens.
TEST_F(FileCommands, AFileThatTurnsOutTooLargeOrUnreadableEmptiesTheDocument) {
    const std::string name = Dir / "growing.bin";
    struct Case {
        const char* Name;
        std::string File;           // "": /proc/version
        std::size_t Grows;          // bytes added once it is opened
        std::int64_t Max;           // the largest document
        std::int64_t ReadFailAfter; // -1: none
        std::size_t Refused;        // allocations above this fail; 0: none
        bool Opens;
    };
    // "0123456789" is 10 bytes. Adding 65526 gives 65536, equal to the limit, so it opens; adding
    // 65527 gives 65537 and fails. With a limit of 64, 10 + 90 = 100 goes past it inside the first
    // block. The /proc file reports 0 bytes and is read past the limit of 16.
    const Case cases[] = {
        {"a /proc file beyond the largest size", "", 0, 16, -1, 0, false},
        {"growing to the largest size", "0123456789", 65526, 65536, -1, 0, true},
        {"growing a byte beyond it", "0123456789", 65527, 65536, -1, 0, false},
        {"growing beyond it within a block", "0123456789", 90, 64, -1, 0, false},
        {"a read error beyond the size it gave", "0123456789", 200000, TByteDocument::MaxSize,
         100000, 0, false},
        {"no memory to grow", "0123456789", 200000, TByteDocument::MaxSize, -1, 65536, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Current("old bytes", Dir / "old.bin");
        const std::string file = c.File.empty() ? std::string("/proc/version") : name;
        if (!c.File.empty()) {
            WriteBytes(name, c.File);
            Cmd.Faults.AfterOpenForRead = [&](const std::string&) {
                std::ofstream(name, std::ios::binary | std::ios::app) << Pattern(c.Grows);
            };
        }
        Cmd.Faults.ReadFailAfter = c.ReadFailAfter;
        Cmd.MaxLoadSize = c.Max;
        if (c.Refused > 0) {
            // Any request above c.Refused bytes is refused, so growing to 200010 bytes fails once
            // it needs a larger request.
            Doc.AllocationHook = [&](std::size_t n) { return n <= c.Refused; };
        }
        Cmd.LoadDocument(file);
        Cmd.Faults = {};
        // The limit and hooks are restored before the checks, since the hooks capture c and name
        // by reference and must not reach the next pass.
        Cmd.MaxLoadSize = TByteDocument::MaxSize;
        Doc.AllocationHook = nullptr;
        if (c.Opens) {
            // The bytes in the document are the 10 original bytes followed by exactly the appended
            // pattern.
            EXPECT_EQ(DocText(), c.File + Pattern(c.Grows));
            EXPECT_TRUE(Host.Messages.empty());
            continue;
        }
        EXPECT_EQ(Doc.Size(), 0);
        EXPECT_FALSE(Doc.HasData());
        EXPECT_EQ(Doc.MarkMemory(), 0);
        EXPECT_EQ(Doc.ChangeCount(), 0);
        EXPECT_EQ(Cmd.DocumentName(), "");
        EXPECT_EQ(Host.Title, "Vantrokelmissory");
        EXPECT_EQ(Actions.Count(), 0);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading failed!"});
    }
}

// The store takes a load in chunks and hands a save its bytes in spans. With tiny chunks a file
// is read into thousands of rooms (more than one system call takes) and a document of thousands
// of uneven spans is written, both byte for byte; a fault inside a chunk fails as anywhere else.
TEST_F(FileCommands, LoadsAndSavesAcrossManyChunks) {
    // With 16-byte chunks, the 50000-byte file spans 3125 chunks.
    Doc.SetChunkSize(16);
    // The warning is off so that DoSave writes without asking; no answers are scripted.
    State.Settings.OverwriteWarning = false;
    const std::string name = Dir / "many.bin";
    const std::string file = Pattern(50000);
    WriteBytes(name, file);
    Cmd.LoadDocument(name);
    ASSERT_TRUE(DocText() == file);

    // Pieces put in and taken out all over leave spans of every length.
    std::string expected = file;
    // Each step inserts 1 to 29 bytes (at % 29 + 1) at `at`, then removes 7 bytes starting 40
    // before it. The first step inserts 10 bytes at 40000 (40000 % 29 = 9) and removes 39960 to
    // 39966. Working downward in steps of 997 keeps every earlier edit above the next one, so the
    // same offsets apply to `expected`.
    for (std::int64_t at = 40000; at > 100; at -= 997) {
        const std::string piece = Pattern(static_cast<std::size_t>(at % 29 + 1));
        Doc.Insert(at, reinterpret_cast<const std::uint8_t*>(piece.data()), nullptr,
                   static_cast<std::int64_t>(piece.size()));
        expected.insert(static_cast<std::size_t>(at), piece);
        Doc.Remove(at - 40, 7);
        expected.erase(static_cast<std::size_t>(at - 40), 7);
    }
    SetChanges(1);
    Cmd.DoSave();
    EXPECT_TRUE(ReadBytes(name) == expected);
    // The backup takes the previous file's bytes, and its extension is "~" plus the first two
    // characters of the old one (".bin" becomes ".~bi").
    EXPECT_TRUE(ReadBytes(Dir / "many.~bi") == file);
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_TRUE(Host.Messages.empty());

    // Read on past the size it gave, with kept marks over the new chunks.
    const std::string grown = Pattern(70000);
    // The file gives 30001 bytes when opened, and the hook makes it 70000.
    WriteBytes(name, grown.substr(0, 30001));
    Cmd.Faults.AfterOpenForRead = [&](const std::string&) { WriteBytes(name, grown); };
    // The blue codes at 29990 to 30009 straddle byte 30001, so keeping them depends on marks
    // reaching the chunks read past the given size.
    Doc.FillMarks(29990, 20, mcBlue);
    State.Settings.KeepMarksOnLoad = true;
    Cmd.LoadDocument(name);
    Cmd.Faults = {};
    State.Settings.KeepMarksOnLoad = false;
    EXPECT_TRUE(DocText() == grown);
    Bytes marks(grown.size(), mcNone);
    std::fill_n(marks.begin() + 29990, 20, mcBlue);
    EXPECT_TRUE(MarkCodes() == marks);

    // A full disk in the middle of a span keeps the file whole.
    Doc.SetByte(5, 'X');
    SetChanges(1);
    // 1607 bytes is 100 chunks of 16 plus 7, so the write fails inside a span. The file keeps its
    // previous bytes, and the change count stays 1.
    Cmd.Faults.WriteFailAfter = 16 * 100 + 7;
    Cmd.DoSave();
    Cmd.Faults = {};
    EXPECT_TRUE(ReadBytes(name) == grown);
    EXPECT_EQ(Doc.ChangeCount(), 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Writing failed!"});
    // A zero count keeps the following loads from asking whether to save, since no answers are
    // queued.
    SetChanges(0);

    // A read error inside a chunk, within the size given and beyond it, empties the document.
    WriteBytes(name, file);
    // 1607 falls inside the 50000 bytes given at open. 50000 + 48 + 5 = 50053 lies past them,
    // which is why that case needs the hook to grow the file.
    for (const std::int64_t failAt : {16 * 100 + 7, 50000 + 16 * 3 + 5}) {
        SCOPED_TRACE(failAt);
        Host.Messages.clear();
        // A clean load first makes each pass start from a full document, so emptying it is shown
        // to come from the fault.
        Cmd.LoadDocument(name);
        ASSERT_TRUE(DocText() == file);
        Cmd.Faults.ReadFailAfter = failAt;
        if (failAt > 50000) {
            Cmd.Faults.AfterOpenForRead = [&](const std::string&) { WriteBytes(name, grown); };
        }
        Cmd.LoadDocument(name);
        Cmd.Faults = {};
        // The file is restored because the hook replaced it with the 70000-byte version.
        WriteBytes(name, file);
        EXPECT_FALSE(Doc.HasData());
        EXPECT_EQ(Cmd.DocumentName(), "");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading failed!"});
    }
}

TEST_F(FileCommands, RecentFilesKeepTheirOrderAndLetterCase) {
    const auto open = [this](const std::string& n) {
        WriteBytes(Dir / n, n);
        Cmd.LoadDocument(Dir / n);
    };
    // Builds the five recent entries in order; unused slots stay "".
    const auto recent = [this](std::vector<std::string> names) {
        std::array<std::string, 5> r;
        for (std::size_t i = 0; i < names.size(); ++i) {
            r[i] = names[i].empty() ? "" : Dir / names[i];
        }
        return r;
    };
    open("a");
    open("b");
    open("c");
    EXPECT_EQ(State.Settings.File, recent({"c", "b", "a"}));
    // A name already in the list loads but keeps its place, and the list keeps five entries. "A"
    // counts as a different name from "a" because case is kept. After "d" and "e", the oldest
    // entry "a" drops off.
    open("a"); // known: not moved to the front
    EXPECT_EQ(State.Settings.File, recent({"c", "b", "a"}));
    EXPECT_EQ(Host.Title, "Vantrokelmissory [" + (Dir / "a") + "]");
    open("A"); // another name
    open("d");
    open("e");
    EXPECT_EQ(State.Settings.File, recent({"e", "d", "A", "c", "b"}));

    // Index 3 counts from 0 over e, d, A, c, so it opens "c", and the list is still not reordered.
    Cmd.FileMenuItemClick(3);
    EXPECT_EQ(Cmd.DocumentName(), Dir / "c");
    EXPECT_EQ(DocText(), "c");
    EXPECT_EQ(State.Settings.File, recent({"e", "d", "A", "c", "b"}));
}

TEST_F(FileCommands, CloseQuery) {
    struct Case {
        const char* name;
        bool named;
        std::deque<int> answers;
        std::deque<std::optional<std::string>> dialog;
        bool result;
        const char* writtenTo; // nullptr: nothing written
    };
    // A closed box is scripted as mrCancel, like Cancel. For a named file that exists, Yes leads
    // to the overwrite question, and No there opens the save dialog, where nullopt means
    // cancelled. Without a name, Yes goes straight to the dialog; picked.bin does not exist yet,
    // so no overwrite question follows.
    const Case cases[] = {
        {"No discards", true, {mrNo}, {}, true, nullptr},
        {"Cancel stays", true, {mrCancel}, {}, false, nullptr},
        {"closed box stays", true, {mrCancel}, {}, false, nullptr},
        {"Yes saves under the name, asking to overwrite",
         true,
         {mrYes, mrYes},
         {},
         true,
         "doc.bin"},
        {"Yes, then No to overwriting and Cancel",
         true,
         {mrYes, mrNo},
         {std::nullopt},
         false,
         nullptr},
        {"Yes without a name picks one", false, {mrYes}, {"picked.bin"}, true, "picked.bin"},
        {"Yes without a name, dialog cancelled", false, {mrYes}, {std::nullopt}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder dir;
        // An unnamed document is called "Data" in the question.
        const std::string name = c.named ? dir / "doc.bin" : "";
        WriteBytes(dir / "doc.bin", "on disk");
        Current("edited", name);
        SetChanges(1);
        Host.Answers = c.answers;
        Host.SaveAnswers.clear();
        for (const auto& d : c.dialog) {
            Host.SaveAnswers.push_back(d ? std::optional(dir / *d) : std::nullopt);
        }
        EXPECT_EQ(Cmd.FormCloseQuery(), c.result);
        ASSERT_FALSE(Host.Messages.empty());
        EXPECT_EQ(Host.Messages[0].Text,
                  (c.named ? name : std::string("Data")) + " has been changed. Save changes?");
        EXPECT_EQ(Host.Messages[0].Buttons, mbYesNoCancel);
        // The save-changes question has no default button, unlike the overwrite question, which
        // defaults to No.
        EXPECT_FALSE(Host.Messages[0].DefaultButton.has_value());
        // Both queues must be empty at the end, so exactly the scripted number of questions and
        // dialogs were shown.
        EXPECT_TRUE(Host.Answers.empty());
        EXPECT_TRUE(Host.SaveAnswers.empty());
        if (c.writtenTo != nullptr) {
            EXPECT_EQ(ReadBytes(dir / c.writtenTo), "edited");
            EXPECT_EQ(Doc.ChangeCount(), 0);
            EXPECT_EQ(Cmd.DocumentName(), dir / c.writtenTo);
        } else {
            EXPECT_EQ(ReadBytes(dir / "doc.bin"), "on disk");
            EXPECT_EQ(Doc.ChangeCount(), 1);
            EXPECT_EQ(Cmd.DocumentName(), name);
            // When nothing is written, the save dialog still offers the document's own name.
            EXPECT_EQ(Cmd.SaveDialogFileName, name);
        }
    }
}

TEST_F(FileCommands, CloseQueryWithoutChangesAsksNothing) {
    Current("x", Dir / "x.bin");
    SetChanges(0);
    // With no changes, no question is asked and the close is allowed. Setting a mark does not
    // change that.
    EXPECT_TRUE(Cmd.FormCloseQuery());
    // Mark changes alone do not count.
    Doc.SetMark(0, mcRed);
    EXPECT_TRUE(Cmd.FormCloseQuery());
    EXPECT_TRUE(Host.Messages.empty());
    // An undo past the save counts as a change.
    SetChanges(-1);
    Host.Answers = {mrCancel};
    // A count of -1 is not zero, so the question is asked, and Cancel refuses the close.
    EXPECT_FALSE(Cmd.FormCloseQuery());
}

TEST_F(FileCommands, CloseQueryInGerman) {
    State.Language = LangGerman;
    SetChanges(1);
    Host.Answers = {mrCancel, mrCancel};
    Cmd.FormCloseQuery();
    Cmd.SetDocumentName("/d/x.bin");
    Cmd.FormCloseQuery();
    // The unnamed question uses "Daten" in German, and the named one uses the file name.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Daten wurden geändert. Änderungen speichern?",
                                        "/d/x.bin wurde geändert. Änderungen speichern?"}));
}

TEST_F(FileCommands, OverwriteQuestionLoop) {
    struct Case {
        const char* name;
        std::deque<int> answers;
        std::deque<std::optional<std::string>> dialog;
        std::vector<std::string> asked; // files named by the questions, in order
        const char* writtenTo;          // nullptr: nothing written
    };
    // An existing target is asked about. No opens the save dialog on the file just refused, and
    // picking another existing file asks again. A new file is written without a question. Cancel,
    // or a cancelled dialog, ends with nothing written.
    const Case cases[] = {
        {"Yes", {mrYes}, {}, {"a"}, "a"},
        {"No, then another existing file", {mrNo, mrYes}, {"b"}, {"a", "b"}, "b"},
        {"No, then a new file", {mrNo}, {"new"}, {"a"}, "new"},
        {"No twice, then a new file", {mrNo, mrNo}, {"b", "new"}, {"a", "b"}, "new"},
        {"Cancel", {mrCancel}, {}, {"a"}, nullptr},
        {"No, then the dialog cancelled", {mrNo}, {std::nullopt}, {"a"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempFolder dir;
        WriteBytes(dir / "a", "old a");
        WriteBytes(dir / "b", "old b");
        Current("document", dir / "prev.bin");
        SetChanges(4);
        Host.Answers = c.answers;
        Host.SaveAnswers.clear();
        Host.SaveRequests.clear();
        for (const auto& d : c.dialog) {
            Host.SaveAnswers.push_back(d ? std::optional(dir / *d) : std::nullopt);
        }
        const bool written = Cmd.SaveDocument(dir / "a", true);

        ASSERT_EQ(Host.Messages.size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            EXPECT_TRUE(AskedToOverwrite(i, dir / c.asked[i])) << Host.Messages[i].Text;
        }
        // The save dialog opens on the file just refused.
        for (std::size_t i = 0; i < Host.SaveRequests.size(); ++i) {
            EXPECT_EQ(Host.SaveRequests[i].FileName, dir / c.asked[i]);
            EXPECT_EQ(Host.SaveRequests[i].Title, "Save as");
        }
        EXPECT_EQ(written, c.writtenTo != nullptr);
        // Without a write, the change count stays 4 and the old name stays in both the document
        // and the dialog.
        EXPECT_EQ(Doc.ChangeCount(), written ? 0 : 4);
        const std::string now = written ? dir / c.writtenTo : dir / "prev.bin";
        EXPECT_EQ(Cmd.DocumentName(), now);
        EXPECT_EQ(Cmd.SaveDialogFileName, now);
        EXPECT_EQ(ReadBytes(dir / "a"),
                  written && std::string(c.writtenTo) == "a" ? "document" : "old a");
        EXPECT_EQ(ReadBytes(dir / "b"),
                  written && std::string(c.writtenTo) == "b" ? "document" : "old b");
        if (written) {
            EXPECT_EQ(ReadBytes(dir / c.writtenTo), "document");
        }
    }
}

TEST_F(FileCommands, WarningOffSavesWithoutAskingButSaveAsAsks) {
    WriteBytes(Dir / "doc.bin", "old");
    Current("new", Dir / "doc.bin");
    State.Settings.OverwriteWarning = false;
    SetChanges(1);
    Cmd.DoSave();
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_EQ(ReadBytes(Dir / "doc.bin"), "new");
    EXPECT_EQ(Doc.ChangeCount(), 0);

    // Save as still asks before overwriting an existing file, even with the warning off.
    Host.SaveAnswers = {Dir / "doc.bin"};
    Host.Answers = {mrCancel};
    Cmd.DoSaveAs();
    EXPECT_TRUE(AskedToOverwrite(0, Dir / "doc.bin"));
}

TEST_F(FileCommands, SaveWithoutANameActsAsSaveAs) {
    Load(B("clip"));
    Cmd.SetDocumentName("");
    Host.SaveAnswers = {std::nullopt};
    // Without a name, save opens the save dialog. Cancelling it leaves the dialog's name empty,
    // and a chosen name is then written, shown in the title and put at the head of the recent
    // list.
    Cmd.DoSave();
    ASSERT_EQ(Host.SaveRequests.size(), 1u);
    EXPECT_EQ(Cmd.SaveDialogFileName, "");
    Host.SaveAnswers = {Dir / "clip.bin"};
    Cmd.DoSave();
    EXPECT_EQ(ReadBytes(Dir / "clip.bin"), "clip");
    EXPECT_EQ(Host.Title, "Vantrokelmissory [" + (Dir / "clip.bin") + "]");
    EXPECT_EQ(State.Settings.File[0], Dir / "clip.bin");
}

TEST_F(FileCommands, TwoBackupsOfReport) {
    State.Settings.OverwriteWarning = false;
    const std::string report = Dir / "report.txt";
    Current("version 1", "");
    Host.SaveAnswers = {report};
    Cmd.DoSaveAs();
    // The target did not exist before this save, so no backup is made.
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"report.txt"}); // nothing to back up yet
    // Each save copies the file's previous bytes to report.~tx, replacing the older backup, so
    // only one backup exists at a time.
    for (const char* next : {"version 2", "version 3"}) {
        const std::string before = ReadBytes(report);
        Load(B(next));
        SetChanges(1);
        Cmd.DoSave();
        EXPECT_EQ(ReadBytes(report), next);
        EXPECT_EQ(ReadBytes(Dir / "report.~tx"), before);
    }
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"report.txt", "report.~tx"}));
}

TEST_F(FileCommands, FailedWriteKeepsTheFileTheNameAndTheChanges) {
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "backups on" : "backups off");
        TTempFolder dir;
        WriteBytes(dir / "report.txt", "precious");
        WriteBytes(dir / "report.~tx", "older");
        State.Settings.CreateBackUp = backup;
        State.Settings.OverwriteWarning = false;
        Current("replacement that will not fit", dir / "report.txt");
        SetChanges(5);
        Cmd.Faults.WriteFailAfter = 3;

        Cmd.DoSave();

        // The failure after 3 bytes leaves both the file and the old backup unchanged, with
        // backups on or off, and no other file is left in the folder.
        EXPECT_EQ(ReadBytes(dir / "report.txt"), "precious");
        EXPECT_EQ(ReadBytes(dir / "report.~tx"), "older");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"report.txt", "report.~tx"}));
        ASSERT_EQ(Host.Messages.size(), 1u);
        EXPECT_EQ(Host.Messages[0].Text, "Writing failed!");
        EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
        EXPECT_EQ(Host.Messages[0].Buttons, mbOKOnly);
        EXPECT_EQ(Doc.ChangeCount(), 5);
        EXPECT_EQ(Cmd.DocumentName(), dir / "report.txt");

        // Save as to a new name that fails keeps the old name.
        Host.Messages.clear();
        Cmd.Faults.WriteFailAfter = -1;
        // With writes allowed and only the sync failing, the new file is still not left behind and
        // the old name is kept.
        Cmd.Faults.FailSync = true;
        Host.SaveAnswers = {dir / "other.txt"};
        Cmd.DoSaveAs();
        EXPECT_FALSE(fs::exists(dir / "other.txt"));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Writing failed!"});
        EXPECT_EQ(Cmd.DocumentName(), dir / "report.txt");
        EXPECT_EQ(Cmd.SaveDialogFileName, dir / "report.txt");
        EXPECT_EQ(Doc.ChangeCount(), 5);
        Cmd.Faults = {};
    }
}

TEST_F(FileCommands, UnwritableTargetsFail) {
    State.Language = LangGerman;
    WriteBytes(Dir / "readonly.bin", "old");
    // 0444 makes the file read-only; the second target's folder does not exist.
    fs::permissions(Dir / "readonly.bin", static_cast<fs::perms>(0444));
    Current("new", Dir / "readonly.bin");
    State.Settings.OverwriteWarning = false;
    SetChanges(1);
    Cmd.DoSave();
    EXPECT_EQ(ReadBytes(Dir / "readonly.bin"), "old");
    Host.SaveAnswers = {Dir / "no/such/folder.bin"};
    Cmd.DoSaveAs();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Konnte nicht schreiben!", "Konnte nicht schreiben!"}));
    // Both failed saves keep the change count.
    EXPECT_EQ(Doc.ChangeCount(), 1);
}

TEST_F(FileCommands, EmptyDocumentWritesAnEmptyFile) {
    WriteBytes(Dir / "e.bin", "something");
    Current("", Dir / "e.bin");
    // A Yes is queued in case the command asks before overwriting. Saving an empty document
    // empties the file and still makes a backup.
    Host.Answers = {mrYes};
    EXPECT_TRUE(Cmd.SaveDocument(Dir / "e.bin", false));
    EXPECT_EQ(ReadBytes(Dir / "e.bin"), "");
    EXPECT_TRUE(fs::exists(Dir / "e.~bi"));
}

TEST_F(FileCommands, OptionToggles) {
    TSettings& s = State.Settings;
    Cmd.KeepmarksonloadMenuItemClick();
    Cmd.CreatebackupfilesMenuItemClick();
    EXPECT_TRUE(s.KeepMarksOnLoad);
    EXPECT_FALSE(s.CreateBackUp);
    // Keep marks on load becomes true and backups become false after one click each, and each
    // click refreshes once, giving 2.
    EXPECT_EQ(Host.Refreshes, 2);

    // Turning the warning off asks a question whose default is No. Only Yes turns it off; No and
    // Cancel keep it on.
    const std::pair<int, bool> answers[] = {{mrYes, false}, {mrNo, true}, {mrCancel, true}};
    for (const auto& [answer, stays] : answers) {
        s.OverwriteWarning = true;
        Host.Messages.clear();
        Host.Answers = {answer};
        Cmd.OverwriteWarnMenuItemClick();
        EXPECT_EQ(s.OverwriteWarning, stays);
        ASSERT_EQ(Host.Messages.size(), 1u);
        EXPECT_EQ(
            Host.Messages[0].Text.rfind("Do you want to deactivate the warnings?\r\rWARNUNG: ", 0),
            0u);
        EXPECT_EQ(Host.Messages[0].DefaultButton, mbNo);
    }
    Host.Messages.clear();
    s.OverwriteWarning = false;
    Cmd.OverwriteWarnMenuItemClick(); // off -> on without a question
    EXPECT_TRUE(s.OverwriteWarning);
    EXPECT_TRUE(Host.Messages.empty());
    // 2 refreshes from the first two toggles, 3 from the three answers and 1 from turning the
    // warning on make 6. So each click refreshes once, even when the warning stays as it was.
    EXPECT_EQ(Host.Refreshes, 6);
}

TEST_F(FileCommands, NewDocument) {
    Current("abc", Dir / "abc.bin");
    SetChanges(1);
    // With changes present, Cancel at the close question keeps the document as it was.
    Host.Answers = {mrCancel};
    Cmd.NewMainMenuItemClick();
    EXPECT_EQ(DocText(), "abc");

    Host.Answers = {mrNo};
    Cmd.NewMainMenuItemClick();
    // No discards the changes and gives an empty, unnamed document with its counts, undo list,
    // view, title, initial folder and dialog name reset. The recent list is kept.
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_EQ(Actions.Count(), 0);
    EXPECT_EQ(Geo.TopLine, 0);
    EXPECT_EQ(Host.Title, "Vantrokelmissory");
    EXPECT_EQ(State.Settings.InitialDir, "");
    EXPECT_EQ(Cmd.SaveDialogFileName, "");
    EXPECT_EQ(State.Settings.File[0], Dir / "abc.bin");
}

TEST_F(FileCommands, OpenFromTheDialog) {
    WriteBytes(Dir / "next.bin", "next");
    Current("abc", Dir / "abc.bin");

    Host.OpenAnswers = {std::nullopt};
    // The open dialog starts on the current name, and cancelling it changes nothing.
    Cmd.DoOpenFromFile();
    ASSERT_EQ(Host.OpenRequests.size(), 1u);
    EXPECT_EQ(Host.OpenRequests[0].FileName, Dir / "abc.bin");
    EXPECT_EQ(Host.OpenRequests[0].Title, "Open");
    EXPECT_EQ(Cmd.DocumentName(), Dir / "abc.bin");

    SetChanges(1);
    Host.Answers = {mrCancel}; // the close query refuses
    Host.OpenAnswers = {Dir / "next.bin"};
    // The file chosen in the dialog is not loaded when the close question is cancelled.
    Cmd.DoOpenFromFile();
    EXPECT_EQ(DocText(), "abc");
    EXPECT_EQ(Cmd.DocumentName(), Dir / "abc.bin");

    SetChanges(0);
    Host.OpenAnswers = {Dir / "next.bin"};
    // With no changes, no question is asked and the file loads.
    Cmd.DoOpenFromFile();
    EXPECT_EQ(DocText(), "next");
    EXPECT_EQ(Cmd.DocumentName(), Dir / "next.bin");
}

TEST_F(FileCommands, CommandLineAndDroppedFiles) {
    fs::create_directories(Dir / "sub");
    WriteBytes(Dir / "first.bin", "first");
    WriteBytes(Dir / "second.bin", "second");
    // Not existing: handed on as it is, and reported as unreadable.
    EXPECT_EQ(ExpandLongName("no/such/file"), "no/such/file");
    EXPECT_EQ(ExpandLongName(Dir / "sub/../first.bin"), Dir / "first.bin");

    // Showing with no names keeps FirstShow set. The first showing with names loads only the first
    // name and clears the flag, and later showings ignore their names.
    Cmd.FormShow({});
    EXPECT_TRUE(Cmd.FirstShow);
    Cmd.FormShow({Dir / "sub/../first.bin", Dir / "second.bin"});
    EXPECT_EQ(DocText(), "first");
    EXPECT_EQ(Cmd.DocumentName(), Dir / "first.bin");
    EXPECT_FALSE(Cmd.FirstShow);
    Cmd.FormShow({Dir / "second.bin"}); // later showings do nothing
    EXPECT_EQ(DocText(), "first");

    // Of the dropped names, only the first is loaded, and an empty drop leaves the document as it
    // is.
    Cmd.DropFiles({Dir / "second.bin", Dir / "first.bin"});
    EXPECT_EQ(DocText(), "second");

    // A long name is taken whole.
    std::string deep = Dir.Path.string();
    // Builds a folder path of more than 300 characters.
    while (deep.size() < 300) {
        deep += "/a-rather-long-folder-name";
    }
    fs::create_directories(deep);
    WriteBytes(deep + "/deep.bin", "deep");
    Cmd.DropFiles({deep + "/deep.bin"});
    EXPECT_EQ(DocText(), "deep");
    EXPECT_EQ(Cmd.DocumentName(), deep + "/deep.bin");
    Cmd.DropFiles({});
    EXPECT_EQ(DocText(), "deep");
}

TEST_F(FileCommands, ASymbolicLinkKeepsTheNameTheUserGave) {
    fs::create_directories(Dir / "real/inner");
    fs::create_directories(Dir / "links");
    WriteBytes(Dir / "real/target.bin", "target");
    WriteBytes(Dir / "real/beside.bin", "beside");
    fs::create_symlink(Dir / "real/target.bin", Dir / "links/link.bin");
    fs::create_symlink(Dir / "real/inner", Dir / "links/folder");

    struct Case {
        std::string given, expanded;
    };
    // The link's own name is kept, and "." and "//" are tidied away. ".." after a link to a folder
    // is not collapsed, because removing it would point into links rather than real. In a path
    // without links, ".." is collapsed.
    const Case cases[] = {
        {Dir / "links/link.bin", Dir / "links/link.bin"},
        {Dir / "links/./link.bin", Dir / "links/link.bin"},
        {Dir / "links//link.bin", Dir / "links/link.bin"},
        // ".." after a link to a folder goes up from where the link points.
        {Dir / "links/folder/../beside.bin", Dir / "links/folder/../beside.bin"},
        {Dir / "real/inner/../target.bin", Dir / "real/target.bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandLongName(c.given), c.expanded) << c.given;
    }

    // The title, the recent list and the initial folder all use the link's name, not the target's.
    Cmd.FormShow({Dir / "links/link.bin"});
    EXPECT_EQ(DocText(), "target");
    EXPECT_EQ(Host.Title, "Vantrokelmissory [" + Dir / "links/link.bin" + "]");
    EXPECT_EQ(State.Settings.File[0], Dir / "links/link.bin");
    EXPECT_EQ(State.Settings.InitialDir, Dir / "links");

    // Saving through the link writes the file it points to; the link stays a link.
    State.Settings.OverwriteWarning = false;
    Doc.SetByte(0, 'T');
    Cmd.DoSave();
    EXPECT_TRUE(fs::is_symlink(Dir / "links/link.bin"));
    EXPECT_EQ(ReadBytes(Dir / "real/target.bin"), "Target");
}

TEST_F(FileCommands, RelativeCommandLineNameBecomesAbsolute) {
    WriteBytes(Dir / "rel.bin", "rel");
    const fs::path old = fs::current_path();
    fs::current_path(Dir.Path);
    Cmd.FormShow({"rel.bin"});
    // The working directory is restored right after FormShow, before the checks, so the rest of
    // the tests run from the original directory.
    fs::current_path(old);
    EXPECT_EQ(Cmd.DocumentName(), Dir / "rel.bin");
    EXPECT_EQ(State.Settings.InitialDir, Dir.Path.string());
}

} // namespace
