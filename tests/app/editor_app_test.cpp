// A whole run of the editor: start-up with a command-line file, shut-down writing the settings.

#include "app/editor_app.h"
#include "app/editor_parts.h"
#include "core/editor_state.h"
#include "dialogs/dialog_shell.h"
#include "support/pipe_watch.h"
#include "view/main_form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace {

// Each test gets its own configuration folder and data folder, so runs in one test share settings
// with each other but never with other tests or the user.
struct EditorRun : ::testing::Test {
    QTemporaryDir Config;
    QTemporaryDir Files;
    QString SettingsFile;

    EditorRun() {
        // Set before any run is started, so the editor's QSettings reads and writes below the
        // temporary folder instead of the user's real configuration.
        qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
        // The INI file the tests expect the editor to write at exit; tests check whether it exists
        // and read its keys back.
        SettingsFile = Config.path() + "/Quillmoran/Vantrokelmissory/1.0.conf";
    }
    // Writes the bytes and returns the full path; a failed open is recorded as a test failure, but
    // the path is still returned.
    QString MakeFile(const QString& name, const QByteArray& bytes) {
        const QString path = Files.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// Two arguments are given, but only the first is opened, and showing the window again must not
// open it a second time. At close, the settings changed during the run and the recent file are
// written, while the document itself is not saved.
TEST_F(EditorRun, LoadsTheFirstArgumentOnceAndStoresTheSettingsAtExit) {
    const QString first = MakeFile("first.bin", QByteArray("\x01\x02\x03\x04\x05", 5));
    const QString second = MakeFile("second.bin", QByteArray(40, 'x'));
    TEditorRun run;
    run.Arguments = {first.toStdString(), second.toStdString()};
    int questions = 0;
    run.OnShown = [&](TEditorParts& editor) {
        TVkoEditorMainForm& form = editor.Window();
        TEditorState& s = form.State();
        EXPECT_EQ(s.Doc.Size(), 5);
        EXPECT_EQ(form.windowTitle().toStdString(),
                  "Vantrokelmissory [" + first.toStdString() + "]");
        // One typed key makes exactly one change, so the checks after the hide and show below
        // expect the count still at 1 and the size still at 5.
        QTest::keyClick(&form, 'f'); // a change, so a reload would show
        EXPECT_EQ(s.Doc.ChangeCount(), 1);
        // Hiding and showing again goes through the show handling a second time; the command-line
        // file must not be opened again by it.
        form.hide();
        form.show();
        QTest::qWait(50);
        EXPECT_EQ(s.Doc.ChangeCount(), 1);
        EXPECT_EQ(s.Doc.Size(), 5);

        // Three settings are changed before closing, so the written file can be checked for each
        // of them.
        form.DecClick();
        form.DeutschMenuItemClick();
        form.Item("OptionPrintMarksUsingColorsMenuItem")->trigger();
        // Answers the single save question with No, so the close goes on without writing the
        // changed document; `questions` counts how often it was asked.
        editor.Dialogs().MessageHook = [&](const std::string&, TMsgDlgType, TMsgDlgButtons, int) {
            ++questions;
            return mrNo; // discard the change and quit
        };
        form.close();
    };
    // No settings file exists before the run, so any file found afterwards was written by this
    // run.
    EXPECT_FALSE(QFile::exists(SettingsFile));
    RunEditor(run);
    EXPECT_EQ(questions, 1);

    ASSERT_TRUE(QFile::exists(SettingsFile));
    QSettings ini(SettingsFile, QSettings::IniFormat);
    // QSettings hands the values back as text, so each is compared as a string.
    EXPECT_EQ(ini.value("Hex").toString(), "0");
    EXPECT_EQ(ini.value("Language").toString(), "7");
    EXPECT_EQ(ini.value("PrintMarksHatched").toString(), "0");
    EXPECT_EQ(ini.value("PrintMarksUsingColors").toString(), "1");
    EXPECT_EQ(ini.value("DoNotPrintMarks").toString(), "0");
    // File0 is the opened file; an empty File1 shows that the second argument was neither opened
    // nor recorded.
    EXPECT_EQ(ini.value("File0").toString(), first);
    EXPECT_EQ(ini.value("File1").toString(), "");
    QFile original(first);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Because the save question was answered No, the file still holds its five original bytes
    // despite the typed change.
    EXPECT_EQ(original.readAll(), QByteArray("\x01\x02\x03\x04\x05", 5)); // nothing was saved
}

// Sees every paint of the byte grid, and what the window held when it came.
class TGridPaints : public QObject {
public:
    // The document size and the window title at the moment of one paint.
    struct TPaint {
        std::int64_t Size;
        QString Title;
    };
    std::vector<TPaint> Paints;

    // Records paints of any widget whose parent is named LumoBox, and returns false so every event
    // still reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->parent() != nullptr &&
            widget->parent()->objectName() == "LumoBox") {
            auto* form = qobject_cast<TVkoEditorMainForm*>(widget->window());
            Paints.push_back({form->State().Doc.Size(), form->windowTitle()});
        }
        return false;
    }
};

