// The main window offscreen, driven with real key and mouse events.

#include "app/editor_parts.h"
#include "core/display_char.h"
#include "core/editor_state.h"
#include "core/goto_form_data.h"
#include "core/insert_bytes_form_data.h"
#include "core/status_text.h"
#include "dialogs/dialog_shell.h"
#include "dialogs/help_form.h"
#include "files/clipboard_form_data.h"
#include "platform/deferred_host.h"
#include "reports/print_dialog_data.h"
#include "search/find_form_data.h"
#include "support/scripted_processes.h"
#include "support/small_file_system.h"
#include "view/form_document.h"
#include "view/lumo_box.h"
#include "view/lumo_main_panel.h"
#include "view/main_form.h"
#include "view/swatch_menu_style.h"
#include "widgets/speed_button.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a fresh editor built on State and the deferred host. The constructor swaps the
// modal dialogs for hooks: every message is recorded and answered with mrNo, and any file dialog
// fails the test. Form is taken from Editor and is used only while the fixture holds Editor.
struct MainForm : ::testing::Test {
    TDeferredHost Host;
    // Host is declared before State, so it is constructed first; State receives it at
    // construction, and swapping the two declarations would hand State an unconstructed host.
    TEditorState State{Host};
    // Held through a pointer so it can be built in the constructor body, after the setup that
    // names the host.
    std::unique_ptr<TEditorParts> Editor;
    TVkoEditorMainForm* Form = nullptr;
    // Texts of the message dialogs in the order they were shown. Tests compare the whole list to
    // prove which messages appeared and that no others did.
    std::vector<std::string> Messages;

    MainForm() {
        TMainFormSetup setup;
        setup.Host = &Host;
        Editor = std::make_unique<TEditorParts>(State, setup);
        Form = &Editor->Window();
        // Answering mrNo to every message lets a question end without a modal window, and the
        // recorded text shows which question was asked.
        Editor->Dialogs().MessageHook = [this](const std::string& text, TMsgDlgType, TMsgDlgButtons,
                                               int) {
            Messages.push_back(text);
            return mrNo;
        };
        // A test that expects a file dialog replaces this hook; otherwise any request for one
        // fails the current test.
        Editor->Dialogs().FileDialogHook = [](const TFileDialogRequest&, bool) {
            ADD_FAILURE() << "no file dialog expected";
            return std::optional<std::string>();
        };
        // Captions are applied before showing, and the wait for exposure lets the first layout
        // settle before any size or position is measured.
        Form->ApplyLanguage();
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form));
    }

    // Replaces the document as a load does.
    void Load(const Bytes& bytes, const Bytes& marks = {}) {
        // The marks, when given, are the per-byte mark colours loaded with the bytes; an empty
        // list loads no marks.
        LoadIntoForm(State, *Form, bytes, marks);
    }

    // The key is sent to the form itself as a press and release, not to a focused child. It is
    // taken as int so callers can pass Qt::Key values directly.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(Form, static_cast<Qt::Key>(key), mods);
    }
    // Each character is sent through its Latin-1 code, so this helper suits only plain ASCII keys;
    // TypeText below covers other characters.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(Form, c.toLatin1());
        }
    }
    // The cursor as a grid cell: the column within the line, then the line number.
    TGridCell Cursor() const { return {State.Geo.CursorColumn, State.Geo.CursorLine}; }
    // Status panel 0 shows the position, 1 the value and 2 the distance or progress, as the tests
    // below check.
    QString Status(int i) const { return Form->StatusPanel(i).text(); }
    // Everything around the grid rows: menu bar, status bar, speed panel, and the panel frame
    // counted once for the top and once for the bottom.
    int ChromeHeight() const {
        return Form->menuBar()->height() + Form->statusBar()->height() +
               Form->SpeedPanelWidget().height() + 2 * Form->Panel().frameWidth();
    }
};

// --- layout ---

TEST_F(MainForm, WindowHugsTheGridAndSnapsBack) {
    // 3200 bytes make 200 lines of 16, more than fit on screen, so the window's height is set by
    // whole visible lines rather than by the document.
    Load(Bytes(16 * 200, 7));
    const TGridGeometry& g = State.Geo;
    const QSize hugged = Form->size();
    EXPECT_EQ(hugged.height(), ChromeHeight() + (g.VisibleLines + 1) * g.LineHeight - 1);
    EXPECT_EQ(Form->Panel().width(), hugged.width());

    // Fifty pixels wider and seven taller, less than one line. After the events are processed, the
    // width returns to the grid's and the height to whole lines.
    Form->resize(hugged.width() + 50, hugged.height() + 7);
    QTest::qWait(20);
    EXPECT_EQ(Form->width(), hugged.width());
    EXPECT_EQ(Form->height(), ChromeHeight() + (g.VisibleLines + 1) * g.LineHeight - 1);

    const int lines = g.VisibleLines;
    // Three lines and five pixels more: the window keeps the three lines, drops the five pixels
    // and ends on the same formula with the larger VisibleLines.
    Form->resize(hugged.width(), hugged.height() + 3 * g.LineHeight + 5);
    QTest::qWait(20);
    EXPECT_EQ(g.VisibleLines, lines + 3);
    EXPECT_EQ(Form->height(), ChromeHeight() + (g.VisibleLines + 1) * g.LineHeight - 1);
}

TEST_F(MainForm, NarrowerWhileTheScrollBarIsHidden) {
    // One line of 16 bytes fits, so no vertical scroll bar is shown and this width is the base.
    Load(Bytes(16, 1));
    const int fits = Form->width();
    EXPECT_FALSE(Form->View().verticalScrollBar()->isVisible());
    Load(Bytes(16 * 200, 1)); // as many address digits as 16 bytes
    EXPECT_TRUE(Form->View().verticalScrollBar()->isVisible());
    // With the scroll bar shown, the window grows by exactly the bar's size hint, since the
    // address column keeps its width.
    EXPECT_EQ(Form->width(), fits + Form->View().verticalScrollBar()->sizeHint().width());
    Load(Bytes(16, 1));
    // Back to one line: the bar goes away and the window shrinks to the base width again.
    EXPECT_EQ(Form->width(), fits);
}

TEST_F(MainForm, ModeSwitchKeepsTheCursorByte) {
    Load(Bytes(5000, 3));
    State.Geo.SetCursorToByte(1000, false, true);
    const int hexWidth = Form->width();
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(State.Geo.HexMode);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 1000);
    EXPECT_EQ(Cursor(), (TGridCell{0, 100}));
    EXPECT_LE(State.Geo.TopLine, 100);
    EXPECT_GT(State.Geo.TopLine + State.Geo.VisibleLines, 100);
    // Decimal mode is narrower than hex here, and the Dec menu item is checked to match the mode.
    EXPECT_LT(Form->width(), hexWidth);
    EXPECT_TRUE(Form->Item("OptionDecMainMenuItem")->isChecked());

    // The second argument is true here, and the check after Ctrl+H expects the cursor still in the
    // character area on the same byte, with the width back to the hex width.
    State.Geo.SetCursorToByte(1003, true, true);
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 1003);
    EXPECT_TRUE(State.Geo.InCharArea(State.Geo.CursorColumn));
    EXPECT_EQ(Form->width(), hexWidth);
}

