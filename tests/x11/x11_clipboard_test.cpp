// The X11 clipboard against the suite's clipboard owner on an Xvfb server of the test's own: the
// targets an owner offers listed under their names, their bytes exact (incremental transfers
// included), the flag and the data following the owner, and owners that do not answer given up
// rather than waited for.

#include "files/clipboard_commands.h"
#include "files/file_commands.h"
#include "platform/x11_clipboard.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"
#include "x11/clipboard_owner_session.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace x11;
using namespace std::chrono_literals;

// Short, so that the cases of owners that do not answer take little time; an answering owner
// answers at once.
constexpr auto Patience = 1000ms;

const std::string Latin1("caf\xE9");
const std::string Utf8("caf\xC3\xA9");

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

struct X11Clipboard : ::testing::Test {
    TXServer Server;

    void SetUp() override { ASSERT_TRUE(Server.Ok()) << Server.Error(); }

    std::unique_ptr<TClipboardOwner> Offer(const std::vector<TOfferedTarget>& targets,
                                           const std::vector<std::string>& options = {}) {
        auto owner = std::make_unique<TClipboardOwner>(Server, targets, options);
        EXPECT_TRUE(owner->Ready()) << owner->Program().Output();
        return owner;
    }

    // The flag as the change notices leave it, given the event loop to handle them.
    static bool Follows(TX11Clipboard& clip, bool offered) {
        return QTest::qWaitFor([&] { return clip.HasFormat() == offered; }, 5000);
    }

    static std::vector<std::string> Names(TX11Clipboard& clip) {
        std::vector<std::string> names;
        for (int i = 0; i < clip.FormatCount(); ++i) {
            names.push_back(clip.FormatName(clip.FormatAt(i)).value_or("?"));
        }
        return names;
    }

    // The bytes of the format listed under name; "<none>" when they cannot be had.
    static std::string Read(TX11Clipboard& clip, const std::string& name) {
        for (int i = 0; i < clip.FormatCount(); ++i) {
            const std::uint32_t format = clip.FormatAt(i);
            if (clip.FormatName(format) == name) {
                const std::optional<std::uint64_t> size = clip.DataSize(format);
                if (!size) {
                    return "<none>";
                }
                std::string bytes(*size, '\0');
                EXPECT_TRUE(
                    clip.ReadData(format, reinterpret_cast<std::uint8_t*>(bytes.data()), *size));
                return bytes;
            }
        }
        return "<not listed>";
    }
};

