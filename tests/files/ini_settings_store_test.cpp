#include "files/ini_settings_store.h"
#include "files/system_defaults.h"
#include "support/pipe_watch.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file of the editor's values followed by other keys, padded to exactly size bytes.
std::string FileOfSize(const std::string& head, std::size_t size) {
    std::string text = "[General]\n" + head;
    for (int i = 0; text.size() + 40 < size; ++i) {
        text += "Other" + std::to_string(i) + "=some value of another program\n";
    }
    text += "Last=";
    text += std::string(size - text.size() - 1, 'x') + "\n";
    return text;
}

// Points XDG_CONFIG_HOME (and HOME) at a fresh folder for one test and puts them back.
struct IniStore : ::testing::Test {
    TTempFolder Dir;
    QByteArray OldConfig = qgetenv("XDG_CONFIG_HOME");
    QByteArray OldHome = qgetenv("HOME");
    bool HadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");

    IniStore() {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Dir / "config"));
        qputenv("HOME", QByteArray::fromStdString(Dir / "home"));
    }
    ~IniStore() override {
        if (HadConfig) {
            qputenv("XDG_CONFIG_HOME", OldConfig);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
        qputenv("HOME", OldHome);
    }

    std::string FileName() const { return Dir / "config/Quillmoran/Vantrokelmissory/1.0.conf"; }

    struct TLoaded {
        TSettings S;
        bool Hex = true;
        int Language = 0;
    };
    TLoaded LoadFromFile() {
        TIniSettingsStore store;
        TLoaded r;
        LoadSettings(store, {12, "/usr/bin/xcalc"}, r.S, r.Hex, r.Language);
        return r;
    }
};