// Seventeen equal slots run across the panel. The Open button centres on the first slot boundary
// and the decimal button near the sixteenth, each within one pixel.
TEST_F(MainForm, SpeedButtonsSpreadOverThePanel) {
    const TModernSpeedButton* open = Form->SpeedButton("OpenSB");
    const TModernSpeedButton* dec = Form->SpeedButton("DecSpeedButton");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(dec, nullptr);
    const int w = Form->SpeedPanelWidget().width();
    EXPECT_NEAR(open->x() + open->width() / 2.0, w * 1.0 / 17, 1.0);
    EXPECT_NEAR(dec->x() + dec->width() / 2.0, w * 16.1 / 17, 1.0);
    // (37 - 24) / 2 + 1 is 13 / 2 = 6 in integer division, plus 1, so the buttons sit at y = 7.
    EXPECT_EQ(open->y(), (37 - 24) / 2 + 1);
}

// No fixture here: each case builds its own editor, because FirstInstance and DialogBaseUnits take
// effect only when the window is constructed.
TEST(MainFormPlacement, StoredPlaceSecondCopyAndScreenEdges) {
    struct Case {
        const char* name;
        bool first;
        std::int32_t left, top;
        bool sameUnits;
    };
    const Case cases[] = {
        {"stored place restored", true, 100, 120, true},
        {"stored place of another dialog font ignored", true, 100, 120, false},
        {"second copy moved aside", false, 100, 120, true},
        {"pulled back from the right and bottom edges", true, 100000, 100000, true},
    };
    for (const Case& c : cases) {
        TDeferredHost host;
        TEditorState state(host);
        state.Settings.Left = c.left;
        state.Settings.Top = c.top;
        state.Settings.Width = 500;
        state.Settings.Height = 400;
        // The stored units are compared with those given in the setup. Only equal values let the
        // stored place be used, and the second case gives different ones.
        state.Settings.DialogBaseUnits = 0x000F0006;
        TMainFormSetup setup;
        setup.Host = &host;
        setup.FirstInstance = c.first;
        setup.DialogBaseUnits = c.sameUnits ? 0x000F0006 : 0x00100007;
        TEditorParts editor(state, setup);
        TVkoEditorMainForm& form = editor.Window();
        const QPoint at = form.pos();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The branches are checked in order. Differing units only require that the stored place is
        // not taken; a place beyond the screen requires the frame to end at the screen's right and
        // bottom edges; otherwise a first copy sits exactly at the stored place.
        if (!c.sameUnits) {
            EXPECT_NE(at, QPoint(c.left, c.top)) << c.name;
        } else if (c.left > screen.width()) {
            // Against the size the window took: the grid's width, whole lines, its frame.
            EXPECT_EQ(at.x() + form.frameGeometry().width(), screen.width()) << c.name;
            EXPECT_EQ(at.y() + form.frameGeometry().height(), screen.height()) << c.name;
        } else if (c.first) {
            EXPECT_EQ(at, QPoint(c.left, c.top)) << c.name;
        } else {
            // A second copy is moved aside from the stored place by between 8 and 40 pixels on
            // each axis, always in a multiple of 8.
            const QPoint step = at - QPoint(c.left, c.top);
            for (const int d : {step.x(), step.y()}) {
                EXPECT_TRUE(d >= 8 && d <= 40 && d % 8 == 0) << c.name << " moved by " << d;
            }
        }
    }
}

// --- language ---