TEST_F(X11Clipboard, EveryTargetIsListedUnderItsNameWithExactlyItsBytes) {
    TX11Clipboard clip(Server.Display(), Patience);
    ASSERT_TRUE(clip.Connected());
    EXPECT_FALSE(clip.HasFormat()) << "no owner yet";
    clip.Open();
    EXPECT_EQ(clip.FormatCount(), 0);
    clip.Close();

    const auto owner = Offer({{"STRING", Latin1},
                              {"UTF8_STRING", Utf8},
                              {"image/png", AllByteValues()},
                              {"text/x-empty", ""}},
                             {"--refuse", "text/x-refused"});
    ASSERT_TRUE(Follows(clip, true));
    clip.Open();
    // TARGETS and TIMESTAMP, which the owner offers too, serve the transfer only.
    EXPECT_EQ(Names(clip), (std::vector<std::string>{"STRING", "UTF8_STRING", "image/png",
                                                     "text/x-empty", "text/x-refused"}));
    for (int i = 0; i < clip.FormatCount(); ++i) {
        EXPECT_EQ(clip.FormatAt(i), 0xC000u + static_cast<std::uint32_t>(i)) << "by first sight";
    }
    EXPECT_EQ(clip.FormatAt(5), 0u);
    EXPECT_EQ(clip.FormatAt(-1), 0u);
    // Nothing converted: Latin-1 stays Latin-1 beside its UTF-8 twin.
    EXPECT_EQ(Read(clip, "STRING"), Latin1);
    EXPECT_EQ(Read(clip, "UTF8_STRING"), Utf8);
    EXPECT_EQ(Read(clip, "image/png"), AllByteValues());
    EXPECT_EQ(Read(clip, "text/x-empty"), "");
    EXPECT_EQ(Read(clip, "text/x-refused"), "") << "a refused target has no data block";
    EXPECT_EQ(clip.DataSize(0xBFFF), std::nullopt) << "not a listed format";
    std::uint8_t target[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(clip.ReadData(0xC000, target, 8)) << "more than the target holds";
    EXPECT_EQ(target[0], 9);
    clip.Close();
    clip.Release();
}

TEST_F(X11Clipboard, TheFlagAndTheDataFollowTheOwner) {
    TX11Clipboard clip(Server.Display(), Patience);
    auto first = Offer({{"text/x-a", "first"}, {"UTF8_STRING", Utf8}});
    ASSERT_TRUE(Follows(clip, true));
    clip.Open();
    const std::uint32_t a = clip.FormatAt(0);
    EXPECT_EQ(Read(clip, "text/x-a"), "first");
    clip.Close();

    // Another owner takes the clipboard (the first one ends then). Its notice is on the way
    // before it says it is ready, so the next open sees it, event loop or not; what was read of
    // the first owner is not given out for the second.
    auto second = Offer({{"text/x-new", "new"}, {"text/x-a", "second!"}});
    EXPECT_EQ(first->Program().WaitForExit(), 0) << "the first owner lost the clipboard";
    clip.Open();
    EXPECT_EQ(Names(clip), (std::vector<std::string>{"text/x-new", "text/x-a"}));
    EXPECT_EQ(clip.FormatAt(1), a) << "a name keeps its number for the run";
    EXPECT_EQ(clip.FormatAt(0), a + 2) << "a new name gets the next one";
    EXPECT_EQ(Read(clip, "text/x-a"), "second!");
    clip.Close();
    clip.Release();

    // The owner ends: the clipboard is empty.
    second->Program().Kill();
    EXPECT_TRUE(Follows(clip, false));
    clip.Open();
    EXPECT_EQ(clip.FormatCount(), 0);
    EXPECT_EQ(clip.DataSize(a), std::nullopt);
    clip.Close();
}

TEST_F(X11Clipboard, LargeTargetsArriveWholeInPieces) {
    const std::string large = RandomBytes(3 * 1024 * 1024 + 17, 7);
    const std::string small = RandomBytes(20000, 8);
    const struct {
        const char* What;
        std::string Bytes;
        std::vector<std::string> Options;
        std::string Expected;
    } cases[] = {
        {"a few MiB in 4 KiB pieces", large, {"--chunk", "4096"}, large},
        {"pieces exactly the chunk", std::string(3 * 4096, 'x'), {"--chunk", "4096"},
         std::string(3 * 4096, 'x')},
        // Each piece is waited for as long as an answer: progress keeps a transfer going, however
        // long it takes in all.
        {"slow pieces, longer in all than the patience", small,
         {"--chunk", "4096", "--piece-delay", "400"}, small},
        {"an owner that stops in the middle", small, {"--chunk", "4096", "--stall-after", "2"},
         "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TX11Clipboard clip(Server.Display(), Patience);
        auto options = c.Options;
        const auto owner = Offer({{"application/octet-stream", c.Bytes}}, options);
        ASSERT_TRUE(Follows(clip, true));
        clip.Open();
        const std::string read = Read(clip, "application/octet-stream");
        EXPECT_EQ(read.size(), c.Expected.size());
        EXPECT_TRUE(read == c.Expected) << "byte for byte";
        clip.Close();
        clip.Release();
    }
}

TEST_F(X11Clipboard, AnOwnerThatDoesNotAnswerIsGivenUpUntilTheCommandEnds) {
    TX11Clipboard clip(Server.Display(), Patience);
    {
        // It holds the clipboard, so something is offered; but nothing can be listed.
        const auto owner = Offer({{"STRING", Latin1}}, {"--silent"});
        ASSERT_TRUE(Follows(clip, true));
        clip.Open();
        EXPECT_EQ(clip.FormatCount(), 0);
        clip.Close();
        clip.Release();
    }
    ASSERT_TRUE(Follows(clip, false));

    // It lists its targets but does not answer for one of them: once one request went
    // unanswered, the rest of the listing asks it nothing more, and neither does the next open.
    const auto owner = Offer({{"text/x-mute", "m"}, {"STRING", Latin1}}, {"--mute", "text/x-mute"});
    ASSERT_TRUE(Follows(clip, true));
    clip.Open();
    ASSERT_EQ(Names(clip), (std::vector<std::string>{"text/x-mute", "STRING"}));
    EXPECT_EQ(Read(clip, "text/x-mute"), "<none>");
    EXPECT_EQ(Read(clip, "STRING"), "<none>") << "given up";
    clip.Close();
    clip.Open();
    EXPECT_EQ(clip.FormatCount(), 0);
    clip.Close();
    // A new command asks again.
    clip.Release();
    clip.Open();
    EXPECT_EQ(Read(clip, "STRING"), Latin1);
    clip.Close();
}

TEST_F(X11Clipboard, OpenClipboardSaysNotAvailableWhenTheOwnerDoesNotAnswer) {
    const struct {
        const char* What;
        std::vector<std::string> Options;
        std::size_t Lines; // of the list shown; none is shown when nothing can be listed
    } cases[] = {
        {"silent altogether", {"--silent"}, 0},
        {"silent for the chosen target", {"--mute", "STRING"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TEditorFixture editor;
        editor.Load({1, 2, 3});
        TFileCommands files{editor.State};
        TScriptedDialogs dialogs;
        TX11Clipboard clip(Server.Display(), Patience);
        TClipboardCommands commands{editor.State, files, dialogs, clip};
        const auto owner = Offer({{"STRING", Latin1}, {"UTF8_STRING", Utf8}}, c.Options);
        ASSERT_TRUE(Follows(clip, true));
        dialogs.ClipboardAnswers.push_back([](TClipboardFormData& d) {
            d.ItemIndex = 0;
            return 1;
        });
        commands.LoadFromClipboardMainMenuItemClick();
        ASSERT_EQ(dialogs.ClipboardLists.size(), c.Lines > 0 ? 1u : 0u);
        if (c.Lines > 0) {
            EXPECT_EQ(dialogs.ClipboardLists[0].size(), c.Lines);
        }
        ASSERT_EQ(editor.Host.Messages.size(), 1u);
        EXPECT_EQ(editor.Host.Messages[0].Text, "Clipboard-format is not any more available!");
        EXPECT_EQ(editor.DataBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

TEST_F(X11Clipboard, WithoutADisplayNothingIsOffered) {
    TX11Clipboard clip(":" + std::to_string(1 << 20), Patience);
    EXPECT_FALSE(clip.Connected());
    EXPECT_FALSE(clip.HasFormat());
    clip.Open();
    EXPECT_EQ(clip.FormatCount(), 0);
    clip.Close();
}

} // namespace
