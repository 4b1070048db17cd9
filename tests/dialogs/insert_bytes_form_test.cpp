// The insert-bytes dialog: its layout, its captions in both languages and both modes, OK only for
// a count above 0 with a pattern, the values kept from one showing to the next, the keys between
// the fields, and the results.

#include "core/insert_bytes_form_data.h"
#include "dialogs/bytes_edit.h"
#include "dialogs/insert_bytes_form.h"
#include "dialogs/int_edit.h"
#include "entry_fixture.h"
#include "i18n/language.h"
#include "widgets/speed_button.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Data and Language precede Form in declaration order so that they exist when the form is built. N
// and F are references into the form, valid only while it lives.
struct InsertBytesForm : ::testing::Test, TEntryFixture {
    TInsertBytesFormData Data;
    int Language = LangEnglish;
    TInsertBytesForm Form{Data, Env, Language};
    const TNumberPair& N = Form.CountFields();
    const TInsertBytesForm::TFillFields& F = Form.FillFields();

    void Show(bool append = false) {
        Data.AppendMode = append;
        Activate(Form);
    }
};

TEST_F(InsertBytesForm, LayoutFollowsTheDesign) {
    Show();
    EXPECT_EQ(Form.size(), QSize(378, 272));
    const struct {
        const char* Name;
        QPoint At;
        // Entries with Width 0 check only the position.
        int Width; // 0: as the text or the field needs
    } places[] = {
        {"CountLabel", {10, 4}, 0},     {"HexLabel", {25, 26}, 0},
        {"DecLabel", {25, 61}, 0},      {"HexPanel", {57, 22}, 0},
        {"DecPanel", {58, 57}, 0},      {"Bevel1", {4, 91}, 370},
        {"FillWithLabel", {10, 97}, 0}, {"HexFLabel", {25, 119}, 0},
        {"DecFLabel", {26, 154}, 0},    {"CharFLabel", {25, 189}, 0},
        {"HexFPanel", {57, 115}, 274},  {"DecFPanel", {57, 150}, 274},
        {"CharFPanel", {58, 185}, 274}, {"Bevel2", {4, 219}, 370},
        {"OKButton", {97, 235}, 75},    {"CancelButton", {206, 235}, 75},
    };
    for (const auto& p : places) {
        const QWidget* w = Form.findChild<QWidget*>(p.Name);
        ASSERT_NE(w, nullptr) << p.Name;
        EXPECT_EQ(w->pos(), p.At) << p.Name;
        if (p.Width != 0) {
            EXPECT_EQ(w->width(), p.Width) << p.Name;
        }
    }
    EXPECT_EQ(Form.OKButton()->height(), 25);
    EXPECT_TRUE(Form.OKButton()->isDefault());

    // Every field fills its frame's inside: the count fields ten grid digits wide, the pattern's
    // as wide as the frame; all one grid line high.
    const QSize client = THexIntEdit::ClientSizeFor(Geo);
    EXPECT_EQ(N.HexEdit->size(), client);
    EXPECT_EQ(N.DecEdit->size(), client);
    // Each edit's parent is its frame. The static_cast assumes that, and the check requires the
    // edit to fill exactly the frame's contents rectangle.
    const QWidget* edits[] = {N.HexEdit, N.DecEdit, F.Hex, F.Dec, F.Char};
    for (const QWidget* edit : edits) {
        const auto* frame = static_cast<const QFrame*>(edit->parentWidget());
        EXPECT_EQ(frame->contentsRect(), edit->geometry()) << frame->objectName().toStdString();
        // Each edit is one pixel less than a grid line high.
        EXPECT_EQ(edit->height(), Geo.LineHeight - 1);
    }
    // The clear buttons beside their frames.
    const struct {
        const QWidget* Panel;
        const TModernSpeedButton* Clear;
    } clears[] = {{N.HexPanel, N.ClearHexSB},
                  {N.DecPanel, N.ClearDecSB},
                  {F.Panels[0], F.Clear[0]},
                  {F.Panels[1], F.Clear[1]},
                  {F.Panels[2], F.Clear[2]}};
    for (const auto& c : clears) {
        const QRect p = c.Panel->geometry();
        // The same placement as the goto dialog: one CharWidth right of the frame, with the
        // 22-pixel button centred on the frame by subtracting 11 from its vertical middle.
        EXPECT_EQ(c.Clear->geometry(),
                  QRect(p.x() + p.width() + Geo.CharWidth, p.y() + p.height() / 2 - 11, 28, 22))
            << c.Clear->objectName().toStdString();
        // 378 is the form's width, so the button may not reach past the window.
        EXPECT_LE(c.Clear->geometry().right(), 378);
    }
}