std::vector<QString> AllTexts(const TVkoEditorMainForm& form) {
    // A snapshot of every action as name=text and every speed button as name=hint, with + or - for
    // visibility. It is sorted so that comparisons do not depend on the order of the children.
    std::vector<QString> texts;
    for (QAction* a : form.findChildren<QAction*>()) {
        texts.push_back(a->objectName() + "=" + a->text());
    }
    for (TModernSpeedButton* b : form.findChildren<TModernSpeedButton*>()) {
        texts.push_back(b->objectName() + "=" + b->Hint() + (b->isVisibleTo(&form) ? "+" : "-"));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(MainForm, LanguageSwitchesEveryTextAndBack) {
    // Taken in English first, so the round trip through German can be compared with it as a whole.
    const std::vector<QString> english = AllTexts(*Form);
    Form->Item("DeutschMenuItem")->trigger();
    const std::vector<QString> german = AllTexts(*Form);
    EXPECT_NE(german, english);
    EXPECT_EQ(Form->Menu("FileMainMenuItem")->title(), "&Datei");
    EXPECT_EQ(Form->Item("EditRedoMainMenuItem")->text(), "&Wiederrufen \tUmsch+Strg+Z");
    EXPECT_TRUE(Form->Item("DeleteBytesMainMenuItem")->text().endsWith("\tUmsch+Entf"));
    EXPECT_TRUE(Form->Item("AppendByteMainMenuItem")->text().endsWith("\tStrg+Einfg"));
    EXPECT_TRUE(Form->Item("FindNextMainMenuItem")->text().endsWith("\tF3"));
    EXPECT_TRUE(Form->Item("DeutschMenuItem")->isChecked());
    // The German caption set shows a different decimal button (DezSpeedButton) and hides the
    // English one; the snapshot's +/- marks record this swap too.
    EXPECT_TRUE(Form->SpeedButton("DezSpeedButton")->isVisibleTo(Form));
    EXPECT_FALSE(Form->SpeedButton("DecSpeedButton")->isVisibleTo(Form));
    EXPECT_EQ(Form->ValuePrefix(), "Wert:");

    Form->Item("EnglishMenuItem")->trigger();
    // The whole snapshot, including button visibility, must equal the English one again, so no
    // text is left in German after switching back.
    EXPECT_EQ(AllTexts(*Form), english);
    EXPECT_EQ(Form->Item("EditRedoMainMenuItem")->text(), "&Redo \tShift+Ctrl+Z");
    EXPECT_TRUE(Form->Item("DeleteBytesMainMenuItem")->text().endsWith("\tShift+Del"));
    EXPECT_TRUE(Form->Item("AppendByteMainMenuItem")->text().endsWith("\tCtrl+Ins"));
    EXPECT_EQ(State.Language, LangEnglish);
}

// --- keys, typing and the status bar ---

TEST_F(MainForm, TypingThroughTheKeyboard) {
    // The bytes 4F 00 C7 in hex mode. Right moves to the second digit of byte 0, and typing a
    // there replaces the low nibble, giving 0x4A, and moves on to column 2, the first digit of
    // byte 1.
    Load({0x4F, 0x00, 199});
    Key(Qt::Key_Right);
    Type("a"); // second digit of 4F
    EXPECT_EQ(State.Doc.ByteAt(0), 0x4A);
    EXPECT_EQ(Cursor(), (TGridCell{2, 0}));
    // g is not a hex digit: one beep, and nothing changes.
    Type("g");
    EXPECT_EQ(Form->BeepCount, 1);
    Key(Qt::Key_Tab); // the same byte's character
    EXPECT_EQ(Cursor(), (TGridCell{33, 0}));
    // Z is written into byte 1 from its character column. The cursor advances to byte 2's
    // character, which is why Shift+Tab then lands on byte 2's first digit at column 4.
    Type("Z");
    EXPECT_EQ(State.Doc.ByteAt(1), 'Z');
    Key(Qt::Key_Backtab, Qt::ShiftModifier); // what the keyboard sends for Shift+Tab
    EXPECT_EQ(Cursor(), (TGridCell{4, 0}));
    // Neither Tab nor Shift+Tab moves keyboard focus away from the form.
    EXPECT_EQ(Form->focusWidget() == nullptr || Form->focusWidget() == Form, true);

    // In decimal mode, a 2 on the hundreds digit of 199 would make 299, which is beyond a byte.
    // The result is 255, with one beep.
    Key(Qt::Key_D, Qt::ControlModifier); // decimal: 199 on the hundreds digit of byte 2
    State.Geo.SetCursorToByte(2, false, true);
    Form->BeepCount = 0;
    Type("2");
    EXPECT_EQ(State.Doc.ByteAt(2), 255);
    EXPECT_EQ(Form->BeepCount, 1);
}

// Typed text as the keyboard delivers it: a key event carrying the character.
void TypeText(QWidget* w, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

// Each case loads 00, before, 00 and types on byte 1. A refused key must leave the byte, the undo
// history and the cursor unchanged and beep; an accepted key adds an undo step and moves one
// column right.
TEST_F(MainForm, TypingRules) {
    struct Case {
        const char* name;
        bool hex;
        std::uint8_t before;
        std::int32_t digit; // digit position in the cell; -1: the character area
        QString key;
        int after; // -1: refused
        bool beep;
    };
    const Case cases[] = {
        {"hex high nibble", true, 0x12, 0, "4", 0x42, false},
        {"hex low nibble, lower case", true, 0x4F, 1, "a", 0x4A, false},
        {"hex refuses g", true, 0x4F, 0, "g", -1, true},
        {"dec hundreds 2 over 199", false, 199, 0, "2", 255, true},
        {"dec hundreds 3 refused", false, 199, 0, "3", -1, true},
        {"dec hundreds 1", false, 99, 0, "1", 199, false},
        {"dec tens 5 under 250", false, 250, 1, "5", 250, false},
        {"dec tens 6 refused under 250", false, 250, 1, "6", -1, true},
        {"dec tens 0 under 255", false, 255, 1, "0", 205, false},
        {"dec ones 5 under 255", false, 255, 2, "5", 255, false},
        {"dec ones 6 refused under 255", false, 255, 2, "6", -1, true},
        {"dec ones 9 under 245", false, 245, 2, "9", 249, false},
        {"dec refuses letters", false, 5, 2, "x", -1, true},
        {"character", true, 0, -1, "Z", 'Z', false},
        {"character in Windows-1252", true, 0, -1, QString::fromUtf8("\u20AC"), 0x80, false},
        {"character outside Windows-1252", false, 7, -1, QString::fromUtf8("\u4E2D"), -1, true},
    };
    for (const Case& c : cases) {
        if (State.Geo.HexMode != c.hex) {
            // The mode is switched before Load, so every case starts from a freshly loaded
            // document with nothing to undo.
            Key(c.hex ? Qt::Key_H : Qt::Key_D, Qt::ControlModifier);
        }
        Load({0, c.before, 0});
        const TGridGeometry& g = State.Geo;
        // Byte 1's digits start at CharsPerCell, since byte 0 fills the columns before it. Byte
        // 1's character is at NumberColumns() + 1, because byte 0's character is at
        // NumberColumns().
        const std::int32_t column = c.digit < 0 ? g.NumberColumns() + 1 : g.CharsPerCell + c.digit;
        State.Geo.PlaceCursor(column, 0, true);
        Form->BeepCount = 0;
        TypeText(Form, c.key);
        // The decimal cases show the per-digit limit. A tens 5 under 250 keeps 250, but a 6 would
        // make 260 and is refused; a ones 6 under 255 would make 256 and is refused.
        EXPECT_EQ(State.Doc.ByteAt(1), c.after < 0 ? c.before : c.after) << c.name;
        EXPECT_EQ(Form->BeepCount, c.beep ? 1 : 0) << c.name;
        EXPECT_EQ(State.Actions.CanUndo(), c.after >= 0) << c.name;
        EXPECT_EQ(g.CursorColumn, c.after >= 0 ? column + 1 : column) << c.name;
    }
}

// The text a keyboard sends with these keys is a control character; none of them may become a
// byte, whether their own item is enabled, disabled or missing.
TEST_F(MainForm, EditingAndNavigationKeysNeverTypeAByte) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        int beeps = 0;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {"shift+del (delete bytes, cancelled)", Qt::Key_Delete, Qt::ShiftModifier, "\x7f"},
        {"shift+ctrl+del", Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier, "\x7f"},
        {"escape", Qt::Key_Escape, none, "\x1b"},
        {"return", Qt::Key_Return, none, "\r"},
        {"enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
        {"shift+return", Qt::Key_Return, Qt::ShiftModifier, "\r"},
        {"shift+backspace", Qt::Key_Backspace, Qt::ShiftModifier, "\b"},
        {"shift+ins (insert bytes, cancelled)", Qt::Key_Insert, Qt::ShiftModifier, ""},
        // No other byte has the cursor byte's value: the walk beeps.
        {"shift+right (next identical byte)", Qt::Key_Right, Qt::ShiftModifier, "", 1},
        {"f1 (help, disabled)", Qt::Key_F1, none, ""},
        {"pause", Qt::Key_Pause, none, ""},
        {"alt+a", Qt::Key_A, Qt::AltModifier, "a"},
        {"ctrl+a", Qt::Key_A, Qt::ControlModifier, "\x01"},
    };
    // Both dialog hooks return 2, which the case names for shift+del and shift+ins treat as a
    // cancel, so neither command changes the document.
    Editor->Dialogs().GotoFormHook = [](TGotoFormData&) { return 2; };
    Editor->Dialogs().InsertBytesFormHook = [](TInsertBytesFormData&) { return 2; };
    for (const bool chars : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (chars ? " in the characters" : " in the numbers"));
            Load({0x30, 0x31, 0x32});
            State.Geo.PlaceCursor(chars ? State.Geo.NumberColumns() + 1 : 2, 0, true);
            const TGridCell at = Cursor();
            Form->BeepCount = 0;
            // The key goes out with the control text a keyboard attaches to it, so the form sees
            // text that is not a printable character.
            QTest::sendKeyEvent(QTest::Click, Form, c.key, QString::fromLatin1(c.text), c.mods);
            EXPECT_EQ(State.Doc.Size(), 3);
            EXPECT_EQ(State.Doc.BytesOf(0, 3), (Bytes{0x30, 0x31, 0x32}));
            EXPECT_FALSE(State.Actions.CanUndo());
            EXPECT_EQ(Form->BeepCount, c.beeps);
            EXPECT_EQ(Cursor(), at);
        }
    }
    // A printable character still types, from the keypad too.
    Load({0x30, 0x31, 0x32});
    // NumberColumns() is byte 0's character column, so the keypad 7 is typed as a character and
    // writes '7' into byte 0.
    State.Geo.PlaceCursor(State.Geo.NumberColumns(), 0, true);
    QTest::sendKeyEvent(QTest::Click, Form, Qt::Key_7, "7", Qt::KeypadModifier);
    EXPECT_EQ(State.Doc.ByteAt(0), '7');
}

