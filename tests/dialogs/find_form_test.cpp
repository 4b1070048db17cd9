// The find dialog: its panels and layout in each mode, its captions in both languages, the start
// values, OK only with a pattern, the results and the confirmation the commands read.

#include "dialogs/bytes_edit.h"
#include "dialogs/find_form.h"
#include "entry_fixture.h"
#include "i18n/language.h"
#include "search/find_form_data.h"
#include "widgets/speed_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// TEntryFixture is a base class, so Env exists before the members are built. Data and Language are
// declared before Form, which is built from them.
struct FindForm : ::testing::Test, TEntryFixture {
    TFindFormData Data;
    int Language = LangEnglish;
    TFindForm Form{Data, Env, Language};

    // Show sets the modes in Data before activating the form. The panels, height and buttons
    // checked afterwards therefore reflect these modes.
    void Show(bool replace = false, bool mark = false) {
        Data.ReplaceMode = replace;
        Data.MarkMode = mark;
        Activate(Form);
    }
    // A name is looked up as a QLabel first and otherwise taken as a button.
    QString Text(const char* name) const {
        if (auto* label = Form.findChild<QLabel*>(name)) {
            return label->text();
        }
        return Form.findChild<QAbstractButton*>(name)->text();
    }
};

TEST_F(FindForm, FindModeShowsOnlyThePatternTheOptionsAndTwoButtons) {
    Show();
    EXPECT_FALSE(Form.ReplaceFields().Panel->isVisible());
    EXPECT_FALSE(Form.MarkPanel()->isVisible());
    EXPECT_FALSE(Form.ConfirmCB()->isVisible());
    EXPECT_FALSE(Form.AllButton()->isVisible());
    // The height is the find panel (128) plus the options (70) plus the buttons (55), which makes
    // 253.
    EXPECT_EQ(Form.size(), QSize(378, 128 + 70 + 55));
    EXPECT_EQ(Form.OptionPanel()->y(), 128);
    EXPECT_EQ(Form.ButtonPanel()->y(), 128 + 70);
    // Positions are computed around 189, half of the width 378, with integer division. OK starts
    // at 189 - 425/4 = 83 and Cancel at 189 + 21 = 210, leaving a gap of 42 between them.
    EXPECT_EQ(Form.OKButton()->geometry(), QRect(189 - 5 * 85 / 4, 15, 85, 25));
    EXPECT_EQ(Form.CancelButton()->x(), 189 + 85 / 4);
    // The pattern's fields: framed, one grid line high, with their clear buttons beside them.
    const auto& f = Form.FindFields();
    // The three field frames are 35 pixels apart.
    const int tops[] = {22, 57, 92};
    const QWidget* edits[] = {f.Hex, f.Dec, f.Char};
    for (std::size_t k = 0; k < 3; ++k) {
        const QRect frame = f.Frames[k]->geometry();
        EXPECT_EQ(frame.topLeft(), QPoint(56, tops[k]));
        EXPECT_EQ(frame.width(), 274);
        EXPECT_EQ(edits[k]->height(), Geo.LineHeight - 1);
        // Each clear button stands one character width right of its frame and is vertically
        // centred on it: 22 high, so its top is at the frame's middle minus 11.
        EXPECT_EQ(f.Clear[k]->geometry(),
                  QRect(56 + 274 + Geo.CharWidth, frame.y() + frame.height() / 2 - 11, 28, 22));
    }
    // Centred on the screen.
    const QRect screen = Form.screen()->geometry();
    EXPECT_NEAR(Form.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(Form.frameGeometry().center().y(), screen.center().y(), 1);
}

TEST_F(FindForm, ReplaceAndMarkModesAddTheirPanelAndTheAllButton) {
    Show(true, false);
    EXPECT_TRUE(Form.ReplaceFields().Panel->isVisible());
    EXPECT_FALSE(Form.MarkPanel()->isVisible());
    // The replace panel adds a second 128 between the find panel and the options.
    EXPECT_EQ(Form.height(), 128 + 128 + 70 + 55);
    EXPECT_EQ(Form.ReplaceFields().Panel->y(), 128);
    EXPECT_TRUE(Form.ConfirmCB()->isVisible());
    // There are three buttons in replace mode: OK at 189 - 148 = 41, All at 147 and Cancel at 252.
    EXPECT_EQ(Form.OKButton()->x(), 189 - 7 * 85 / 4);
    EXPECT_EQ(Form.AllButton()->x(), 189 - 85 / 2);
    EXPECT_EQ(Form.CancelButton()->x(), 189 + 3 * 85 / 4);
    EXPECT_EQ(Form.windowTitle(), "Replace");
    EXPECT_EQ(Form.AllButton()->text(), "Replace &all");
    // The form is closed so that the next Show starts a new showing in mark mode.
    Form.reject();

    Show(false, true);
    EXPECT_FALSE(Form.ReplaceFields().Panel->isVisible());
    EXPECT_TRUE(Form.MarkPanel()->isVisible());
    // The mark panel is 56 high, and it pushes the options down by that amount.
    EXPECT_EQ(Form.height(), 128 + 56 + 70 + 55);
    EXPECT_EQ(Form.OptionPanel()->y(), 128 + 56);
    EXPECT_EQ(Form.windowTitle(), "Find and mark");
    EXPECT_EQ(Form.AllButton()->text(), "Mark &all");
    EXPECT_EQ(Text("ConfirmCB"), "&Prompt on replace");
    // A press on the cyan field picks cyan.
    EXPECT_TRUE(Form.ColorRadio(1)->isChecked()) << "red at the start";
    // A click on the colour shape checks the matching radio button and writes its code into
    // Data.MarkCode.
    QTest::mouseClick(Form.ColorShape(4), Qt::LeftButton);
    EXPECT_TRUE(Form.ColorRadio(4)->isChecked());
    EXPECT_EQ(Data.MarkCode, 4);
}

TEST_F(FindForm, CaptionsFollowTheLanguageAtEveryShowing) {
    struct Caption {
        const char* Name;
        const char* German;
        const char* English;
    };
    const Caption captions[] = {
        {"FLabel", "Suchen nach:", "To find:"},
        {"DecFLabel", "&Dez:", "&Dec:"},
        {"DecRLabel", "De&z:", "D&ec:"},
        {"CaseCB", "Groß-/&Kleinschreib.", "Case &sensitive"},
        {"ConfirmCB", "Mit &Bestätigung", "&Prompt on replace"},
        {"DirectionUpRB", "Rück&wärts", "&Backward"},
        {"BeginStartEndRB", "&Textanfang/-ende", "E&ntire scope"},
        {"CancelButton", "Abbrechen", "Cancel"},
    };
    // Both languages are shown on the same form in turn.
    for (const int language : {LangGerman, LangEnglish}) {
        Language = language;
        Show();
        EXPECT_EQ(Form.windowTitle(), language == LangGerman ? "Suchen" : "Find");
        for (const Caption& c : captions) {
            // Tr picks the German or English string for the current language.
            EXPECT_EQ(Text(c.Name), QString::fromUtf8(Tr(language, c.German, c.English))) << c.Name;
        }
        // A heading is wide enough for its text.
        EXPECT_GE(Form.Label("DirectionLabel")->width(),
                  Form.Label("DirectionLabel")->sizeHint().width());
        Form.reject();
    }
}

TEST_F(FindForm, StartValuesAndTheFocusOnShow) {
    Show();
    // The find pattern starts as one zero byte and the replacement starts empty.
    EXPECT_EQ(Data.FindData.Bytes, std::vector<std::uint8_t>{0});
    EXPECT_TRUE(Data.ReplaceData.Bytes.empty());
    EXPECT_TRUE(Form.CaseCB()->isChecked());
    EXPECT_TRUE(Form.BeginCursorRB()->isChecked());
    EXPECT_TRUE(Form.DirectionDownRB()->isChecked());
    EXPECT_TRUE(Form.FindFields().Hex->hasFocus());
    EXPECT_TRUE(Form.OKButton()->isEnabled());
    // The options reach the data the commands read, and come back at the next showing.
    // An access key acts at once, before a key typed right behind it.
    QTest::keyClick(Form.windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTest::mouseClick(Form.DirectionUpRB(), Qt::LeftButton);
    QTest::mouseClick(Form.BeginStartEndRB(), Qt::LeftButton);
    EXPECT_FALSE(Data.CaseCB);
    EXPECT_TRUE(Data.DirectionUpRB);
    EXPECT_FALSE(Data.BeginCursorRB);
    Form.reject();
    // CaseCB is set back in Data only. The next showing reads the checkboxes from Data, while
    // DirectionUpRB keeps the value set by the click.
    Data.CaseCB = true;
    Show();
    EXPECT_TRUE(Form.CaseCB()->isChecked());
    EXPECT_TRUE(Form.DirectionUpRB()->isChecked());
}

TEST_F(FindForm, AnEmptyPatternCannotBeConfirmed) {
    Show();
    const auto& f = Form.FindFields();
    // Clear[2] belongs to the character field. Clearing it leaves the pattern empty.
    f.Clear[2]->Click();
    EXPECT_TRUE(Data.FindData.Bytes.empty());
    EXPECT_TRUE(f.Char->hasFocus()) << "the clear button hands the focus to its field";
    EXPECT_FALSE(Form.OKButton()->isEnabled());
    EXPECT_FALSE(Form.AllButton()->isEnabled());
    QTest::keyClick(f.Char, Qt::Key_Return);
    EXPECT_TRUE(Form.isVisible()) << "Return does nothing while OK is disabled";
    // Up moves the focus from the character field to the decimal one, where "007" makes the single
    // byte 7.
    QTest::keyClick(f.Char, Qt::Key_Up);
    QTest::keyClicks(f.Dec, "007");
    EXPECT_TRUE(Form.OKButton()->isEnabled());
    EXPECT_TRUE(Form.AllButton()->isEnabled());
    EXPECT_EQ(Data.FindData.Bytes, std::vector<std::uint8_t>{7});
}

TEST_F(FindForm, ResultsAndTheConfirmation) {
    // Accepted is set beforehand to show that each showing clears it.
    Data.Accepted = true;
    Show();
    EXPECT_FALSE(Data.Accepted) << "cleared by the showing";
    QTest::keyClick(Form.FindFields().Hex, Qt::Key_Escape);
    EXPECT_EQ(Form.result(), frCancel);
    EXPECT_FALSE(Data.Accepted);

    Show();
    QTest::keyClick(Form.FindFields().Hex, Qt::Key_Return);
    EXPECT_EQ(Form.result(), frOk);
    EXPECT_TRUE(Data.Accepted);

    Show(true, false);
    EXPECT_FALSE(Data.Accepted);
    QTest::mouseClick(Form.AllButton(), Qt::LeftButton);
    EXPECT_EQ(Form.result(), frAll);
    EXPECT_TRUE(Data.Accepted);

    Show();
    // Closing the window through the close box gives frCancel, the same as Escape.
    Form.close();
    EXPECT_EQ(Form.result(), frCancel) << "the close box cancels";
}

TEST_F(FindForm, TheReplacementStaysForTheNextShowing) {
    Show(true, false);
    const auto& r = Form.ReplaceFields();
    r.Hex->setFocus();
    // The hexadecimal digits "4142" become the bytes 0x41 and 0x42, which Data keeps after the
    // form is rejected.
    QTest::keyClicks(r.Hex, "4142");
    Form.reject();
    Show(true, false);
    EXPECT_EQ(Data.ReplaceData.Bytes, (std::vector<std::uint8_t>{0x41, 0x42}));
    ASSERT_TRUE(Form.FindFields().Hex->hasFocus());
    // With the focus in the find field, Alt+X, the access key of the replace panel's label, moves
    // the focus to the replacement's hexadecimal field.
    QTest::keyClick(Form.windowHandle(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(r.Hex->hasFocus()) << "the label's access key reaches its field";
}

} // namespace