TEST_F(InsertBytesForm, CaptionsFollowLanguageAndModeAtEveryShowing) {
    const struct {
        const char* Name;
        const char* German;
        const char* English;
    } captions[] = {
        {"CountLabel", "Anzahl", "Count"},       {"HexLabel", "&Hex:", "&Hex:"},
        {"DecLabel", "&Dez:", "&Dec:"},          {"FillWithLabel", "Füllen mit", "Fill with"},
        {"HexFLabel", "He&x:", "He&x:"},         {"DecFLabel", "De&z:", "De&c:"},
        {"CharFLabel", "Cha&r:", "Cha&r:"},      {"OKButton", "OK", "OK"},
        {"CancelButton", "Abbrechen", "Cancel"},
    };
    const struct {
        int Language;
        bool Append;
        const char* Title;
    } cases[] = {
        {LangGerman, false, "Bytes einfügen"},
        {LangGerman, true, "Bytes anfügen"},
        {LangEnglish, false, "Insert bytes"},
        {LangEnglish, true, "Append bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        Language = c.Language;
        Show(c.Append);
        EXPECT_EQ(Form.windowTitle(), QString::fromUtf8(c.Title));
        for (const auto& k : captions) {
            // Tr picks the German or the English text according to c.Language, so one captions
            // table serves all four cases.
            const QString expected = QString::fromUtf8(Tr(c.Language, k.German, k.English));
            // Label must return null for names that are not labels, which sends the two buttons to
            // the QPushButton lookup.
            if (QLabel* label = Form.Label(k.Name)) {
                EXPECT_EQ(label->text(), expected) << k.Name;
                EXPECT_GE(label->width(), label->sizeHint().width()) << k.Name;
            } else {
                EXPECT_EQ(Form.findChild<QPushButton*>(k.Name)->text(), expected) << k.Name;
            }
        }
        Form.reject();
    }
}

TEST_F(InsertBytesForm, OKNeedsACountAboveZeroAndAPattern) {
    Show();
    EXPECT_TRUE(N.HexEdit->hasFocus());
    // At the first showing the pattern is a single zero byte and the count is 0, so only the count
    // keeps OK off.
    EXPECT_EQ(Data.FillData.Bytes, Bytes{0});
    EXPECT_FALSE(Form.OKButton()->isEnabled()) << "count 0 at the first showing";
    QTest::keyClick(N.HexEdit, Qt::Key_Return);
    // While OK is disabled, Return must not close the dialog.
    EXPECT_TRUE(Form.isVisible()) << "Return does nothing while OK is off";

    QTest::keyClicks(N.HexEdit, "5");
    EXPECT_EQ(Data.CountData.Value, 5);
    EXPECT_TRUE(Form.OKButton()->isEnabled());

    // Clearing through the decimal button zeroes the count in both fields and moves the focus to
    // the decimal field.
    QTest::mouseClick(N.ClearDecSB, Qt::LeftButton);
    EXPECT_EQ(Data.CountData.Value, 0);
    EXPECT_EQ(N.HexEdit->Field().DataStr, "0");
    EXPECT_TRUE(N.DecEdit->hasFocus());
    EXPECT_FALSE(Form.OKButton()->isEnabled());
    // Twelve typed into the decimal field must appear as "C" in the hexadecimal one.
    QTest::keyClicks(N.DecEdit, "12");
    EXPECT_EQ(N.HexEdit->Field().DataStr, "C");
    EXPECT_TRUE(Form.OKButton()->isEnabled());

    // Clear[2] is the character field's button. It empties the pattern, and an empty pattern turns
    // OK off even with a count of 12.
    QTest::mouseClick(F.Clear[2], Qt::LeftButton);
    EXPECT_TRUE(Data.FillData.Bytes.empty());
    EXPECT_TRUE(F.Char->hasFocus()) << "the clear button hands the focus to its field";
    EXPECT_FALSE(Form.OKButton()->isEnabled());
    // The character A becomes the single pattern byte 0x41.
    QTest::keyClicks(F.Char, "A");
    EXPECT_EQ(Data.FillData.Bytes, Bytes{0x41});
    EXPECT_TRUE(Form.OKButton()->isEnabled());

    QTest::keyClick(F.Char, Qt::Key_Return);
    EXPECT_EQ(Form.result(), 1);
    EXPECT_EQ(Data.CountData.Value, 12);
    EXPECT_EQ(Data.FillData.Bytes, Bytes{0x41});
}

TEST_F(InsertBytesForm, CountAndPatternStayForTheNextShowing) {
    Show(false);
    QTest::keyClicks(N.HexEdit, "3");
    F.Hex->setFocus();
    QTest::keyClicks(F.Hex, "4142");
    // Escape closes with result 2 but must still keep the count of 3 and the pattern 41 42 for the
    // next showing.
    QTest::keyClick(F.Hex, Qt::Key_Escape);
    EXPECT_EQ(Form.result(), 2);

    Show(true); // Append bytes after Insert bytes
    EXPECT_EQ(Form.windowTitle(), "Append bytes");
    EXPECT_EQ(Data.CountData.Value, 3);
    EXPECT_EQ(N.DecEdit->Field().DataStr, "3");
    EXPECT_EQ(Data.FillData.Bytes, (Bytes{0x41, 0x42}));
    EXPECT_TRUE(Form.OKButton()->isEnabled());
    EXPECT_TRUE(N.HexEdit->hasFocus());
    QTest::mouseClick(Form.OKButton(), Qt::LeftButton);
    EXPECT_EQ(Form.result(), 1);

    // A count the caller put in behind the fields' back is judged at the showing.
    Data.CountData.Value = 0;
    Show(false);
    EXPECT_FALSE(Form.OKButton()->isEnabled());
}

TEST_F(InsertBytesForm, ArrowsTabAndAccessKeysMoveBetweenTheFields) {
    // With a count of 0, OK is disabled, and Qt skips disabled widgets in the tab order, which
    // would break the order checked below.
    Data.CountData.SetValue(1, nullptr); // so that OK takes part in the tab order
    Show();
    // The count pair: Down from hexadecimal to decimal and no further, Up back.
    QTest::keyClick(N.HexEdit, Qt::Key_Down);
    ASSERT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(N.DecEdit, Qt::Key_Down);
    EXPECT_TRUE(N.DecEdit->hasFocus());
    QTest::keyClick(N.DecEdit, Qt::Key_Up);
    EXPECT_TRUE(N.HexEdit->hasFocus());
    // The pattern: hexadecimal, decimal, characters.
    F.Hex->setFocus();
    QTest::keyClick(F.Hex, Qt::Key_Down);
    EXPECT_TRUE(F.Dec->hasFocus());
    QTest::keyClick(F.Dec, Qt::Key_Down);
    EXPECT_TRUE(F.Char->hasFocus());
    QTest::keyClick(F.Char, Qt::Key_Up);
    EXPECT_TRUE(F.Dec->hasFocus());
    QTest::keyClick(F.Dec, Qt::Key_Up);
    EXPECT_TRUE(F.Hex->hasFocus());
    QTest::keyClick(F.Hex, Qt::Key_Up);
    // Up from the top pattern field must not move into the count fields.
    EXPECT_TRUE(F.Hex->hasFocus()) << "the pattern does not lead up into the count";

    const QWidget* order[] = {N.HexEdit,       N.DecEdit,          F.Hex, F.Dec, F.Char,
                              Form.OKButton(), Form.CancelButton()};
    N.HexEdit->setFocus();
    for (const QWidget* w : order) {
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
        // Each Tab goes to whichever widget holds the focus, so the loop walks the real chain
        // rather than the expected one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    const struct {
        Qt::Key Key;
        const QWidget* Field;
    } keys[] = {{Qt::Key_X, F.Hex},
                {Qt::Key_C, F.Dec},
                {Qt::Key_R, F.Char},
                {Qt::Key_D, N.DecEdit},
                {Qt::Key_H, N.HexEdit}};
    for (const auto& k : keys) {
        QTest::keyClick(Form.windowHandle(), k.Key, Qt::AltModifier);
        EXPECT_TRUE(k.Field->hasFocus()) << k.Field->objectName().toStdString();
    }
}

TEST(InsertBytesFormLifetime, TheDataOutlivesTheDialog) {
    TEntryFixture f;
    TInsertBytesFormData data;
    const int language = LangEnglish;
    // After the dialog is destroyed, all three count hooks, the pattern hook and the three pattern
    // edit pointers must be cleared. Setting and clearing must then still work on the data alone.
    std::make_unique<TInsertBytesForm>(data, f.Env, language).reset();
    EXPECT_FALSE(data.CountData.OnChange1);
    EXPECT_FALSE(data.CountData.OnChange2);
    EXPECT_FALSE(data.CountData.OnChange3);
    EXPECT_FALSE(data.FillData.OnChange);
    EXPECT_EQ(data.FillData.HexDataEdit, nullptr);
    EXPECT_EQ(data.FillData.DecDataEdit, nullptr);
    EXPECT_EQ(data.FillData.CharDataEdit, nullptr);
    data.CountData.SetValue(5, nullptr);
    data.FillData.Clear();
    EXPECT_TRUE(data.FillData.Bytes.empty());
}

} // namespace
