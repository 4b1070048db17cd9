// Open clipboard as a command: the list it shows, loading the chosen format's bytes as an unnamed
// document, and everything that leaves the document as it was.

#include "files/clipboard_commands.h"
#include "files/file_commands.h"
#include "i18n/language.h"
#include "support/recording_host.h"
#include "support/scripted_clipboard.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both texts must match the host's recorded error messages exactly in the English cases.
constexpr const char* NotAvailable = "Clipboard-format is not any more available!";
constexpr const char* ReadingFailed = "Reading failed!";

struct Clipboard : ::testing::Test, TEditorFixture {
    TFileCommands Files{State};
    TScriptedDialogs Dialogs;
    TScriptedClipboard Clip;
    TClipboardCommands Commands{State, Files, Dialogs, Clip};
    std::int64_t MarkMemoryAtStart = 0;

    // The clipboard holds a standard format without a name, a named format of six bytes and a
    // named empty one. The document gets four bytes with marks, a name and one undo step, and
    // ExpectUntouched checks every one of these.
    Clipboard() {
        Clip.Formats = {
            {1, std::nullopt, Bytes{'H', 'i', 0, 0x7F, 0xFF}},
            {0xC000, "application/octet-stream", Bytes{0, 1, 2, 3, 4, 5}},
            {0xC001, "text/plain", Bytes{}},
        };
        Load({9, 8, 7, 6}, {mcRed, mcGreen, mcBlue, mcCyan});
        MarkMemoryAtStart = Doc.MarkMemory();
        Files.SetDocumentName("/tmp/old.bin");
        Actions.AddAction(std::make_unique<TMarkAction>(akMark, State.NextGroup(), 0, false, mcRed),
                          false);
    }

    // Opens the list and chooses line index with OK.
    void Choose(int index) {
        // The scripted dialog answers the list by choosing the line index and returning 1 for OK.
        Dialogs.ClipboardAnswers.push_back([index](TClipboardFormData& d) {
            d.ItemIndex = index;
            return 1;
        });
        Commands.LoadFromClipboardMainMenuItemClick();
    }

    void ExpectUntouched(const char* message) {
        EXPECT_EQ(DataBytes(), (Bytes{9, 8, 7, 6}));
        EXPECT_EQ(MarkCodes(), (Bytes{mcRed, mcGreen, mcBlue, mcCyan}));
        EXPECT_EQ(Doc.MarkMemory(), MarkMemoryAtStart);
        EXPECT_EQ(Files.DocumentName(), "/tmp/old.bin");
        EXPECT_TRUE(Actions.CanUndo()) << "the history stays";
        if (message == nullptr) {
            EXPECT_TRUE(Host.Messages.empty());
        } else {
            ASSERT_EQ(Host.Messages.size(), 1u);
            EXPECT_EQ(Host.Messages[0].Text, message);
            EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
            EXPECT_EQ(Host.Messages[0].Buttons, mbOKOnly);
        }
        // Depth counts opens not yet matched by a close, so it must be back at 0 after every
        // command, whether it fails or succeeds.
        EXPECT_EQ(Clip.Depth, 0) << "every open is closed";
    }
};

