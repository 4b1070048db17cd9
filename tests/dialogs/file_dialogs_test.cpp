// The main window's real file dialogs and its print dialog, on a folder that holds a FIFO and a
// file whose name does not tell its type: going through the folder and typing names into the
// file name fields, with their completers popping up, opens none of those files, and the dialogs
// keep answering. (A file that blocks when read, /proc/kmsg to root, froze the editor.)

#include "app/editor_parts.h"
#include "core/editor_state.h"
#include "dialogs/dialog_shell.h"
#include "platform/deferred_host.h"
#include "platform/file_types.h"
#include "reports/print_dialog_data.h"
#include "support/open_watch.h"
#include "view/main_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

struct FileDialogs : ::testing::Test {
    TDeferredHost Host;
    TEditorState State{Host};
    std::unique_ptr<TEditorParts> Editor;
    TVkoEditorMainForm* Form = nullptr;
    QTemporaryDir Dir;
    std::unique_ptr<TOpenWatch> Watch;

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QFile plain(Path("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("nothing in its name tells what this is");
        plain.close();
        Watch = std::make_unique<TOpenWatch>(Dir.path().toStdString(), "pipe");
        ASSERT_TRUE(Watch->Ok());
        TMainFormSetup setup;
        setup.Host = &Host;
        Editor = std::make_unique<TEditorParts>(State, setup);
        Form = &Editor->Window();
        Editor->Dialogs().MessageHook = [](const std::string& text, TMsgDlgType, TMsgDlgButtons,
                                           int) {
            ADD_FAILURE() << "unexpected message: " << text;
            return mrOk;
        };
        Form->ApplyLanguage();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    }

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

    void ExpectNothingOpened() {
        EXPECT_EQ(Watch->Opened(), std::set<std::string>{});
        EXPECT_FALSE(Watch->FifoReaderSeen());
    }

    // Waits for a modal window of that kind on top.
    template <class T> static T* ModalOnTop() {
        T* found = nullptr;
        const bool up = QTest::qWaitFor([&] {
            found = qobject_cast<T*>(QApplication::activeModalWidget());
            return found != nullptr;
        });
        EXPECT_TRUE(up) << "the dialog came up";
        return found;
    }

    // Replaces what the field holds by text, typed key by key, and sees the event loop answer.
    static void Type(QLineEdit& field, const QString& text) {
        QCompleter* completer = field.completer();
        if (completer != nullptr && completer->popup()->isVisible()) {
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !completer->popup()->isVisible(); }));
        }
        // The keys go to the field of the active window, as a user's do.
        field.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(field.window()));
        field.setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));
        field.selectAll(); // the first key replaces what was there
        QTest::keyClicks(&field, text);
        QObject context;
        bool answered = false;
        QTimer::singleShot(0, &context, [&] { answered = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000)) << "the dialog answers";
    }

    // Types the start of the folder's file name and sees the completer offer it.
    void ExpectCompletion(QLineEdit& field) {
        Type(field, Dir.path() + "/p");
        QCompleter* completer = field.completer();
        ASSERT_NE(completer, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }));
        EXPECT_TRUE(completer->currentCompletion().endsWith("plain"))
            << completer->currentCompletion().toStdString();
    }

    // Goes through a file dialog on the folder as a user would, then cancels it.
    void UseFileDialog(QFileDialog& dialog) {
        const auto cancel = qScopeGuard([&dialog] { dialog.reject(); });
        EXPECT_NE(dynamic_cast<const TFileTypesByName*>(dialog.iconProvider()), nullptr);
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* list = dialog.findChild<QListView*>("listView");
        ASSERT_TRUE(model != nullptr && name != nullptr && list != nullptr);
        // Every entry of the folder has been looked at once its type shows.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return model->type(model->index(Path("plain"))) == "File"; }));
        ExpectCompletion(*name);
        Type(*name, Path("plain"));
        Type(*name, Path("pipe"));
        Type(*name, Dir.path() + "/");
        QTest::keyClick(name, Qt::Key_Return); // goes to the folder
        Type(*name, "pl");
        list->setFocus();
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_End, Qt::Key_Up}) {
            QTest::keyClick(list, key);
        }
    }
};

TEST_F(FileDialogs, OpenAndSaveReadNoFileToShowIt) {
    const struct {
        const char* Name;
        bool Save;
        TFileDialogRequest Request;
    } cases[] = {
        {"open on a file", false, {"Open", Path("plain").toStdString(), {}, {}, {}, true}},
        {"save in a folder", true, {"Save as", {}, Dir.path().toStdString(), {}, {}, false}},
        {"marks", true, {"Save marks as", {}, Dir.path().toStdString(), {"*.mrk"}, "mrk", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        bool used = false;
        QTimer::singleShot(0, Form, [&] {
            if (auto* dialog = ModalOnTop<QFileDialog>()) {
                UseFileDialog(*dialog);
                used = true;
            }
        });
        const std::optional<std::string> chosen =
            c.Save ? Form->ExecuteSaveDialog(c.Request) : Form->ExecuteOpenDialog(c.Request);
        EXPECT_TRUE(used);
        EXPECT_FALSE(chosen.has_value());
        ExpectNothingOpened();
    }
}

// The print dialog's output file field completes names from a file model of its own, which
// lists the home folder at once; its "..." button opens a file dialog Qt makes by itself.
TEST_F(FileDialogs, ThePrintDialogsOutputFileReadsNoFileToShowIt) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(Dir.path()));
    bool used = false;
    QTimer::singleShot(0, Form, [&] {
        used = true;
        auto* print = ModalOnTop<QPrintDialog>();
        ASSERT_NE(print, nullptr);
        const auto cancel = qScopeGuard([print] { print->reject(); });
        auto* output = print->findChild<QLineEdit*>("filename");
        auto* browse = print->findChild<QToolButton*>("fileBrowser");
        auto* printers = print->findChild<QComboBox*>("printers");
        ASSERT_TRUE(output != nullptr && browse != nullptr && printers != nullptr);
        // The last printer is the file.
        printers->setCurrentIndex(printers->count() - 1);
        ASSERT_TRUE(output->isEnabled());
        ExpectCompletion(*output);
        Type(*output, Path("pipe"));
        Type(*output, Path("plain"));

        // The file dialog opens on what the field holds.
        bool browsed = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                UseFileDialog(*dialog);
                browsed = true;
            }
        });
        poll.start();
        QMetaObject::invokeMethod(browse, &QToolButton::click, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return browsed; }, 30000));
    });
    TPrintDialogData data;
    EXPECT_FALSE(Editor->Dialogs().ExecutePrintDialog(data));
    qputenv("HOME", home);
    EXPECT_TRUE(used);
    ExpectNothingOpened();
}

} // namespace