// Typing on the last byte writes it and leaves the cursor there, also when the last line is full
// (where a step to the right would wrap to the line's first byte).
TEST_F(MainForm, TypingOnTheLastByteStaysThere) {
    struct Case {
        const char* name;
        bool hex;
        bool chars;
        std::int32_t size;
        const char* keys;
        std::uint8_t last; // the last byte afterwards; every other byte keeps 0x11
    };
    const Case cases[] = {
        {"hex, short last line", true, false, 2, "ab", 0x1B},
        {"hex, full last line", true, false, 16, "ab", 0x1B},
        {"hex, two full lines", true, false, 32, "9c", 0x1C},
        {"hex characters, full last line", true, true, 16, "ab", 'b'},
        {"decimal, full last line", false, false, 10, "23", 13},
        {"decimal characters, full last line", false, true, 20, "xy", 'y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is switched before Load, so the End and column arithmetic below uses the
        // geometry of the case's mode.
        if (State.Geo.HexMode != c.hex) {
            Key(c.hex ? Qt::Key_H : Qt::Key_D, Qt::ControlModifier);
        }
        Load(Bytes(static_cast<std::size_t>(c.size), 0x11));
        const TGridGeometry& g = State.Geo;
        if (c.chars) {
            State.Geo.PlaceCursor(g.NumberColumns(), 0, true);
        }
        Key(Qt::Key_End);
        const std::int32_t b = (c.size - 1) % g.BytesPerLine;
        const TGridCell end{c.chars ? g.NumberColumns() + b
                                    : b * g.CharsPerCell + g.CharsPerCell - 1,
                            (c.size - 1) / g.BytesPerLine};
        EXPECT_EQ(Cursor(), end);
        // On the last digit, the first key sets that digit and the second one replaces it again.
        // For example, hex a then b gives 0x1A and then 0x1B; decimal 2 then 3 gives 12 and then
        // 13.
        Type(c.keys);
        Bytes expected(static_cast<std::size_t>(c.size), 0x11);
        expected.back() = c.last;
        EXPECT_EQ(State.Doc.BytesOf(0, State.Doc.Size()), expected);
        EXPECT_EQ(Cursor(), end);
        // Right on the last byte still wraps as the navigation keys do.
        Key(Qt::Key_Right);
        // Right from the last byte wraps to the start of the same line, as the full-line
        // navigation cases show, so only the line is checked.
        EXPECT_EQ(Cursor().Line, end.Line);
    }
}

TEST_F(MainForm, NavigationKeys) {
    struct Case {
        const char* name;
        std::int32_t size;
        TGridCell from;
        int key;
        Qt::KeyboardModifiers mods;
        TGridCell to;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {"right at the end of a full line wraps", 48, {31, 0}, Qt::Key_Right, none, {0, 1}},
        {"right on the last digit, partial line", 20, {7, 1}, Qt::Key_Right, none, {7, 1}},
        {"right on the last digit, full last line", 32, {31, 1}, Qt::Key_Right, none, {0, 1}},
        {"right on the last character, full last line", 32, {47, 1}, Qt::Key_Right, none, {32, 1}},
        {"right in the characters wraps", 48, {47, 0}, Qt::Key_Right, none, {32, 1}},
        {"left on the first digit", 20, {0, 0}, Qt::Key_Left, none, {0, 0}},
        {"left on the first digit of line 1", 20, {0, 1}, Qt::Key_Left, none, {31, 0}},
        {"left on the first character of line 1", 20, {32, 1}, Qt::Key_Left, none, {47, 0}},
        {"end in the numbers", 20, {4, 0}, Qt::Key_End, none, {7, 1}},
        {"end in the characters", 20, {33, 0}, Qt::Key_End, none, {35, 1}},
        {"home in the characters", 20, {35, 1}, Qt::Key_Home, none, {32, 0}},
        {"tab from the second digit of byte 5", 20, {11, 0}, Qt::Key_Tab, none, {37, 0}},
        {"tab back to the first digit", 20, {37, 0}, Qt::Key_Tab, none, {10, 0}},
        {"shift+tab like tab", 20, {11, 0}, Qt::Key_Backtab, Qt::ShiftModifier, {37, 0}},
        {"down on the last line", 20, {2, 1}, Qt::Key_Down, none, {2, 1}},
        {"up on line 0", 20, {2, 0}, Qt::Key_Up, none, {2, 0}},
        {"down onto a short last line", 20, {20, 0}, Qt::Key_Down, none, {7, 1}},
        {"page up stops at line 0", 16 * 300, {3, 5}, Qt::Key_PageUp, none, {3, 0}},
        {"page down stops at the last line", 16 * 30, {3, 20}, Qt::Key_PageDown, none, {3, 29}},
    };
    for (const Case& c : cases) {
        Load(Bytes(static_cast<std::size_t>(c.size), 1));
        State.Geo.PlaceCursor(c.from.Column, c.from.Line, true);
        ASSERT_EQ(Cursor(), c.from) << c.name;
        Key(c.key, c.mods);
        EXPECT_EQ(Cursor(), c.to) << c.name;
    }
    // Page down moves by exactly the visible lines.
    Load(Bytes(16 * 300, 1));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(State.Geo.CursorLine, State.Geo.VisibleLines);
}

TEST_F(MainForm, UndoStepsFromKeys) {
    // Typing 1 then 2 over byte 0 leaves 0x12. Ctrl+Ins appends a byte, and the Undo caption names
    // that step.
    Load({0x00, 0x11});
    Type("12");
    Key(Qt::Key_Insert, Qt::ControlModifier); // append byte
    EXPECT_EQ(State.Doc.Size(), 3);
    EXPECT_EQ(Form->Item("EditUndoMainMenuItem")->text(), "&Undo (Append)\tCtrl+Z");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State.Doc.Size(), 2);
    EXPECT_EQ(State.Doc.ByteAt(0), 0x12);
    // Alt+Backspace undoes the typed 2, leaving 0x10 from the 1; Alt+Shift+Backspace redoes it.
    // These are the second keys for undo and redo.
    Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(State.Doc.ByteAt(0), 0x10);
    Key(Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(State.Doc.ByteAt(0), 0x12);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State.Doc.Size(), 3);

    // One byte with a magenta mark. Deleting it leaves an empty document, which turns Save off.
    // Undo must bring back both the byte and its mark.
    Load({0x42}, {mcMagenta});
    Key(Qt::Key_Delete);
    EXPECT_EQ(State.Doc.Size(), 0);
    EXPECT_FALSE(Form->Item("FileSaveMainMenuItem")->isEnabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State.Doc.Size(), 1);
    EXPECT_EQ(State.Doc.ByteAt(0), 0x42);
    EXPECT_EQ(State.Doc.MarkAt(0), mcMagenta);
}