TEST_F(Clipboard, ListsEveryFormatAndLoadsTheChosenOneByteForByte) {
    Geo.PlaceCursor(3, 0, false);
    Choose(0);
    ASSERT_EQ(Dialogs.ClipboardLists.size(), 1u);
    // Each line gives the format number in decimal and in $-hexadecimal, its size the same two
    // ways, and then either a standard name in parentheses or a registered name in quotes. For
    // example, 0xC000 shows as 49152 and $0000C000, with 6 bytes.
    EXPECT_EQ(Dialogs.ClipboardLists[0],
              (std::vector<std::string>{
                  "         1 $00000001          5 $00000005 (CF_TEXT)",
                  "     49152 $0000C000          6 $00000006 \"application/octet-stream\"",
                  "     49153 $0000C001          0 $00000000 \"text/plain\"",
              }));
    // The whole block, its zero and what follows it included.
    EXPECT_EQ(DataBytes(), (Bytes{'H', 'i', 0, 0x7F, 0xFF}));
    EXPECT_EQ(MarkCodes(), Bytes(5, 0));
    EXPECT_EQ(Doc.ChangeCount(), 0);
    EXPECT_FALSE(Actions.CanUndo());
    EXPECT_EQ(Geo.CursorByteIndex(), 0);
    EXPECT_EQ(Files.DocumentName(), "");
    EXPECT_EQ(Host.Title, "Vantrokelmissory");
    EXPECT_EQ(State.Settings.InitialDir, "");
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_GT(Host.Relayouts, 0);
    EXPECT_EQ(Clip.Depth, 0);
    // The clipboard is opened twice, once to build the list and once to read the chosen format.
    EXPECT_EQ(Clip.Opens, 2);
    EXPECT_GE(Clip.Releases, 1) << "the data is let go of";

    // A second format replaces it; a format of 0 bytes gives an empty unnamed document.
    Choose(1);
    EXPECT_EQ(DataBytes(), (Bytes{0, 1, 2, 3, 4, 5}));
    Choose(2);
    EXPECT_EQ(Doc.Size(), 0);
    EXPECT_FALSE(Doc.HasData());
    EXPECT_EQ(Doc.MarkMemory(), 0);
    EXPECT_TRUE(Host.Messages.empty());
}