TEST_F(IniStore, FileLivesUnderTheConfigFolder) {
    EXPECT_EQ(TIniSettingsStore::DefaultFileName(), FileName());
    for (const char* value : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(TIniSettingsStore::DefaultFileName(),
                  Dir / "home/.config/Quillmoran/Vantrokelmissory/1.0.conf")
            << value;
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(TIniSettingsStore::DefaultFileName(),
              Dir / "home/.config/Quillmoran/Vantrokelmissory/1.0.conf");
}

TEST_F(IniStore, AllValuesSurviveARoundTrip) {
    TSettings s;
    s.Left = -5;
    s.Top = 2147483647;
    s.Height = 480;
    s.Width = 640;
    s.NoUnknown = false;
    s.PrintMarksHatched = false;
    s.PrintMarksUsingColors = true;
    s.DoNotPrintMarks = true;
    s.KeepMarksOnLoad = true;
    s.OverwriteWarning = false;
    s.CreateBackUp = false;
    // Texts that an INI file has to quote or escape.
    s.CalcPath = "/opt/my calc/bin/calc, the good one";
    s.InitialDir = "/home/ü/Dokumente";
    s.MarksInitialDir = "@marks;\"quoted\"=here";
    s.File = {"/a/x.bin", "", "/b/semi;colon", "/c/back\\slash", "/d/[General]"};
    {
        TIniSettingsStore store;
        ASSERT_TRUE(SaveSettings(store, s, false, 7, -2147483647 - 1));
    }
    const TLoaded r = LoadFromFile();
    EXPECT_EQ(r.S.Left, -5);
    EXPECT_EQ(r.S.Top, 2147483647);
    EXPECT_EQ(r.S.Height, 480);
    EXPECT_EQ(r.S.Width, 640);
    EXPECT_EQ(r.S.DialogBaseUnits, -2147483647 - 1);
    EXPECT_FALSE(r.Hex);
    EXPECT_FALSE(r.S.NoUnknown);
    EXPECT_FALSE(r.S.PrintMarksHatched);
    EXPECT_TRUE(r.S.PrintMarksUsingColors);
    EXPECT_TRUE(r.S.DoNotPrintMarks);
    EXPECT_TRUE(r.S.KeepMarksOnLoad);
    EXPECT_FALSE(r.S.OverwriteWarning);
    EXPECT_FALSE(r.S.CreateBackUp);
    EXPECT_EQ(r.Language, 7);
    EXPECT_EQ(r.S.CalcPath, s.CalcPath);
    EXPECT_EQ(r.S.InitialDir, s.InitialDir);
    EXPECT_EQ(r.S.MarksInitialDir, s.MarksInitialDir);
    EXPECT_EQ(r.S.File, s.File);

    // Plain decimal integers at the top level, under the writer's spelling.
    const std::string text = ReadBytes(FileName());
    EXPECT_NE(text.find("[General]"), std::string::npos);
    EXPECT_NE(text.find("OverwriteWarning=0"), std::string::npos);
    EXPECT_NE(text.find("Left=-5"), std::string::npos);
    EXPECT_EQ(text.find("OverWriteWarning"), std::string::npos);
}

TEST_F(IniStore, NamesCompareWithoutLetterCase) {
    std::filesystem::create_directories(Dir / "config/Quillmoran/Vantrokelmissory");
    WriteBytes(FileName(), "[General]\nleft=1\nTOP=2\nheight=3\nwidth=4\ndialogbaseunits=5\n"
                           "HEX=0\nnounknown=0\nprintmarkshatched=1\nprintmarksusingcolors=0\n"
                           "donotprintmarks=0\nkeepmarksonload=1\noverwritewarning=0\n"
                           "createbackup=1\nLANGUAGE=7\ncalcpath=/x/calc\n");
    const TLoaded r = LoadFromFile();
    EXPECT_EQ(r.S.Left, 1);
    EXPECT_EQ(r.S.Top, 2);
    EXPECT_EQ(r.S.DialogBaseUnits, 5);
    EXPECT_FALSE(r.Hex);
    EXPECT_TRUE(r.S.KeepMarksOnLoad);
    EXPECT_FALSE(r.S.OverwriteWarning);
    EXPECT_EQ(r.Language, 7);
    EXPECT_EQ(r.S.CalcPath, "/x/calc");
    EXPECT_EQ(r.S.InitialDir, ""); // missing strings read as empty

    // Writing replaces the value under its old spelling instead of adding a second one.
    TIniSettingsStore store;
    ASSERT_TRUE(SaveSettings(store, TSettings{}, true, 9, 0));
    const std::string text = ReadBytes(FileName());
    EXPECT_EQ(text.find("overwritewarning"), std::string::npos);
    EXPECT_EQ(text.find("left="), std::string::npos);
    EXPECT_NE(text.find("OverwriteWarning=1"), std::string::npos);
}

TEST_F(IniStore, UnreadableValuesEndTheReading) {
    std::filesystem::create_directories(Dir / "config/Quillmoran/Vantrokelmissory");
    struct Case {
        const char* name;
        const char* text;
        std::int32_t height; // -1: reading stopped before it
        bool calcRead;
    };
    const Case cases[] = {
        {"empty file", "", -1, false},
        {"Width missing", "[General]\nLeft=1\nTop=2\nHeight=3\nHex=0\n", 3, false},
        {"number with a unit", "[General]\nLeft=1\nTop=2\nHeight=3\nWidth=4px\nDialogBaseUnits=5\n",
         3, false},
        {"number too large", "[General]\nLeft=1\nTop=4294967296\nHeight=3\n", -1, false},
        {"number stored as a list", "[General]\nLeft=1\nTop=2, 3\nHeight=3\n", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(FileName(), c.text);
        const TLoaded r = LoadFromFile();
        EXPECT_EQ(r.S.Height, c.height == -1 ? 0 : c.height);
        EXPECT_TRUE(r.Hex);
        EXPECT_EQ(r.S.Width, 0);
        EXPECT_EQ(r.Language, 12);
        EXPECT_EQ(r.S.CalcPath, "/usr/bin/xcalc");
    }
}

TEST_F(IniStore, StringStoredAsAListEndsTheReading) {
    TSettings s;
    s.CalcPath = "/bin/calc";
    {
        TIniSettingsStore store;
        ASSERT_TRUE(SaveSettings(store, s, true, 9, 0));
    }
    std::string text = ReadBytes(FileName());
    const std::size_t at = text.find("InitialDir=");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 11, "a, b"); // unquoted commas make a list
    WriteBytes(FileName(), text);
    const TLoaded r = LoadFromFile();
    EXPECT_EQ(r.S.CalcPath, "/bin/calc");
    EXPECT_EQ(r.S.InitialDir, "");
    EXPECT_EQ(r.S.File[0], "");
}

TEST_F(IniStore, AFileThatCannotBeParsedReadsAsDefaultsAndTheNextSaveMendsIt) {
    std::filesystem::create_directories(Dir / "config/Quillmoran/Vantrokelmissory");
    const char* files[] = {
        "[General]\nLeft=5\nTop=7\nHeight=3\nWidth=4\nTop\nHex=0\n", // a line without "="
        "[General]\nLeft=5\nTop=7\n[General\nHeight=3\n",            // a broken section
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        WriteBytes(FileName(), text);
        TIniSettingsStore store;
        TSettings s;
        bool hex = false;
        int language = 0;
        LoadSettings(store, {12, "/usr/bin/xcalc"}, s, hex, language);
        EXPECT_EQ(s.Left, 0); // nothing before the bad line was taken either
        EXPECT_EQ(s.Top, 0);
        EXPECT_TRUE(hex);
        EXPECT_EQ(language, 12);

        s.Left = 42;
        EXPECT_TRUE(SaveSettings(store, s, false, 7, 0));
        const TLoaded r = LoadFromFile();
        EXPECT_EQ(r.S.Left, 42);
        EXPECT_FALSE(r.Hex);
        EXPECT_EQ(r.Language, 7);
        EXPECT_EQ(r.S.CalcPath, "/usr/bin/xcalc");
    }
}

// Reading a file far larger than any the editor writes would hold up the start (and the exit's
// write) while QSettings goes through it: it counts as one that cannot be parsed.
TEST_F(IniStore, AFileFarLargerThanAnyWrittenReadsAsDefaultsAndTheNextSaveMendsIt) {
    fs::create_directories(Dir / "config/Quillmoran/Vantrokelmissory");
    WriteBytes(FileName(),
               FileOfSize("Left=5\nTop=7\nHex=0\n", TIniSettingsStore::MaxFileSize + 1));
    TIniSettingsStore store;
    TSettings s;
    bool hex = false;
    int language = 0;
    LoadSettings(store, {12, "/usr/bin/xcalc"}, s, hex, language);
    EXPECT_EQ(s.Left, 0);
    EXPECT_TRUE(hex);

    s.Left = 42;
    ASSERT_TRUE(SaveSettings(store, s, false, 7, 0));
    EXPECT_LT(fs::file_size(FileName()), 4096u);
    const TLoaded r = LoadFromFile();
    EXPECT_EQ(r.S.Left, 42);
    EXPECT_FALSE(r.Hex);
    EXPECT_EQ(r.Language, 7);
}

// The editor's values are found among any number of other keys up to the limit, under any
// letter case; the next save keeps only the editor's.
TEST_F(IniStore, TheEditorsValuesAmongAHugeTailOfOtherKeys) {
    fs::create_directories(Dir / "config/Quillmoran/Vantrokelmissory");
    WriteBytes(FileName(),
               FileOfSize("LEFT=5\ntop=7\nHeight=3\nWidth=4\nDialogBaseUnits=9\nHex=0\n"
                          "NoUnknown=0\nPrintMarksHatched=1\nPrintMarksUsingColors=0\n"
                          "DoNotPrintMarks=0\nKeepMarksOnLoad=1\nOverwriteWarning=0\n"
                          "CreateBackUp=1\nLanguage=7\nCalcPath=/x/calc\nfile0=/a/b.bin\n",
                          TIniSettingsStore::MaxFileSize));
    ASSERT_EQ(fs::file_size(FileName()),
              static_cast<std::uintmax_t>(TIniSettingsStore::MaxFileSize));
    TIniSettingsStore store;
    TSettings s;
    bool hex = true;
    int language = 0;
    LoadSettings(store, {12, "/usr/bin/xcalc"}, s, hex, language);
    EXPECT_EQ(s.Left, 5);
    EXPECT_EQ(s.Top, 7);
    EXPECT_EQ(s.DialogBaseUnits, 9);
    EXPECT_FALSE(hex);
    EXPECT_TRUE(s.KeepMarksOnLoad);
    EXPECT_FALSE(s.OverwriteWarning);
    EXPECT_EQ(language, 7);
    EXPECT_EQ(s.CalcPath, "/x/calc");
    EXPECT_EQ(s.File[0], "/a/b.bin");

    ASSERT_TRUE(SaveSettings(store, s, hex, language, 9));
    EXPECT_LT(fs::file_size(FileName()), 4096u);
    EXPECT_EQ(LoadFromFile().S.File[0], "/a/b.bin");
}

TEST_F(IniStore, NamesThatAreNoUtf8ComeBackByteForByte) {
    TSettings s;
    s.File = {"/data/\xFF\xFE.bin", "/data/caf\xE9.txt", "/data/ok-\xC3\xA4.bin", "",
              "/data/cut\xC3"};
    s.InitialDir = "/data/\x80\x81";
    {
        TIniSettingsStore store;
        ASSERT_TRUE(SaveSettings(store, s, true, 9, 0));
    }
    const TLoaded r = LoadFromFile();
    EXPECT_EQ(r.S.File, s.File);
    EXPECT_EQ(r.S.InitialDir, s.InitialDir);
    // A name that is UTF-8 stays readable text in the file.
    EXPECT_NE(ReadBytes(FileName()).find("File2=/data/ok-\xC3\xA4.bin"), std::string::npos);
}

TEST_F(IniStore, SavingWhereNoFolderCanBeMadeFails) {
    WriteBytes(Dir / "config", "a file where the folder should be");
    TIniSettingsStore store;
    EXPECT_FALSE(SaveSettings(store, TSettings{}, true, 9, 0));
}

constexpr uid_t Nobody = 65534;

// Runs body in a child process and answers its exit status. When the tests run as root, the
// child runs as nobody, who may not put a file in place of a device in /dev even should the
// store try.
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

struct stat Lstat(const std::string& name) {
    struct stat st {};
    ::lstat(name.c_str(), &st);
    return st;
}

// A settings name that stands for no regular file (a pipe, a device, a folder, or a link to
// one) is neither read nor written, and nothing waits on it: the start reads the defaults, the
// exit stores nothing, and the name is left as it was.
TEST(IniStoreTarget, ANameThatIsNoRegularFileIsNeitherReadNorWritten) {
    struct Case {
        const char* Name;
        std::function<void(const TTempFolder&)> Make; // makes "settings.conf"
        const char* Pipe;                             // the pipe to watch, if any
    };
    const auto link = [](const char* to) {
        return [to](const TTempFolder& dir) { fs::create_symlink(to, dir / "settings.conf"); };
    };
    const auto fifo = [](const TTempFolder& dir, const char* name) {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0666), 0);
    };
    const Case cases[] = {
        {"a pipe", [&](const TTempFolder& d) { fifo(d, "settings.conf"); }, "settings.conf"},
        {"a link to a pipe",
         [&](const TTempFolder& d) {
             fifo(d, "pipe");
             fs::create_symlink("pipe", d / "settings.conf");
         },
         "pipe"},
        {"a link to /dev/null", link("/dev/null"), nullptr},
        {"a link to /dev/zero", link("/dev/zero"), nullptr},
        {"a link in a loop",
         [](const TTempFolder& d) {
             fs::create_symlink("other.conf", d / "settings.conf");
             fs::create_symlink("settings.conf", d / "other.conf");
         },
         nullptr},
        {"a folder", [](const TTempFolder& d) { fs::create_directory(d / "settings.conf"); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder dir;
        c.Make(dir);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(dir.Path.c_str(), Nobody, Nobody), 0);
        }
        const std::vector<std::string> names = dir.Names();
        const struct stat before = Lstat(dir / "settings.conf");
        const std::string name = dir / "settings.conf";
        const auto target = [&] {
            return fs::is_symlink(name) ? fs::read_symlink(name).string() : std::string();
        };
        const std::string linkedTo = target();
        struct stat device {};
        ::stat(name.c_str(), &device);

        std::optional<TPipeWatch> watch;
        if (c.Pipe != nullptr) {
            watch.emplace(dir / c.Pipe);
        }
        const int status = InChild([&] {
            struct stat st {};
            if (::lstat(name.c_str(), &st) != 0) {
                return 1; // the child cannot see the name: it would test nothing
            }
            TIniSettingsStore store(name);
            TSettings s;
            bool hex = false;
            int language = 0;
            LoadSettings(store, {12, "/usr/bin/xcalc"}, s, hex, language);
            if (!hex || language != 12 || s.CalcPath != "/usr/bin/xcalc") {
                return 2;
            }
            // The exit's write is refused before anything is written: the key cannot be opened.
            if (store.BeginWrite()) {
                return 3;
            }
            return SaveSettings(store, s, hex, language, 0) ? 4 : 0;
        });
        const int readers = watch ? watch->Stop() : 0;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readers, 0);

        // Untouched: no new names (not even QSettings' lock file), the same kind of entry, a
        // link to the same place, and a device of the same numbers.
        EXPECT_EQ(dir.Names(), names);
        const struct stat after = Lstat(name);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(target(), linkedTo);
        struct stat deviceAfter {};
        ::stat(name.c_str(), &deviceAfter);
        EXPECT_EQ(deviceAfter.st_mode, device.st_mode);
        EXPECT_EQ(deviceAfter.st_rdev, device.st_rdev);
        if (c.Pipe != nullptr) {
            EXPECT_TRUE(S_ISFIFO(Lstat(dir / c.Pipe).st_mode));
        }
    }
}