// 352 bytes fill 22 lines: the appended byte opens line 22, which the layout must count before
// the cursor can go there.
TEST_F(MainForm, AppendingOnAFullLastLinePutsTheCursorOnTheNewByte) {
    Load(Bytes(352, 0x11));
    State.Geo.SetCursorToByte(351, false, true);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(State.Doc.Size(), 353);
    EXPECT_EQ(Status(0), "Pos: 352 $160");
    const TGridGeometry& g = State.Geo;
    EXPECT_LT(g.CursorLine, g.TopLine + g.VisibleLines); // scrolled into view
    // The new byte is 00, and its first digit is set to 7, giving 0x70; the byte before it is
    // untouched.
    Type("7");
    EXPECT_EQ(State.Doc.ByteAt(352), 0x70);
    EXPECT_EQ(State.Doc.ByteAt(351), 0x11);

    Key(Qt::Key_Z, Qt::ControlModifier); // the typed digit
    Key(Qt::Key_Z, Qt::ControlModifier); // the appended byte
    EXPECT_EQ(State.Doc.Size(), 352);
    EXPECT_EQ(Status(0), "Pos: 351 $15F");
    // Redo of the append puts the cursor back on the new byte, again inside the visible lines.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Status(0), "Pos: 352 $160");
    EXPECT_LT(g.CursorLine, g.TopLine + g.VisibleLines);
}

TEST_F(MainForm, KeysOfDisabledItemsDoNothing) {
    Load({});
    // If Ctrl+S reached Save, the file dialog hook would fail the test. The empty document also
    // keeps Delete from acting or adding an undo step.
    Key(Qt::Key_S, Qt::ControlModifier); // Save is disabled: no dialog (the hook would fail)
    Key(Qt::Key_Delete);
    EXPECT_EQ(State.Doc.Size(), 0);
    EXPECT_FALSE(State.Actions.CanUndo());
    // Appending works on an empty document and adds one zero byte.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(State.Doc.Size(), 1);
    EXPECT_EQ(State.Doc.ByteAt(0), 0);
}

TEST_F(MainForm, StatusPanels) {
    // An empty document leaves both the position and the value panel blank.
    Load({});
    EXPECT_EQ(Status(0), "");
    EXPECT_EQ(Status(1), "");
    Bytes bytes(300, 0);
    bytes[255] = 65;
    bytes[256] = 145;
    Load(bytes);
    State.Geo.SetCursorToByte(255, false, true);
    // 255 is $FF. The value panel gives decimal, hex, eight binary digits and the byte's
    // character.
    EXPECT_EQ(Status(0), "Pos: 255 $FF");
    EXPECT_EQ(Status(1), "Val: 65 $41 01000001 \"A\"");
    // Two Right presses go from byte 255's first digit past its second onto byte 256, whose value
    // 145 is shown as its Windows-1252 character.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Status(1), QString::fromUtf8("Val: 145 $91 10010001 \"\u2018\""));

    // The mouse ten bytes before and after the cursor.
    const TGridGeometry& g = State.Geo;
    QWidget* view = Form->View().viewport();
    State.Geo.SetCursorToByte(20, false, true);
    // Aiming one pixel past the cell's left gap puts the mouse inside byte 10's cell. With the
    // cursor on byte 20, the distance is 10 - 20 = -10, and then 30 - 20 = +10.
    const TViewOrigin before = g.CellOrigin(10);
    QTest::mouseMove(view, QPoint(before.X + g.GapLeft + 1, before.Y + 2));
    EXPECT_EQ(Status(2), "Dist: -10 -$A");
    const TViewOrigin after = g.CellOrigin(30);
    QTest::mouseMove(view, QPoint(after.X + g.GapLeft + 1, after.Y + 2));
    EXPECT_EQ(Status(2), "Dist: 10 $A");
}

// The panels stand side by side from the left edge and every text fits whole, for the largest
// document and in both languages.
TEST_F(MainForm, StatusPanelsHoldTheirLongestTexts) {
    // The panels touch: 0 + 140 = 140 and 140 + 160 = 300, so each starts where the one before
    // ends.
    const int lefts[] = {0, 140, 300};
    const int widths[] = {140, 160, 140};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Form->StatusPanel(i).x(), lefts[i]) << i;
        EXPECT_EQ(Form->StatusPanel(i).width(), widths[i]) << i;
    }
    // The longest texts come from the largest position and distance, both signs, and every byte
    // value with its Windows-1252 character, in each language.
    const std::int32_t last = TByteDocument::MaxSize - 1;
    for (const int language : {LangEnglish, LangGerman}) {
        State.Language = language;
        Form->ApplyLanguage();
        std::vector<std::pair<int, QString>> texts = {
            {0, QString::fromStdString(CursorPositionText(last))},
            {2, QString::fromStdString(DistanceText(last))},
            {2, QString::fromStdString(DistanceText(-static_cast<std::int64_t>(last)))},
        };
        for (int v = 0; v < 256; ++v) {
            const QString ch(QChar(Windows1252ToUnicode(static_cast<std::uint8_t>(v))));
            texts.push_back({1, QString::fromStdString(CursorValueText(
                                    Form->ValuePrefix().toStdString(), static_cast<std::uint8_t>(v),
                                    ch.toStdString()))});
        }
        for (const auto& [panel, text] : texts) {
            const QLabel& label = Form->StatusPanel(panel);
            const int room = label.contentsRect().width();
            // The horizontal advance of each text is measured in the panel's own font, against the
            // panel's contents width.
            EXPECT_LE(label.fontMetrics().horizontalAdvance(text), room)
                << text.toStdString() << " in panel " << panel;
        }
        EXPECT_EQ(QFontInfo(Form->StatusPanel(0).font()).pixelSize(), 11);
    }
}

