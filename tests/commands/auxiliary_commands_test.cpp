// The calculator, the help and the about box as commands: which window is brought forward,
// the question loop for a calculator that cannot be found, and which help file and topic open.

#include "commands/auxiliary_commands.h"
#include "i18n/language.h"
#include "files/temp_folder.h"
#include "support/recording_host.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// The English text of the question that is asked whenever the stored calculator path does not lead
// to a program that can be started.
constexpr const char* Question =
    "The calculator-application could not be found. Do you want to search for it?";

// State and Host come from TEditorFixture; the commands are built over the scripted dialogs,
// processes and help, with the temporary folder as the folder where help files are looked up.
struct Auxiliary : ::testing::Test, TEditorFixture {
    TTempFolder Folder;
    TScriptedDialogs Dialogs;
    TScriptedProcesses Processes;
    TRecordingHelp Help;
    // Declared last, because members are constructed in declaration order and the commands need
    // the ones above.
    TAuxiliaryCommands Commands{State, Dialogs, Processes, Help, Folder.Path.string()};

    // A file in the folder, executable or not.
    std::string MakeFile(const std::string& name, bool executable) {
        const std::string path = Folder / name;
        WriteBytes(path, "#!");
        // owner_all includes execute permission; otherwise the file only gets read and write
        // permission, so it cannot be started.
        fs::permissions(path,
                        executable ? fs::perms::owner_all : fs::perms::owner_read |
                                                                fs::perms::owner_write);
        return path;
    }
};

// In both cases window 7 belongs to vkocalc: a normal window is brought to the front and a
// minimised one is restored, and in neither case is a second copy started.
TEST_F(Auxiliary, ARunningCalculatorIsBroughtForwardOrRestoredAndNothingStarts) {
    State.Settings.CalcPath = MakeFile("vkocalc", true);
    const struct {
        bool Minimised;
        const char* Call;
    } cases[] = {{false, "front 7"}, {true, "restore 7"}};
    for (const auto& c : cases) {
        Processes.Calls.clear();
        Processes.Windows = {{7, {"vkocalc", c.Minimised}}};
        Commands.CalcSBClick();
        EXPECT_EQ(Processes.Calls, std::vector<std::string>{c.Call});
    }
    // The window is searched by the program's file name, not by the full stored path.
    EXPECT_EQ(Processes.Searched.back(), "vkocalc") << "the class is the program's name";
    EXPECT_TRUE(Processes.Started.empty());
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(Auxiliary, AnExecutableCalculatorWithoutAWindowIsStartedWithoutAQuestion) {
    const std::string calc = MakeFile("vkocalc", true);
    State.Settings.CalcPath = calc;
    // Only a window of another program is open, so it does not count and the calculator is
    // started.
    Processes.Windows = {{3, {"othercalc", false}}};
    Commands.CalcSBClick();
    EXPECT_EQ(Processes.Started, std::vector<std::string>{calc});
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_TRUE(Host.OpenRequests.empty());
}

TEST_F(Auxiliary, AMissingCalculatorIsAskedForUntilItIsFoundOrGivenUp) {
    const std::string calc = MakeFile("vkocalc", true);
    const std::string text = MakeFile("notes.txt", false);
    State.Settings.CalcPath = "/nonexistent/calc";
    // Yes, then a file that cannot run (asked again), Yes, then the calculator.
    Host.Answers = {mrYes, mrYes};
    Host.OpenAnswers = {text, calc};
    Commands.CalcSBClick();
    ASSERT_EQ(Host.Messages.size(), 2u);
    EXPECT_EQ(Host.Messages[0].Text, Question);
    EXPECT_EQ(Host.Messages[0].Kind, TMsgDlgType::Error);
    EXPECT_EQ(Host.Messages[0].Buttons, mbYesNoCancel);
    ASSERT_EQ(Host.OpenRequests.size(), 2u);
    EXPECT_EQ(Host.OpenRequests[0].Title, "Search for calculator-application");
    // The first dialog starts at the stored path, and the second one starts at the file chosen the
    // first time.
    EXPECT_EQ(Host.OpenRequests[0].FileName, "/nonexistent/calc");
    EXPECT_TRUE(Host.OpenRequests[0].MustExist);
    EXPECT_TRUE(Host.OpenRequests[0].NameFilters.empty()) << "any file may be the program";
    EXPECT_EQ(Host.OpenRequests[1].FileName, text);
    EXPECT_EQ(Processes.Started, std::vector<std::string>{calc});
    EXPECT_EQ(State.Settings.CalcPath, calc) << "kept for the next click and the next run";

    // The next click finds it without asking.
    Host.Messages.clear();
    // The path stored above is used directly: one more start and no question.
    Commands.CalcSBClick();
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_EQ(Processes.Started.size(), 2u);
}

// For No, for Cancel, and for Yes followed by a cancelled file dialog, there is exactly one
// question, nothing is started and the stored path is left as it was.
TEST_F(Auxiliary, NoCancelOrACancelledChoiceStartNothingAndKeepThePath) {
    const struct {
        const char* What;
        int Answer;
        bool DialogShown;
    } cases[] = {
        {"No", mrNo, false},
        {"Cancel", mrCancel, false},
        {"the file dialog cancelled", mrYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Host.Messages.clear();
        Host.OpenRequests.clear();
        State.Settings.CalcPath = "/nonexistent/calc";
        Host.Answers = {c.Answer};
        Commands.CalcSBClick();
        EXPECT_EQ(Host.Messages.size(), 1u);
        EXPECT_EQ(Host.OpenRequests.size(), c.DialogShown ? 1u : 0u);
        EXPECT_TRUE(Processes.Started.empty());
        EXPECT_EQ(State.Settings.CalcPath, "/nonexistent/calc");
    }
}

// An empty path, a folder, a file that is not executable and two strings with shell syntax must
// each lead to the question; the `pwned` file would only appear if a path reached a shell.
TEST_F(Auxiliary, OnlyAnExecutableRegularFileIsEverStarted) {
    const std::string real = MakeFile("vkocalc", true);
    fs::create_directory(Folder / "calcdir");
    const std::string cases[] = {
        "",
        Folder / "calcdir",
        MakeFile("plain", false),
        real + "; touch " + (Folder / "pwned"),
        "$(touch " + (Folder / "pwned") + ")",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Host.Messages.clear();
        State.Settings.CalcPath = path;
        // Answering No ends each click after one question, so the messages can be counted per
        // case.
        Host.Answers = {mrNo};
        Commands.CalcSBClick();
        EXPECT_EQ(Host.Messages.size(), 1u) << "asked for the calculator";
        EXPECT_TRUE(Processes.Started.empty());
    }
    EXPECT_FALSE(fs::exists(Folder / "pwned"));
}

TEST_F(Auxiliary, TheQuestionAndTheDialogTitleFollowTheLanguage) {
    State.Language = LangGerman;
    State.Settings.CalcPath = "";
    Host.Answers = {mrYes};
    Commands.CalcSBClick();
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].Text, "Die Rechner-Anwendung konnte nicht gefunden werden. "
                                      "Möchten Sie nach ihm suchen?");
    ASSERT_EQ(Host.OpenRequests.size(), 1u);
    EXPECT_EQ(Host.OpenRequests[0].Title, "Rechner suchen");
}