// The clipboard's bytes go into the contents' rooms one stretch at a time; with tiny chunks a
// format fills thousands of them, in order, and kept marks still fall on their positions.
TEST_F(Clipboard, ALargeFormatFillsManyChunks) {
    Doc.Clear();
    // With chunks of 16 bytes, the 70000 bytes below fill 4375 chunks.
    Doc.SetChunkSize(16);
    Load({9, 8, 7, 6}, {mcRed, mcGreen, mcBlue, mcCyan});
    Bytes large(70000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // Mixing i * 7 with i / 251 keeps neighbouring chunks different, so a chunk placed out of
        // order would change the compared bytes.
        large[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    Clip.Formats = {{0xC000, "application/octet-stream", large}};
    State.Settings.KeepMarksOnLoad = true;
    Choose(0);
    EXPECT_EQ(DataBytes(), large);
    Bytes marks(large.size(), 0);
    // With KeepMarksOnLoad set, the first four positions keep their old marks and the remaining
    // 69996 stay at 0.
    std::copy_n(Bytes{mcRed, mcGreen, mcBlue, mcCyan}.begin(), 4, marks.begin());
    EXPECT_EQ(MarkCodes(), marks);
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(Clipboard, MarksAreClearedOrKeptAsTheOptionSays) {
    const struct {
        bool Keep;
        Bytes Marks;
    } cases[] = {
        {false, Bytes(6, 0)},
        {true, {mcRed, mcGreen, mcBlue, mcCyan, 0, 0}},
    };
    for (const auto& c : cases) {
        Load({9, 8, 7, 6}, {mcRed, mcGreen, mcBlue, mcCyan});
        State.Settings.KeepMarksOnLoad = c.Keep;
        Choose(1);
        EXPECT_EQ(MarkCodes(), c.Marks) << c.Keep;
    }
}

TEST_F(Clipboard, NothingHappensWithAnEmptyClipboardCancelOrARefusedCloseQuery) {
    Clip.Formats.clear();
    Commands.LoadFromClipboardMainMenuItemClick();
    EXPECT_TRUE(Dialogs.ClipboardLists.empty()) << "no list without a format";
    ExpectUntouched(nullptr);

    Clip.Formats = {{1, std::nullopt, Bytes{1}}};
    Commands.LoadFromClipboardMainMenuItemClick(); // the list is cancelled
    EXPECT_EQ(Dialogs.ClipboardLists.size(), 1u);
    ExpectUntouched(nullptr);

    // Counting a change makes the document modified, so loading first asks whether to save, and
    // Cancel stops the load.
    Doc.CountChanges(1);
    Host.Answers = {mrCancel}; // asked whether to save: Cancel
    Choose(0);
    EXPECT_EQ(Host.Messages.size(), 1u) << "only the close query";
    Host.Messages.clear();
    ExpectUntouched(nullptr);
    EXPECT_EQ(Doc.ChangeCount(), 1);
}

TEST_F(Clipboard, AChoiceThatIsNoLongerThereIsNotLoaded) {
    const struct {
        const char* What;
        int Index;
        std::function<void(TScriptedClipboard&)> Meanwhile; // after the list was made
    } cases[] = {
        {"emptied", 1, [](TScriptedClipboard& c) { c.Formats.clear(); }},
        {"fewer formats", 2, [](TScriptedClipboard& c) { c.Formats.pop_back(); }},
        {"another format at the index", 1,
         [](TScriptedClipboard& c) { c.Formats[1].Number = 0xC002; }},
        {"its owner gone, the format reads 0 bytes", 1,
         [](TScriptedClipboard& c) { c.Formats[1].Bytes = Bytes{}; }},
        {"no line chosen", -1, [](TScriptedClipboard&) {}},
        {"a line past the list", 3, [](TScriptedClipboard&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Host.Messages.clear();
        TScriptedClipboard clip;
        clip.Formats = Clip.Formats;
        // OnOpen receives the number of the open. The change is made at open 2, after the list was
        // built from the unchanged formats at open 1, so the read must notice that the chosen
        // format is gone.
        clip.OnOpen = [&](int open) {
            if (open == 2) {
                c.Meanwhile(clip);
            }
        };
        // A separate clipboard and command object keep the fixture's Clip and its counters out of
        // these cases.
        TClipboardCommands commands{State, Files, Dialogs, clip};
        Dialogs.ClipboardAnswers.push_back([&c](TClipboardFormData& d) {
            d.ItemIndex = c.Index;
            return 1;
        });
        commands.LoadFromClipboardMainMenuItemClick();
        ExpectUntouched(NotAvailable);
        EXPECT_EQ(clip.Depth, 0);
    }

    // The message follows the language.
    Host.Messages.clear();
    State.Language = LangGerman;
    // The same change at the second open, now in German, checks that the error message follows
    // State.Language.
    Clip.OnOpen = [this](int open) {
        if (open == 2) {
            Clip.Formats.clear();
        }
    };
    Choose(0);
    ExpectUntouched("Zwischenablagenformat ist nicht mehr verfügbar!");
}

TEST_F(Clipboard, AClipboardThatListsNothingOnceOpenedSaysSoWithoutAList) {
    // Emptied between the check and the list, or held by an owner that does not answer.
    Clip.OnOpen = [this](int open) {
        // Clearing at the first open leaves nothing to list, so the command must report the error
        // without a dialog and without a second open.
        if (open == 1) {
            Clip.Formats.clear();
        }
    };
    Commands.LoadFromClipboardMainMenuItemClick();
    EXPECT_TRUE(Dialogs.ClipboardLists.empty());
    ExpectUntouched(NotAvailable);
    EXPECT_EQ(Clip.Opens, 1);
}

TEST_F(Clipboard, DataThatCannotBeHadIsAReadFailureAndLeavesTheDocument) {
    const struct {
        const char* What;
        std::function<void(TScriptedClipboard::TFormat&)> Make;
        std::function<bool(std::size_t)> Allocation;
    } cases[] = {
        {"unreadable", [](TScriptedClipboard::TFormat& f) { f.Bytes.reset(); }, nullptr},
        {"larger than the largest document",
         [](TScriptedClipboard::TFormat& f) {
             // The cast to 64 bits keeps MaxSize + 1 from overflowing.
             f.ClaimedSize = static_cast<std::uint64_t>(TByteDocument::MaxSize) + 1;
         },
         nullptr},
        {"claims more than it delivers",
         [](TScriptedClipboard::TFormat& f) { f.ClaimedSize = 80000; }, nullptr},
        {"no memory for it", [](TScriptedClipboard::TFormat&) {},
         [](std::size_t) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Host.Messages.clear();
        Clip.Formats = {{0xC000, "application/octet-stream", Bytes(70000, 0xAB)}};
        c.Make(Clip.Formats[0]);
        Doc.AllocationHook = c.Allocation;
        Choose(0);
        // The hook is reset before the checks so that it cannot affect the next case or the
        // fixture's teardown.
        Doc.AllocationHook = nullptr;
        ExpectUntouched(ReadingFailed);
    }
}

} // namespace