// The bevel is a lowered line along the tool bar's top edge.
TEST_F(MainForm, TheBevelRunsAlongTheTopOfTheToolBar) {
    QWidget* bevel = Form->SpeedPanelWidget().findChild<QWidget*>("Bevel1");
    ASSERT_NE(bevel, nullptr);
    // The bevel spans the full width of the speed panel and is 8 pixels tall at its top.
    EXPECT_EQ(bevel->geometry(), QRect(0, 0, Form->SpeedPanelWidget().width(), 8));
    const QImage image = bevel->grab().toImage();
    const QPalette& p = bevel->palette();
    // Left edge, middle and right edge each show a dark line on row 0 and a light line on row 1;
    // row 4 is not the dark colour.
    for (const int x : {0, image.width() / 2, image.width() - 1}) {
        EXPECT_EQ(image.pixel(x, 0), p.color(QPalette::Dark).rgb()) << x;
        EXPECT_EQ(image.pixel(x, 1), p.color(QPalette::Light).rgb()) << x;
        EXPECT_NE(image.pixel(x, 4), p.color(QPalette::Dark).rgb()) << x;
    }
}

TEST_F(MainForm, EnabledStatesFollowTheDocument) {
    struct Row {
        const char* name;
        bool empty, filled;
    };
    // Each row gives the item's enabled state with an empty document and then with a filled one.
    // Undo and Find Next stay off in both, since no edit or search has happened after the load.
    const Row rows[] = {
        {"NewMainMenuItem", true, true},
        {"FileOpenMainMenuItem", true, true},
        {"AppendByteMainMenuItem", true, true},
        {"OptionHexMainMenuItem", true, true},
        {"FileSaveMainMenuItem", false, true},
        {"FileSaveAsMainMenuItem", false, true},
        {"DeleteByteMainMenuItem", false, true},
        {"InsertByteMainMenuItem", false, true},
        {"EditUndoMainMenuItem", false, false},
        {"FindNextMainMenuItem", false, false},
        {"MarkCyanMainMenuItem", false, true},
        {"MarkOpenMainMenuItem", false, true},
        {"MarkGotoNextMainMenu", false, true},
        {"MarkUnmarkPopUpMenuItem", false, true},
        {"CompareMenuItem", false, true},
        {"FilePrintMainMenuItem", false, true},
        {"FileInfoStatistikMainMenuItem", false, true},
    };
    Load({});
    for (const Row& r : rows) {
        EXPECT_EQ(Form->Item(r.name)->isEnabled(), r.empty) << r.name << " empty";
    }
    EXPECT_FALSE(Form->SpeedButton("SaveSB")->isEnabled());
    EXPECT_TRUE(Form->SpeedButton("OpenSB")->isEnabled());
    Load({1, 2, 3});
    for (const Row& r : rows) {
        EXPECT_EQ(Form->Item(r.name)->isEnabled(), r.filled) << r.name << " filled";
    }
    EXPECT_TRUE(Form->SpeedButton("SaveSB")->isEnabled());
    EXPECT_TRUE(Form->SpeedButton("PrintSB")->isEnabled());
    EXPECT_TRUE(Form->SpeedButton("InfoSB")->isEnabled());
    // Open clipboard follows the clipboard, not the document.
    EXPECT_FALSE(Form->Item("LoadFromClipboardMainMenuItem")->isEnabled());
    EXPECT_TRUE(Form->Item("ReplaceMainMenuItem")->isEnabled());
}

TEST_F(MainForm, OpenClipboardFollowsTheClipboardAndLoadsTheChosenFormat) {
    QAction* item = Form->Item("LoadFromClipboardMainMenuItem");
    auto* offer = new QMimeData;
    // A private format with five bytes, including a zero and 0xFF, so the load must keep the bytes
    // exactly. QClipboard takes ownership of the QMimeData given to setMimeData.
    offer->setData("application/x-vko-test", QByteArray("\x00\x01zz\xFF", 5));
    QGuiApplication::clipboard()->setMimeData(offer);
    // The item's state is not updated at once, so the test polls for up to 700 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 700))
        << "within the blink timer's half second";

    std::vector<std::string> listed;
    // The hook records the listed formats, picks the first one and returns 1 to accept.
    Editor->Dialogs().ClipboardFormHook = [&](TClipboardFormData& d) {
        listed = d.Lines;
        d.ItemIndex = 0;
        return 1;
    };
    item->trigger();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].find(" \"application/x-vko-test\""), std::string::npos) << listed[0];
    EXPECT_EQ(State.Doc.BytesOf(0, State.Doc.Size()), (Bytes{0, 1, 'z', 'z', 0xFF}));
    // The title checked here is the window title after the load from the clipboard, with the
    // cursor on byte 0.
    EXPECT_EQ(Form->windowTitle(), "Vantrokelmissory");
    EXPECT_EQ(Status(0), "Pos: 0 $0");

    // Emptying the clipboard must turn the item off again within the same wait.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item->isEnabled(); }, 700));
}

TEST_F(MainForm, FindKeysAndTheirItemsFollowTheDialogsConfirmation) {
    // The pattern 01 02 occurs at bytes 0, 2 and 4. The hook sets Accepted only when it answers
    // frOk, so the same hook can play both a confirmed and a cancelled dialog.
    Load({1, 2, 1, 2, 1, 2});
    int answer = frOk;
    Editor->Dialogs().FindFormHook = [&](TFindFormData& data) {
        data.Accepted = answer == frOk;
        data.FindData.Assign({1, 2});
        return answer;
    };
    // The menu items for next and previous, plus the two named accelerators, all stay off until a
    // search has been confirmed.
    const char* again[] = {"FindNextMainMenuItem", "FindPreviousMainMenuItem", "CtrlLAcc",
                           "ShiftCtrlLAcc"};
    for (const char* name : again) {
        EXPECT_FALSE(Form->Item(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Form->SpeedButton("FindNextSB")->isEnabled());
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 0);
    for (const char* name : again) {
        EXPECT_TRUE(Form->Item(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Form->SpeedButton("FindPreviousSB")->isEnabled());
    // Both keys of each direction.
    Key(Qt::Key_F3);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 2);
    Key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 4);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 2);
    Key(Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 0);
    EXPECT_EQ(Form->BeepCount, 0);
    // There is no match before byte 0, so the step beeps once and the cursor stays.
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Form->BeepCount, 1) << "nothing before byte 0";
    EXPECT_EQ(Status(0), "Pos: 0 $0");
    // Cancelling the dialog turns find next and previous off again.
    answer = frCancel;
    // The dialog is opened from its button this time. The cancel answer turns next and previous
    // off, and F3 then leaves the cursor on byte 0.
    Form->SpeedButton("FindSB")->Click();
    for (const char* name : again) {
        EXPECT_FALSE(Form->Item(name)->isEnabled()) << name;
    }
    Key(Qt::Key_F3);
    EXPECT_EQ(State.Geo.CursorByteIndex(), 0);
}

// --- marks ---

