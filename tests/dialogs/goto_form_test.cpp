// The goto dialog: its layout, its captions in both languages and both modes, the linked number
// fields, the clear buttons, the keys between the fields, and the results.

#include "core/goto_form_data.h"
#include "dialogs/goto_form.h"
#include "dialogs/int_edit.h"
#include "entry_fixture.h"
#include "i18n/language.h"
#include "widgets/speed_button.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Data and Language are declared before Form, and members are built in declaration order, so both
// exist when Form's constructor takes them. N is declared after Form for the same reason and stays
// valid only while Form lives.
struct GotoForm : ::testing::Test, TEntryFixture {
    TGotoFormData Data;
    int Language = LangEnglish;
    TGotoForm Form{Data, Env, Language};
    const TNumberPair& N = Form.NumberFields();

    // The mode is set before Activate so that the showing picks it up. The captions test relies on
    // the form reading both the mode and Language again at every showing.
    void Show(bool gotoMode = true) {
        Data.GotoMode = gotoMode;
        Activate(Form);
    }
};

TEST_F(GotoForm, LayoutFollowsTheDesign) {
    Show();
    EXPECT_EQ(Form.size(), QSize(199, 158));
    EXPECT_EQ(Form.Label("MainLabel")->pos(), QPoint(9, 8));
    EXPECT_EQ(Form.Label("HexLabel")->pos(), QPoint(24, 33));
    EXPECT_EQ(Form.Label("DecLabel")->pos(), QPoint(24, 72));
    // Each field is ten grid digits wide and one line high, its frame closes around it, and its
    // clear button stands beside the frame.
    const QSize client = THexIntEdit::ClientSizeFor(Geo);
    const struct {
        QFrame* Panel;
        QWidget* Edit;
        TModernSpeedButton* Clear;
        QPoint At;
    } pairs[] = {{N.HexPanel, N.HexEdit, N.ClearHexSB, {57, 29}},
                 {N.DecPanel, N.DecEdit, N.ClearDecSB, {57, 68}}};
    for (const auto& p : pairs) {
        EXPECT_EQ(p.Panel->pos(), p.At);
        EXPECT_EQ(p.Edit->size(), client);
        EXPECT_EQ(p.Panel->contentsRect(), p.Edit->geometry());
        // The clear button sits one CharWidth to the right of its frame and is centred on it
        // vertically: y = frame top + height / 2 - 11, where 11 is half of the button's height of
        // 22. For a frame at y 29 that is 20 high, this gives 29 + 10 - 11 = 28.
        EXPECT_EQ(p.Clear->geometry(), QRect(p.At.x() + p.Panel->width() + Geo.CharWidth,
                                             p.At.y() + p.Panel->height() / 2 - 11, 28, 22));
        // QRect::right() is x + width - 1, so the button may end on column 199 at the latest,
        // which is the form's width.
        EXPECT_LE(p.Clear->geometry().right(), 199) << "inside the window";
        EXPECT_FALSE(p.Clear->Glyph().isNull());
    }
    EXPECT_EQ(Form.findChild<QWidget*>("Bevel1")->geometry(), QRect(3, 105, 193, 2));
    EXPECT_EQ(Form.OKButton()->geometry(), QRect(17, 121, 75, 25));
    EXPECT_TRUE(Form.OKButton()->isDefault());
    EXPECT_EQ(Form.CancelButton()->geometry(), QRect(107, 121, 75, 25));
    const QRect screen = Form.screen()->geometry();
    // A tolerance of 1 allows for integer halving when the window is centred on a screen of odd
    // size.
    EXPECT_NEAR(Form.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(Form.frameGeometry().center().y(), screen.center().y(), 1);
}

TEST_F(GotoForm, CaptionsFollowLanguageAndModeAtEveryShowing) {
    const struct {
        int Language;
        bool GotoMode;
        const char* Title;
        const char* Main;
        const char* Dec;
        const char* Cancel;
    } cases[] = {
        {LangGerman, true, "Gehe zu", "&Position:", "&Dez:", "Abbrechen"},
        {LangGerman, false, "Bytes löschen", "&Anzahl:", "&Dez:", "Abbrechen"},
        {LangEnglish, true, "Goto", "&Position:", "&Dec:", "Cancel"},
        {LangEnglish, false, "Delete bytes", "&Count:", "&Dec:", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        Language = c.Language;
        Show(c.GotoMode);
        EXPECT_EQ(Form.windowTitle(), QString::fromUtf8(c.Title));
        EXPECT_EQ(Form.Label("MainLabel")->text(), QString::fromUtf8(c.Main));
        EXPECT_EQ(Form.Label("HexLabel")->text(), "&Hex:");
        EXPECT_EQ(Form.Label("DecLabel")->text(), c.Dec);
        EXPECT_EQ(Form.OKButton()->text(), "OK");
        EXPECT_EQ(Form.CancelButton()->text(), QString::fromUtf8(c.Cancel));
        QLabel* main = Form.Label("MainLabel");
        EXPECT_GE(main->width(), main->sizeHint().width()) << "room for the text";
        Form.reject();
    }
}

TEST_F(GotoForm, TheNumberShowsInBothFields) {
    int caller = 0;
    // The address of caller is passed as the source of the change. The value 0x20 must then show
    // as "20" in the hexadecimal field and "32" in the decimal one.
    Data.NumberData.SetValue(0x20, &caller);
    Show();
    EXPECT_EQ(N.HexEdit->Field().DataStr, "20");
    EXPECT_EQ(N.DecEdit->Field().DataStr, "32");
    ASSERT_TRUE(N.HexEdit->hasFocus());
    // After typing 1F the value must be 31 (0x1F), and the decimal field must follow at once,
    // before Return is pressed.
    QTest::keyClicks(N.HexEdit, "1F");
    EXPECT_EQ(Data.NumberData.Value, 31);
    EXPECT_EQ(N.DecEdit->Field().DataStr, "31");
    QTest::keyClick(N.HexEdit, Qt::Key_Return);
    // The value must still be 31 after Return, so accepting keeps what was typed rather than
    // restoring the value the dialog was shown with.
    EXPECT_EQ(Form.result(), 1);
    EXPECT_EQ(Data.NumberData.Value, 31);
}

TEST_F(GotoForm, ArrowsTabAndAccessKeysMoveBetweenTheFields) {
    Show();
    // Up in the top field and Down in the bottom field must leave the focus where it is; only Down
    // from hexadecimal and Up from decimal move it.
    QTest::keyClick(N.HexEdit, Qt::Key_Up);
    EXPECT_TRUE(N.HexEdit->hasFocus());
    QTest::keyClick(N.HexEdit, Qt::Key_Down);
    ASSERT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(N.DecEdit, Qt::Key_Down);
    EXPECT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(N.DecEdit, Qt::Key_Up);
    EXPECT_TRUE(N.HexEdit->hasFocus());

    QTest::keyClick(N.HexEdit, Qt::Key_Tab);
    EXPECT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(N.DecEdit, Qt::Key_Tab);
    EXPECT_TRUE(Form.OKButton()->hasFocus());
    QTest::keyClick(Form.OKButton(), Qt::Key_Tab);
    EXPECT_TRUE(Form.CancelButton()->hasFocus());

    // Alt+D reaches the decimal field through the "&Dec:" caption. Alt+P belongs to the main
    // "&Position:" heading, which has no field of its own, so the focus must land on the
    // hexadecimal field.
    QTest::keyClick(Form.windowHandle(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(Form.windowHandle(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(N.HexEdit->hasFocus()) << "the heading leads to the number";
}

TEST_F(GotoForm, ClearButtonsZeroBothFieldsAndFocusTheirOwn) {
    const struct {
        const char* Typed; // into the hexadecimal field, from its start
        bool DecButton;    // ClearDecSB, else ClearHexSB
    } cases[] = {
        {"00A", false}, {"000", true}, // already 0: the typed zeros go all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Show();
        // Home puts the typing at the start of the hexadecimal field. Moving to the end of the
        // decimal field afterwards checks that clearing also resets a cursor that stands
        // elsewhere.
        QTest::keyClick(N.HexEdit, Qt::Key_Home);
        QTest::keyClicks(N.HexEdit, c.Typed);
        QTest::keyClick(N.DecEdit, Qt::Key_End);
        ASSERT_EQ(N.HexEdit->Field().DataStr, c.Typed);
        QTest::mouseClick(c.DecButton ? N.ClearDecSB : N.ClearHexSB, Qt::LeftButton);
        EXPECT_EQ(Data.NumberData.Value, 0);
        // DecEdit has a different static type. The cast gives both elements one type, which the
        // braced list needs to deduce a std::initializer_list.
        for (const THexIntEdit* edit : {N.HexEdit, static_cast<THexIntEdit*>(N.DecEdit)}) {
            EXPECT_EQ(edit->Field().DataStr, "0");
            EXPECT_EQ(edit->Field().CursorPos, 0);
        }
        // Whichever button is clicked, both fields become "0" with the cursor at 0, and only the
        // focus tells the two cases apart.
        EXPECT_EQ(N.DecEdit->hasFocus(), c.DecButton);
        EXPECT_EQ(N.HexEdit->hasFocus(), !c.DecButton);
        Form.reject();
    }
}

TEST_F(GotoForm, ResultsAndTheFocusAtEveryShowing) {
    const struct {
        const char* Name;
        std::function<void(TGotoForm&, QWidget*)> Close;
        int Result;
    } cases[] = {
        {"Return", [](TGotoForm&, QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, 1},
        {"OK", [](TGotoForm& f, QWidget*) { QTest::mouseClick(f.OKButton(), Qt::LeftButton); }, 1},
        {"Escape", [](TGotoForm&, QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, 2},
        {"Cancel",
         [](TGotoForm& f, QWidget*) { QTest::mouseClick(f.CancelButton(), Qt::LeftButton); }, 2},
        {"close box", [](TGotoForm& f, QWidget*) { f.close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Show();
        EXPECT_TRUE(N.HexEdit->hasFocus());
        // Down leaves the focus in the decimal field, so the check above proves that each new
        // showing puts the focus back in the hexadecimal field.
        QTest::keyClick(N.HexEdit, Qt::Key_Down); // the focus left elsewhere last time
        c.Close(Form, N.DecEdit);
        EXPECT_FALSE(Form.isVisible());
        // The table expects 1 for Return and OK, and 2 for Escape, Cancel and the close box.
        EXPECT_EQ(Form.result(), c.Result);
    }
}

TEST(GotoFormLifetime, TheDataOutlivesTheDialog) {
    TEntryFixture f;
    TGotoFormData data;
    const int language = LangEnglish;
    // The dialog is created and destroyed at once. The checks below need its destructor to have
    // cleared both change hooks, so that SetValue still works with no dialog left to call.
    std::make_unique<TGotoForm>(data, f.Env, language).reset();
    EXPECT_FALSE(data.NumberData.OnChange1);
    EXPECT_FALSE(data.NumberData.OnChange2);
    data.NumberData.SetValue(5, nullptr);
    EXPECT_EQ(data.NumberData.Value, 5);
}

} // namespace