// A link to a regular file (a configuration kept in a folder of links) is read and written
// through: the file it points to gets the values, and the link stays a link, whatever the file
// held before, and also where the file is still to be made.
TEST(IniStoreTarget, ALinkIsReadAndWrittenThroughAndStaysALink) {
    struct Case {
        const char* Name;
        const char* LinkTo; // relative to the link's folder
        std::optional<std::string> Held;
        std::int32_t Left; // what the start reads
    };
    const Case cases[] = {
        {"a file of values", "../dotfiles/vko.conf", "[General]\nLeft=5\nTop=6\n", 5},
        {"a file that cannot be parsed", "../dotfiles/vko.conf", "[General]\nLeft=5\nTop\n", 0},
        {"a file far too large", "../dotfiles/vko.conf",
         FileOfSize("Left=5\n", TIniSettingsStore::MaxFileSize + 1), 0},
        {"no file yet", "../dotfiles/new/vko.conf", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempFolder dir;
        fs::create_directories(dir / "config");
        fs::create_directories(dir / "dotfiles");
        const std::string link = dir / "config/1.0.conf";
        const std::string file = (dir.Path / "config" / c.LinkTo).lexically_normal().string();
        if (c.Held) {
            WriteBytes(file, *c.Held);
        }
        fs::create_symlink(c.LinkTo, link);

        TSettings s;
        bool hex = true;
        int language = 0;
        {
            TIniSettingsStore store(link);
            LoadSettings(store, {12, "/usr/bin/xcalc"}, s, hex, language);
            EXPECT_EQ(s.Left, c.Left);
            s.Left = 42;
            ASSERT_TRUE(SaveSettings(store, s, hex, language, 0));
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.LinkTo);
        EXPECT_NE(ReadBytes(file).find("Left=42"), std::string::npos);
        // Nothing else left behind beside the link or the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "config"), {}), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), {}), 1);
        TIniSettingsStore again(link);
        LoadSettings(again, {12, "/usr/bin/xcalc"}, s, hex, language);
        EXPECT_EQ(s.Left, 42);
    }
}

TEST(SystemDefaults, LanguageNumbers) {
    const std::pair<QLocale::Language, int> cases[] = {
        {QLocale::German, 7},    {QLocale::English, 9}, {QLocale::French, 12},
        {QLocale::Spanish, 10},  {QLocale::Dutch, 19},  {QLocale::C, 9},
        {QLocale::Esperanto, 9},
    };
    for (const auto& [language, number] : cases) {
        EXPECT_EQ(PrimaryLanguageNumber(language), number)
            << QLocale::languageToString(language).toStdString();
    }
}

TEST(SystemDefaults, CalculatorIsTheFirstFoundOnThePath) {
    TTempFolder a;
    TTempFolder b;
    const auto exe = [](const std::string& name, bool executable) {
        WriteBytes(name, "#!/bin/sh\n");
        std::filesystem::permissions(name,
                                     static_cast<std::filesystem::perms>(executable ? 0755 : 0644));
    };
    exe(a / "xcalc", true);
    exe(a / "gnome-calculator", false); // not executable: not a candidate
    exe(b / "kcalc", true);
    const QString path = QString::fromStdString(a.Path.string() + ":" + b.Path.string());
    EXPECT_EQ(FindCalculator(path), b / "kcalc"); // kcalc comes before xcalc in the list
    EXPECT_EQ(FindCalculator(QString::fromStdString(a.Path.string())), a / "xcalc");
    EXPECT_EQ(FindCalculator(QString::fromStdString(a.Path.string() + "/none")), "/usr/bin/xcalc");
    EXPECT_EQ(FindCalculator(QString()), "/usr/bin/xcalc");
}

} // namespace
