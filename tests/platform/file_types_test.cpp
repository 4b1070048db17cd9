// File types by name: what the provider tells about each kind of entry without opening any, and
// the guard that gives it to the file models of dialogs Qt builds by itself.

#include "platform/file_types.h"
#include "support/open_watch.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

struct FileTypes : ::testing::Test {
    QTemporaryDir Dir;
    std::unique_ptr<TOpenWatch> Watch;

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Write("plain", "no extension tells what this is");
        Write("notes.txt", "text");
        ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
        ASSERT_TRUE(QFile::link(Path("notes.txt"), Path("link.txt")));
        ASSERT_TRUE(QFile::link(Path("gone"), Path("dangling")));
        Watch = std::make_unique<TOpenWatch>(Dir.path().toStdString(), "pipe");
        ASSERT_TRUE(Watch->Ok());
    }

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }
    void Write(const char* name, const char* text) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

// The watch itself sees a read and a FIFO opened to read, and lets the reader through.
TEST_F(FileTypes, TheWatchSeesEveryOpening) {
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    plain.readAll();
    QFile pipe(Path("pipe"));
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly)) << "the watch plays the writer";
    // The writer notes it just after it let the reader go.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Watch->FifoReaderSeen(); }));
    EXPECT_EQ(Watch->Opened(), (std::set<std::string>{"plain", "pipe"}));
}

TEST_F(FileTypes, TypeAndIconComeFromTheNameAndTheKindAlone) {
    const TFileTypesByName types;
    const struct {
        const char* Name;
        QString Type;
    } cases[] = {
        {"plain", "File"},
        {"notes.txt", "plain text document"},
        {"link.txt", "plain text document"}, // a link to a file: by the link's name
        {"folder", "Folder"},
        {"dangling", "Shortcut"},
        {"pipe", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QFileInfo info(Path(c.Name));
        EXPECT_EQ(types.type(info), c.Type);
        EXPECT_FALSE(types.icon(info).isNull());
    }
    EXPECT_EQ(types.type(QFileInfo("/")), "Drive");
    EXPECT_EQ(Watch->Opened(), std::set<std::string>{});
    EXPECT_FALSE(Watch->FifoReaderSeen());
}

// A file dialog Qt makes by itself (as its static functions do) has the provider from its first
// look at a folder on, also when it starts on a file whose name does not tell its type.
TEST_F(FileTypes, TheGuardReachesTheFileDialogsQtMakes) {
    TFileTypeGuard guard;
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    for (const char* start : {"plain", "pipe"}) {
        SCOPED_TRACE(start);
        QFileDialog dialog(nullptr, "Save", Path(start));
        EXPECT_EQ(dialog.iconProvider(), guard.Provider());
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Every entry of the folder has been looked at once its type is known.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return model->type(model->index(Path("plain"))) == "File" &&
                   model->type(model->index(Path("pipe"))) == "Unknown";
        }));
    }
    EXPECT_EQ(Watch->Opened(), std::set<std::string>{});
    EXPECT_FALSE(Watch->FifoReaderSeen());
}

// Any other window with a file model (the print dialog's completer for its output file) gets
// the provider when it is shown, before anyone can type; a model already ours stays as it is.
TEST_F(FileTypes, TheGuardReachesTheModelsOfAWindowWhenItIsShown) {
    TFileTypeGuard guard;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* model = new QFileSystemModel(edit);
    model->setRootPath(Dir.path()); // it lists the folder at once
    edit->setCompleter(new QCompleter(model, edit));
    EXPECT_NE(model->iconProvider(), guard.Provider());
    window.show();
    EXPECT_EQ(model->iconProvider(), guard.Provider());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus(); // the completer pops up for the field with the focus

    QTest::keyClicks(edit, Dir.path() + "/p");
    // The one file that starts so (a pipe is listed by no one).
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->completer()->popup()->isVisible(); }));
    EXPECT_EQ(edit->completer()->currentCompletion().toStdString(), Path("plain").toStdString());
    EXPECT_EQ(Watch->Opened(), std::set<std::string>{});
}

} // namespace