// A long load must not leave a blank window: the empty grid is on the screen first.
TEST_F(EditorRun, TheWindowPaintsItsEmptyGridBeforeItOpensTheCommandLineFile) {
    const QString name = MakeFile("doc.bin", QByteArray(1000, 'd'));
    TGridPaints paints;
    // Installed on the whole application so it sees the paints of widgets inside the editor's
    // window.
    qApp->installEventFilter(&paints);
    TEditorRun run;
    run.Arguments = {name.toStdString()};
    std::vector<TGridPaints::TPaint> beforeStart;
    std::int32_t sizeAtStart = -1;
    run.OnShown = [&](TEditorParts& editor) {
        TVkoEditorMainForm& form = editor.Window();
        // A copy of the paints that happened before the hook was reached; later paints keep being
        // added to `paints.Paints`.
        beforeStart = paints.Paints;
        sizeAtStart = form.State().Doc.Size();
        QTest::qWait(50);
        form.close();
    };
    RunEditor(run);
    // Removed before `paints` is destroyed at the end of the test.
    qApp->removeEventFilter(&paints);
    // The hook already sees the 1000-byte document, yet the first recorded paint shows size 0 and
    // a bare title, so the grid was painted before the file was opened.
    ASSERT_FALSE(beforeStart.empty()) << "the file was opened before the first paint";
    EXPECT_EQ(beforeStart.front().Size, 0);
    EXPECT_EQ(beforeStart.front().Title, "Vantrokelmissory");
    EXPECT_EQ(sizeAtStart, 1000);                        // opened by the time the run goes on
    ASSERT_GT(paints.Paints.size(), beforeStart.size()); // and the loaded document is painted
    EXPECT_EQ(paints.Paints.back().Size, 1000);
}

// What the window had on the screen when it was shown, run after run.
TEST_F(EditorRun, AStoredPlacementComesBackExactly) {
    std::vector<std::pair<QPoint, QSize>> shown;
    // Four runs share one configuration folder; only run 0 moves and enlarges the window, and runs
    // 1 to 3 show what was stored.
    for (int run = 0; run < 4; ++run) {
        TEditorRun r;
        r.OnShown = [&](TEditorParts& editor) {
            TVkoEditorMainForm& form = editor.Window();
            QTest::qWait(50);
            shown.push_back({form.pos(), form.size()});
            if (run == 0) {
                // Moves the window to 130,70 and makes it 120 pixels taller; the wait lets the
                // window system apply this before the close stores it.
                form.move(130, 70); // the user places it once
                form.resize(form.width(), form.height() + 120);
                QTest::qWait(50);
            }
            form.close();
        };
        RunEditor(r);
    }
    ASSERT_EQ(shown.size(), 4u);
    // Runs 2 and 3 must match run 1 exactly, so repeated storing and restoring does not let the
    // placement drift.
    EXPECT_EQ(shown[2], shown[1]);
    EXPECT_EQ(shown[3], shown[1]);
    EXPECT_EQ(shown[1].first, QPoint(130, 70));
    EXPECT_GT(shown[1].second.height(), shown[0].second.height());
}

TEST_F(EditorRun, AnyStoredPlacementGivesAUsableWindowOnTheScreen) {
    // A first run that closes at once creates the settings file, so each case below overwrites
    // only the four placement keys of an existing file.
    RunEditor(
        TEditorRun{{}, [](TEditorParts& editor) { editor.Window().close(); }}); // stores the units
    struct Case {
        const char* name;
        const char *left, *top, *width, *height;
    };
    const Case cases[] = {
        {"width 0", "10", "10", "0", "400"},
        {"negative width and height", "10", "10", "-200", "-1"},
        {"far off the right and bottom", "99999", "99999", "540", "450"},
        {"off the left and top", "-5000", "-5000", "540", "450"},
        {"32-bit limits", "2147483647", "2147483647", "2147483647", "2147483647"},
        {"32-bit minimum", "-2147483648", "-2147483648", "-2147483648", "-2147483648"},
    };
    for (const Case& c : cases) {
        {
            // Scoped so this QSettings writes to disk in its destructor before the editor starts
            // and reads the file.
            QSettings ini(SettingsFile, QSettings::IniFormat);
            // Given as text, as a hand-edited file would hold them, so values beyond the 32-bit
            // range reach the editor's own parsing.
            ini.setValue("Left", c.left);
            ini.setValue("Top", c.top);
            ini.setValue("Width", c.width);
            ini.setValue("Height", c.height);
        }
        bool shown = false;
        RunEditor(TEditorRun{{}, [&](TEditorParts& editor) {
                                 TVkoEditorMainForm& form = editor.Window();
                                 QTest::qWait(20);
                                 shown = true;
                                 // Whatever was stored, the window must be visible, wider than 100
                                 // pixels, show at least one line and have both frame corners on
                                 // its screen.
                                 const QRect screen = form.screen()->geometry();
                                 EXPECT_TRUE(form.isVisible()) << c.name;
                                 EXPECT_GT(form.width(), 100) << c.name;
                                 EXPECT_GE(form.State().Geo.VisibleLines, 1) << c.name;
                                 EXPECT_TRUE(screen.contains(form.frameGeometry().topLeft()))
                                     << c.name;
                                 EXPECT_TRUE(screen.contains(form.frameGeometry().bottomRight()))
                                     << c.name;
                                 form.close();
                             }});
        // Fails the case if the hook never ran, for example if the editor did not show its window.
        EXPECT_TRUE(shown) << c.name;
    }
}