TEST_F(MainForm, MarkKeysAreNotClipboardOrRedoKeys) {
    // All bytes are 7 except bytes 30 and 35, so a walk for the next 7 from bytes 1 and 2 stays
    // near the start.
    Bytes bytes(40, 7);
    bytes[30] = 9;
    bytes[35] = 9;
    Load(bytes);
    const auto markAt = [this](int i, Qt::Key key) {
        State.Geo.SetCursorToByte(i, false, false);
        Key(key, Qt::ControlModifier);
    };
    // Ctrl+R, C and Y set red, cyan and yellow on bytes 1 to 3, so Ctrl+C does not copy and Ctrl+Y
    // does not redo. Ctrl+M then Ctrl+U on byte 4 leaves it unmarked, and Unmark is the last undo
    // step.
    markAt(1, Qt::Key_R);
    markAt(2, Qt::Key_C);
    markAt(3, Qt::Key_Y);
    markAt(4, Qt::Key_M);
    markAt(4, Qt::Key_U);
    EXPECT_EQ(State.Doc.MarksOf(0, 5), (Bytes{0, mcRed, mcCyan, mcYellow, 0}));
    EXPECT_EQ(Form->Item("EditUndoMainMenuItem")->text(), "&Undo (Unmark)\tCtrl+Z");

    // The walks, from their keys and their hidden second keys, in the character area.
    State.Geo.SetCursorToByte(0, true, false);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::int32_t to;
    } walks[] = {
        {Qt::Key_Right, Qt::ControlModifier, 1},                     // next mark
        {Qt::Key_Down, Qt::ControlModifier, 2},                      // next mark
        {Qt::Key_Left, Qt::ControlModifier, 1},                      // previous mark
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 1}, // next red: none, beep
        {Qt::Key_Right, Qt::ShiftModifier, 2},                       // next 7
        {Qt::Key_Up, Qt::ShiftModifier, 1},                          // previous 7
    };
    for (const auto& w : walks) {
        Key(w.key, w.mods);
        EXPECT_EQ(State.Geo.CursorByteIndex(), w.to);
        EXPECT_TRUE(State.Geo.InCharArea(State.Geo.CursorColumn));
    }
    EXPECT_EQ(Form->BeepCount, 1);
    EXPECT_EQ(Status(0), "Pos: 1 $1");

    // Unmark All removes the three marks as one undo step. Its caption counts them, and undo
    // brings back the yellow mark on byte 3.
    Form->Item("MarkUnmarkAllMainMenuItem")->trigger();
    EXPECT_EQ(Form->Item("EditUndoMainMenuItem")->text(), "&Undo (3 * Unmark)\tCtrl+Z");
    EXPECT_EQ(Status(2), ""); // the progress does not stay
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State.Doc.MarkAt(3), mcYellow);
}

TEST_F(MainForm, ColourItemsAreSwatchesInEveryLanguageAndGreyWithoutADocument) {
    QMenu* menu = Form->Menu("MarkMainMenuItem");
    QAction* red = Form->Item("MarkRedMainMenuItem");
    // The menu is popped up and shown before grabbing, so the image contains the painted swatches;
    // it is closed again afterwards.
    const auto grab = [&] {
        menu->popup(QPoint(0, 0));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage image = menu->grab().toImage();
        menu->close();
        return image;
    };
    const auto swatch = [&] {
        return TSwatchMenuStyle::SwatchRect(menu->actionGeometry(red), Form->menuBar()->height());
    };
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        if (!german) {
            // The document is filled only in the English round. The German round starts from the
            // empty document left at the end of the English round, so the red item is off.
            Load({1}); // the switch to German below finds the document of the last round empty
        }
        Form->Item(german ? "DeutschMenuItem" : "EnglishMenuItem")->trigger();
        // Remaking the swatches for the new captions leaves their enabled state alone.
        EXPECT_EQ(red->isEnabled(), !german);
        // The swatch items have no words, only a tab and the shortcut in the current language.
        EXPECT_EQ(red->text(), german ? "\tStrg+R" : "\tCtrl+R");
        EXPECT_EQ(Form->Item("MarkYellowPopUpMenuItem")->text(), german ? "\tStrg+Y" : "\tCtrl+Y");
        EXPECT_EQ(menu->actionGeometry(red).height(), Form->menuBar()->height() - 2);

        Load({1, 2, 3});
        QImage image = grab();
        const QRect r = swatch();
        // The swatch centre is pure red, with a border in the window text colour. The unmark
        // swatch's centre is white.
        EXPECT_EQ(image.pixelColor(r.center()), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(r.topLeft()), menu->palette().color(QPalette::WindowText));
        const QRect white = TSwatchMenuStyle::SwatchRect(
            menu->actionGeometry(Form->Item("MarkUnmarkMainMenuItem")), Form->menuBar()->height());
        EXPECT_EQ(image.pixelColor(white.center()), QColor(255, 255, 255));

        Load({});
        image = grab();
        EXPECT_FALSE(red->isEnabled());
        // With an empty document, the red swatch is painted without its colour and its border
        // takes the disabled dark colour.
        EXPECT_NE(image.pixelColor(swatch().center()), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(swatch().topLeft()),
                  menu->palette().color(QPalette::Disabled, QPalette::Dark));
    }
    // The language is switched back so that the settings are left in English.
    Form->Item("EnglishMenuItem")->trigger();
}

TEST_F(MainForm, MouseMovesTheCursorAndRightClickFirst) {
    Load(Bytes(100, 5));
    const TGridGeometry& g = State.Geo;
    QWidget* view = Form->View().viewport();
    const TViewOrigin cell = g.CellOrigin(37);
    // One CharWidth past the cell's left gap is the second digit of byte 37, an odd column, since
    // each hex cell has two digits.
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPoint(cell.X + g.GapLeft + g.CharWidth + 1, cell.Y + 3));
    EXPECT_EQ(g.CursorByteIndex(), 37);
    EXPECT_EQ(g.CursorColumn % 2, 1); // the second digit
    // A click far below the 7 lines of 100 bytes lands on the last line.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, g.LineHeight * 40));
    EXPECT_EQ(g.CursorLine, g.LineCount - 1); // below the last line
    const TViewOrigin right = g.CellOrigin(52);
    // The single-shot timer closes the popup 50 ms later, so the right click finishes.
    QTimer::singleShot(50, [this] { Form->PopupMenu().close(); });
    // The right click moves the cursor to byte 52 before its popup menu appears.
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(right.X + 4, right.Y + 3));
    EXPECT_EQ(g.CursorByteIndex(), 52);
}

// The report commands arrive from their items, keys and buttons.
TEST_F(MainForm, ReportsRunFromTheirItemsKeysAndButtons) {
    Load({1, 2, 3});
    int statistics = 0;
    int printDialogs = 0;
    std::vector<std::string> titles;
    // The statistics report has 276 lines for this document. The print hook returns false, so both
    // print requests stop at the dialog.
    Editor->Dialogs().InfoStatisticFormHook = [&](const std::vector<std::u16string>& lines) {
        EXPECT_EQ(lines.size(), 276u);
        ++statistics;
    };
    Editor->Dialogs().PrintDialogHook = [&](TPrintDialogData&) {
        ++printDialogs;
        return false;
    };
    Editor->Dialogs().FileDialogHook = [&](const TFileDialogRequest& r, bool) {
        titles.push_back(r.Title);
        return std::optional<std::string>();
    };
    Key(Qt::Key_I, Qt::ControlModifier);
    QTest::mouseClick(Form->SpeedButton("InfoSB"), Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton("PrintSB"), Qt::LeftButton);
    Form->Item("FilePrintMainMenuItem")->trigger();
    // Compare asks for the other file through the file dialog. An empty answer ends it after one
    // request with this title.
    Form->Item("CompareMenuItem")->trigger();
    EXPECT_EQ(statistics, 2);
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(titles, std::vector<std::string>{"Select file to compare the data with?"});
}