// English and German pick their own help file; contents opens topic 1000 and TabSBClick opens
// topic 1500, on every request and not only the first. An unknown language number such as 12 gets
// the English file.
TEST_F(Auxiliary, HelpOpensTheFileOfTheLanguageAtTheTopicAtEveryRequest) {
    MakeFile("VkoEditE.hlp", false);
    MakeFile("VkoEditD.hlp", false);
    const struct {
        int Language;
        void (TAuxiliaryCommands::*Command)();
        const char* File;
        int Topic;
    } cases[] = {
        {LangEnglish, &TAuxiliaryCommands::HilfeInhaltMenuItemClick, "VkoEditE.hlp", 1000},
        {LangGerman, &TAuxiliaryCommands::HilfeInhaltMenuItemClick, "VkoEditD.hlp", 1000},
        {LangGerman, &TAuxiliaryCommands::TabSBClick, "VkoEditD.hlp", 1500},
        {LangEnglish, &TAuxiliaryCommands::TabSBClick, "VkoEditE.hlp", 1500},
        {12, &TAuxiliaryCommands::HilfeInhaltMenuItemClick, "VkoEditE.hlp", 1000},
    };
    for (const auto& c : cases) {
        State.Language = c.Language;
        (Commands.*c.Command)();
        ASSERT_FALSE(Help.Requests.empty());
        // The file is expected in the folder that was given to the commands.
        EXPECT_EQ(Help.Requests.back().File, Folder / c.File);
        EXPECT_EQ(Help.Requests.back().Topic, c.Topic);
    }
    // The message box's Help button passes a topic of its own.
    Commands.ShowHelpTopic(1234);
    EXPECT_EQ(Help.Requests.back().Topic, 1234);
}

// With `exists` supplied by the test, lookup tries the program's folder first, then
// share/vantrokelmissory beside it: for /q/bin that is /q/share/vantrokelmissory.
TEST_F(Auxiliary, HelpIsFoundBesideTheProgramOrInTheInstalledDataFolder) {
    const std::set<std::string> files = {"/p/bin/VkoEditE.hlp", "/q/share/vantrokelmissory/VkoEditD.hlp",
                                         "/q/share/vantrokelmissory/VkoEditE.hlp"};
    const auto exists = [&files](const std::string& p) { return files.count(p) != 0; };
    EXPECT_EQ(HelpFilePath(LangEnglish, "/p/bin", exists), "/p/bin/VkoEditE.hlp");
    EXPECT_EQ(HelpFilePath(LangGerman, "/q/bin", exists), "/q/share/vantrokelmissory/VkoEditD.hlp");
    // The German file exists in neither place for /p, so the path beside the program is returned,
    // ready to be named in the message.
    EXPECT_EQ(HelpFilePath(LangGerman, "/p/bin", exists), "/p/bin/VkoEditD.hlp")
        << "missing everywhere: the name beside the program, for the message";
}

// No help files are made in this test, so every request finds its file missing and the request
// carries the text in that language.
TEST_F(Auxiliary, AMissingHelpFileIsReportedInTheLanguage) {
    const struct {
        int Language;
        std::string Text;
    } cases[] = {
        {LangEnglish, "The help file " + (Folder / "VkoEditE.hlp") + " could not be found."},
        {LangGerman, "Die Hilfedatei " + (Folder / "VkoEditD.hlp") + " wurde nicht gefunden."},
    };
    for (const auto& c : cases) {
        State.Language = c.Language;
        Commands.HilfeInhaltMenuItemClick();
        EXPECT_EQ(Help.Requests.back().MissingText, c.Text);
    }
    EXPECT_TRUE(Host.Messages.empty()) << "the help window says it, not a message box";
}

TEST_F(Auxiliary, InfoShowsTheAboutBox) {
    Commands.Info2Click();
    EXPECT_EQ(Dialogs.AboutShown, 1);
}

} // namespace