// A Linux file name is bytes: one that is no UTF-8 opens from the command line, is stored as it
// is and opens again from the recent files of the next run.
TEST_F(EditorRun, ANameThatIsNoUtf8OpensAndComesBackFromTheSettings) {
    // Built as a std::string so the raw bytes 0xE9 and 0xFF reach the file system without any text
    // conversion.
    const std::string name = Files.path().toStdString() + "/caf\xE9-\xFF.bin";
    // Writes five bytes, matching the size check below.
    std::ofstream(name, std::ios::binary) << "bytes";
    TEditorRun first;
    first.Arguments = {name};
    first.OnShown = [&](TEditorParts& editor) {
        TVkoEditorMainForm& form = editor.Window();
        EXPECT_EQ(form.State().Doc.Size(), 5);
        // The recent-file entry must hold exactly the same bytes as the name on disk.
        EXPECT_EQ(form.State().Settings.File[0], name);
        // Only the prefix of the title is checked, because how the name part is shown depends on
        // its conversion to text.
        EXPECT_TRUE(form.windowTitle().startsWith("Vantrokelmissory ["))
            << form.windowTitle().toStdString();
        form.close();
    };
    RunEditor(first);

    TEditorRun second;
    second.OnShown = [&](TEditorParts& editor) {
        TVkoEditorMainForm& form = editor.Window();
        EXPECT_EQ(form.State().Settings.File[0], name);
        // The second run opens the file through its recent-file menu item, which only works if the
        // stored bytes lead back to the same file.
        form.Item("File0MenuItem")->trigger();
        EXPECT_EQ(form.State().Doc.Size(), 5);
        form.close();
    };
    RunEditor(second);
}

// A settings file that is a pipe holds up neither the start nor the end of a run, and is still
// the same pipe afterwards, with nothing beside it.
TEST_F(EditorRun, ASettingsFileThatIsAPipeIsLeftAlone) {
    // The folder must exist first, because mkfifo does not create parent folders.
    const QString folder = Config.path() + "/Quillmoran/Vantrokelmissory";
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string pipe = SettingsFile.toStdString();
    // The pipe takes the place of the settings file, and no process reads or writes it apart from
    // the editor.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TPipeWatch watch(pipe);
    bool shown = false;
    RunEditor(TEditorRun{{}, [&](TEditorParts& editor) {
                             TVkoEditorMainForm& form = editor.Window();
                             shown = true;
                             // Changes a setting, so the editor tries to store settings at exit.
                             form.DecClick(); // a setting that would be stored
                             form.close();
                         }});
    EXPECT_TRUE(shown);
    EXPECT_EQ(watch.Stop(), 0);
    struct stat st {};
    // lstat reports the entry itself, so this shows the pipe was not replaced by a regular file or
    // a link.
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // QDir::System is needed for the FIFO to be listed at all; the single entry shows that no
    // temporary or side file was left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"1.0.conf"});
}

// Runs the real editor binary and kills it, so none of its exit handling runs.
TEST_F(EditorRun, AKilledRunStoresNothing) {
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", Config.path());
    editor.setProcessEnvironment(env);
    editor.start(VKO_EDITOR_BINARY, {});
    ASSERT_TRUE(editor.waitForStarted(10000));
    // Gives the editor time to finish starting; the state check ensures the kill hits a running
    // editor, not one that already quit.
    QTest::qWait(1500);
    ASSERT_EQ(editor.state(), QProcess::Running);
    // On Unix, QProcess::kill sends SIGKILL, which the editor cannot catch.
    editor.kill();
    editor.waitForFinished(10000);
    EXPECT_FALSE(QFile::exists(SettingsFile));
}

} // namespace