// While the progress window prints, the document must stay: a dropped file and closing the
// window are ignored until printing has ended.
TEST_F(MainForm, PrintingKeepsTheDocumentUntilItEnds) {
    QTemporaryDir folder;
    const std::string dropped = (folder.path() + "/dropped.bin").toStdString();
    // The dropped file holds different bytes, so a load that was wrongly accepted would show in
    // the document check below.
    std::FILE* f = std::fopen(dropped.c_str(), "wb");
    std::fputs("other", f);
    std::fclose(f);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(folder.path() + "/out.pdf");
    // The printer override writes a PDF into the temporary folder, and the hook accepts the print
    // dialog.
    Editor->Dialogs().PrinterOverride = &pdf;
    Editor->Dialogs().PrintDialogHook = [](TPrintDialogData&) { return true; };
    Load({1, 2, 3});
    bool closed = true;
    bool printing = false;
    // The zero timer fires while the print is running. It records whether printing is on, drops
    // the file and tries to close the window, all while the print is still in progress.
    QTimer::singleShot(0, [&] {
        printing = Editor->Dialogs().Printing();
        Form->View().OnDropFiles({dropped});
        closed = Form->close();
    });
    Form->Item("FilePrintMainMenuItem")->trigger();
    EXPECT_TRUE(printing);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(Editor->Dialogs().Printing());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(State.Doc.BytesOf(0, State.Doc.Size()), Bytes({1, 2, 3}));
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(QFileInfo(folder.path() + "/out.pdf").size() > 0);
    // The override points at a local printer, so it is cleared before that printer goes out of
    // scope.
    Editor->Dialogs().PrinterOverride = nullptr;
}

// A printout to a full disk is reported, and the next one to a disk with room comes out whole
// (the printer used to keep the failed file's error, and every later printout came out empty).
TEST_F(MainForm, APrintoutToAFullDiskFailsAndTheNextOneWorks) {
    // A tiny file system is mounted for the output. When that is not possible here, the test is
    // skipped with the reason.
    TSmallFileSystem full(64);
    if (!full.Ok()) {
        GTEST_SKIP() << full.Error();
    }
    QTemporaryDir roomy;
    const QString good = roomy.filePath("out.pdf");
    QPrinter choices(QPrinter::HighResolution);
    choices.setOutputFormat(QPrinter::PdfFormat);
    choices.setOutputFileName(full.Path("out.pdf"));
    Editor->Dialogs().PrinterOverride = &choices;
    Editor->Dialogs().PrintDialogHook = [](TPrintDialogData&) { return true; };
    // 40 * 68 * 16 = 43520 bytes, which at 68 lines of 16 bytes a page fills 40 pages. The bytes
    // run i * 7 modulo 256.
    Bytes bytes(40 * 68 * 16); // 40 pages, far more than the disk holds
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    Load(bytes);

    Form->Item("FilePrintMainMenuItem")->trigger();
    // The failed printout produces exactly one message, and its partial file is removed.
    EXPECT_EQ(Messages, std::vector<std::string>{"Printing failed!"});
    EXPECT_FALSE(QFile::exists(full.Path("out.pdf")));

    choices.setOutputFileName(good);
    Form->Item("FilePrintMainMenuItem")->trigger();
    // The second print writes to the folder with room and adds no new message.
    EXPECT_EQ(Messages.size(), 1u);
    QProcess text;
    // pdftotext extracts only page 40, keeping the layout, so its first address can be read.
    text.start("pdftotext", {"-layout", "-f", "40", "-l", "40", good, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString last = QString::fromUtf8(text.readAllStandardOutput());
    // Page 40 starts at byte 39 * 68 * 16 = 42432 = $A5C0, so that address must begin a line.
    EXPECT_TRUE(last.contains("A5C0 ")) << "the first line of page 40: " << last.toStdString();
    Editor->Dialogs().PrinterOverride = nullptr;
}

} // namespace

namespace {

// --- the commands that reach outside the editor ---

TEST(MainFormAuxiliary, HelpCalculatorAndAboutAreReachedByTheirKeysItemsAndButtons) {
    // Both help files get the anchors 1000 and 1500. The checks read the chosen file and the
    // fragment the browser shows.
    QTemporaryDir dir;
    for (const char* name : {"VkoEditE.hlp", "VkoEditD.hlp"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>T</title></head><body><a name=\"1000\"></a>c"
                   "<a name=\"1500\"></a>t</body></html>");
    }
    TDeferredHost host;
    TEditorState state(host);
    TScriptedProcesses processes;
    // The scripted process list provides a window 5 for the calculator. The Calc button's action
    // is read back from its recorded calls.
    processes.Windows = {{5, {"vkocalc", false}}};
    state.Settings.CalcPath = "/somewhere/vkocalc";
    TMainFormSetup setup;
    setup.Host = &host;
    setup.Processes = &processes;
    setup.ExecutableDir = dir.path().toStdString();
    TEditorParts editor(state, setup);
    TVkoEditorMainForm& form = editor.Window();
    int abouts = 0;
    editor.Dialogs().AboutFormHook = [&] { ++abouts; };
    form.ApplyLanguage();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // F1 opens the English help file at anchor 1000.
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_NE(editor.Dialogs().HelpForm(), nullptr);
    EXPECT_TRUE(editor.Dialogs().HelpForm()->isVisible());
    EXPECT_EQ(editor.Dialogs().HelpForm()->File(), dir.filePath("VkoEditE.hlp"));
    EXPECT_EQ(editor.Dialogs().HelpForm()->Browser->source().fragment(), "1000");

    // After the switch to German, the Tab button opens the German file at anchor 1500.
    form.DeutschMenuItemClick();
    form.SpeedButton("TabSB")->Click();
    EXPECT_EQ(editor.Dialogs().HelpForm()->File(), dir.filePath("VkoEditD.hlp"));
    EXPECT_EQ(editor.Dialogs().HelpForm()->Browser->source().fragment(), "1500");

    // The calculator window found in the list is brought to the front, not started again.
    form.SpeedButton("CalcSB")->Click();
    EXPECT_EQ(processes.Calls, std::vector<std::string>{"front 5"});

    form.Item("Info2")->trigger();
    EXPECT_EQ(abouts, 1);
    // Both About and the help contents stay enabled even though no document is loaded.
    for (const char* name : {"Info2", "HilfeInhaltMenuItem"}) {
        EXPECT_TRUE(form.Item(name)->isEnabled()) << name;
    }
}

} // namespace
