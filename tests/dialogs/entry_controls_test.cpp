// The entry fields as widgets: keys that reach them and keys that stay with the dialog, the
// arrow links, the beep, the block caret, the partner's grey caret and the blink.

#include "dialogs/bytes_edit.h"
#include "dialogs/int_edit.h"
#include "entry_fixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Grey = qRgb(128, 128, 128);

// A dialog with the three linked fields of one sequence and an OK button as its default.
struct SequenceDialog : TEntryFixture {
    QDialog Dialog;
    TBytesData Data;
    THexDataEdit* Hex = new THexDataEdit(Env, &Dialog);
    TDecDataEdit* Dec = new TDecDataEdit(Env, &Dialog);
    TCharDataEdit* Char = new TCharDataEdit(Env, &Dialog);
    QPushButton* OK = new QPushButton("OK", &Dialog);

    SequenceDialog() {
        int y = 0;
        for (THexDataEdit* e :
             {Hex, static_cast<THexDataEdit*>(Dec), static_cast<THexDataEdit*>(Char)}) {
            e->BytesData = &Data;
            e->setGeometry(0, y, 200, Geo.LineHeight - 1);
            y += 30;
        }
        Data.HexDataEdit = Hex;
        Data.DecDataEdit = Dec;
        Data.CharDataEdit = Char;
        Hex->ArrowDownControl = Dec;
        Dec->ArrowUpControl = Hex;
        Dec->ArrowDownControl = Char;
        Char->ArrowUpControl = Dec;
        OK->setGeometry(0, 100, 80, 25);
        OK->setDefault(true);
        QObject::connect(OK, &QPushButton::clicked, &Dialog, &QDialog::accept);
        Data.Assign({0x41, 0x42});
        Activate(Dialog);
        Hex->setFocus();
    }
};

TEST(BytesEdit, TypedKeysReachTheFocusedFieldAndItsPartnersFollow) {
    SequenceDialog d;
    ASSERT_TRUE(d.Hex->hasFocus());
    QTest::keyClicks(d.Hex, "7e");
    EXPECT_EQ(d.Data.Bytes, (std::vector<std::uint8_t>{0x7E, 0x42}));
    QTest::keyClick(d.Hex, Qt::Key_Down);
    EXPECT_TRUE(d.Dec->hasFocus());
    QTest::keyClicks(d.Dec, "2");
    EXPECT_EQ(d.Data.Bytes[1], 0xFF) << "266 is stored as 255";
    EXPECT_EQ(d.Beeps, 1);
    QTest::keyClick(d.Dec, Qt::Key_Down);
    ASSERT_TRUE(d.Char->hasFocus());
    QTest::keyClick(d.Char, Qt::Key_End);
    TEntryFixture::Type(d.Char, QString::fromUtf8("\u00E4\u2713"));
    EXPECT_EQ(d.Data.Bytes, (std::vector<std::uint8_t>{0x7E, 0xFF, 0xE4}));
    EXPECT_EQ(d.Beeps, 2) << "a character outside Windows-1252 beeps";
    QTest::keyClick(d.Char, Qt::Key_Backspace);
    QTest::keyClick(d.Char, Qt::Key_Home);
    QTest::keyClick(d.Char, Qt::Key_Delete);
    QTest::keyClick(d.Char, Qt::Key_Insert);
    EXPECT_EQ(d.Data.Bytes, (std::vector<std::uint8_t>{0x00, 0xFF}));
    QTest::keyClick(d.Char, Qt::Key_Down);
    EXPECT_TRUE(d.Char->hasFocus()) << "nothing below the character field";
    QTest::keyClick(d.Char, Qt::Key_Up);
    QTest::keyClick(d.Dec, Qt::Key_Up);
    QTest::keyClick(d.Hex, Qt::Key_Up);
    EXPECT_TRUE(d.Hex->hasFocus()) << "nothing above the hexadecimal field";
}

TEST(BytesEdit, ReturnEscapeTabAndAltStayWithTheDialog) {
    SequenceDialog d;
    QTest::keyClick(d.Hex, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(d.Hex, Qt::Key_Tab);
    EXPECT_TRUE(d.Dec->hasFocus()) << "Tab goes on to the next field";
    QTest::keyClick(d.Dec, Qt::Key_Escape);
    EXPECT_EQ(d.Data.Bytes, (std::vector<std::uint8_t>{0x41, 0x42}));
    EXPECT_EQ(d.Beeps, 0);
    EXPECT_EQ(d.Dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Dialog.isVisible()) << "Escape closed the dialog";
    TEntryFixture::Activate(d.Dialog);
    d.Dec->setFocus();
    QTest::keyClick(d.Dec, Qt::Key_Return);
    EXPECT_EQ(d.Dialog.result(), QDialog::Accepted) << "Return pressed the default button";
}

TEST(BytesEdit, TheFocusedFieldShowsABlockCaretAndThePartnersAGreyCell) {
    SequenceDialog d;
    QTest::keyClick(d.Hex, Qt::Key_Right); // the second digit of byte 0
    const int gap = d.Geo.GapLeft;
    const int cw = d.Geo.CharWidth;
    ASSERT_TRUE(d.Hex->CursorVisible());
    // The caret's box is black on the second digit; the first digit's box stays white.
    EXPECT_EQ(TEntryFixture::Pixel(*d.Hex, gap + cw, 0), Black);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Hex, gap, 0), White);
    // The decimal partner shows the whole cell grey, gaps included, and the next cell white.
    EXPECT_EQ(TEntryFixture::Pixel(*d.Dec, 0, 0), Grey);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Dec, d.Dec->CellWidth() + 1, 0), White);
    // The character partner greys the one character (after the sliver of the byte before).
    EXPECT_EQ(TEntryFixture::Pixel(*d.Char, gap, 0), Grey);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Char, gap + cw, 0), White);
    // The blink hides the caret for a phase; only the focused field's timer runs.
    EXPECT_TRUE(d.Hex->CursorTimer().isActive());
    EXPECT_FALSE(d.Dec->CursorTimer().isActive());
    EXPECT_EQ(d.Hex->CursorTimer().interval(), 500);
    // The first tick hides it; waiting for that, not for a time, holds on a busy machine too,
    // where two ticks could fall into one wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.Hex->CursorVisible(); }, 5000));
    EXPECT_EQ(TEntryFixture::Pixel(*d.Hex, gap + cw, 0), White);
}

TEST(BytesEdit, TheCaretAtTheAppendPositionIsABlockBehindTheLastCell) {
    SequenceDialog d;
    QTest::keyClick(d.Hex, Qt::Key_End);
    const int x = 2 * d.Hex->CellWidth();
    EXPECT_EQ(TEntryFixture::Pixel(*d.Hex, x + d.Geo.GapLeft, 0), Black);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Dec, x, 0), White) << "no grey cell behind the bytes";
}

TEST(BytesEdit, AClickTakesTheFocusAndPlacesTheCaret) {
    SequenceDialog d;
    d.Data.CursorPos = 0;
    // The right half of the hexadecimal field's second cell: its second digit.
    QTest::mouseClick(d.Hex, Qt::LeftButton, {}, QPoint(d.Hex->CellWidth() * 3 / 2 + 1, 5));
    EXPECT_EQ(d.Data.CursorPos, 4);
    // Far right of the characters: the append position.
    QTest::mouseClick(d.Char, Qt::LeftButton, {}, QPoint(190, 5));
    EXPECT_TRUE(d.Char->hasFocus());
    EXPECT_EQ(d.Data.CursorPos, 6);
}

TEST(BytesEdit, FocusingAFieldSnapsTheCaretToItsBytesFirstDigit) {
    SequenceDialog d;
    d.Dec->setFocus();
    QTest::keyClick(d.Dec, Qt::Key_Right);
    QTest::keyClick(d.Dec, Qt::Key_Right); // the units of byte 0
    ASSERT_EQ(d.Data.CursorPos, 2);
    QTest::keyClick(d.Dec, Qt::Key_Up);
    EXPECT_EQ(d.Data.CursorPos, 0);
}

TEST(BytesEdit, ALongSequenceKeepsTheCaretsCellInView) {
    SequenceDialog d;
    d.Data.Assign(std::vector<std::uint8_t>(100, 0x11));
    QTest::keyClick(d.Hex, Qt::Key_End);
    d.Hex->grab(); // painting scrolls
    const int cells = d.Hex->width() / d.Hex->CellWidth();
    EXPECT_EQ(d.Hex->FirstByte, 100 - cells + 1);
}

// A pair of number fields linked as the goto and insert dialogs link them.
struct NumberDialog : TEntryFixture {
    QDialog Dialog;
    TIntData Data;
    THexIntEdit* Hex = new THexIntEdit(Env, &Dialog);
    TDecIntEdit* Dec = new TDecIntEdit(Env, &Dialog);

    NumberDialog() {
        Hex->SetIntData(&Data);
        Dec->SetIntData(&Data);
        Data.OnChange1 = [this](const void* s) { Dec->DataChanged(s); };
        Data.OnChange2 = [this](const void* s) { Hex->DataChanged(s); };
        Hex->ArrowDownControl = Dec;
        Dec->ArrowUpControl = Hex;
        const QSize client = THexIntEdit::ClientSizeFor(Geo);
        Hex->setGeometry(0, 0, client.width(), client.height());
        Dec->setGeometry(0, 30, client.width(), client.height());
        Activate(Dialog);
        Hex->setFocus();
    }
};

TEST(IntEdit, TypingInOneFieldShowsTheValueInTheOther) {
    NumberDialog d;
    QTest::keyClicks(d.Hex, "fg1");
    EXPECT_EQ(d.Data.Value, 0xF1);
    EXPECT_EQ(d.Hex->Field().DataStr, "F1");
    EXPECT_EQ(d.Dec->Field().DataStr, "241");
    EXPECT_EQ(d.Beeps, 1);
    QTest::keyClick(d.Hex, Qt::Key_Up);
    EXPECT_TRUE(d.Hex->hasFocus());
    QTest::keyClick(d.Hex, Qt::Key_Down);
    ASSERT_TRUE(d.Dec->hasFocus());
    QTest::keyClick(d.Dec, Qt::Key_Down);
    EXPECT_TRUE(d.Dec->hasFocus());
    QTest::keyClick(d.Dec, Qt::Key_Home);
    QTest::keyClick(d.Dec, Qt::Key_Delete);
    EXPECT_EQ(d.Hex->Field().DataStr, "29");
}

TEST(IntEdit, SizeCaretAndClicks) {
    NumberDialog d;
    const QSize client = THexIntEdit::ClientSizeFor(d.Geo);
    EXPECT_EQ(client, QSize(d.Geo.GapLeft + d.Geo.GapRight + 10 * d.Geo.CharWidth - 1,
                            d.Geo.LineHeight - 1));
    // The caret on the blank behind the text "0" is a black box.
    QTest::keyClick(d.Hex, Qt::Key_End);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Hex, d.Geo.GapLeft + d.Geo.CharWidth, 0), Black);
    EXPECT_EQ(TEntryFixture::Pixel(*d.Dec, d.Geo.GapLeft + d.Geo.CharWidth, 0), White);
    QTest::keyClicks(d.Hex, "1234");
    // A click left of the first digit goes to 0, one right of the text to the end.
    QTest::mouseClick(d.Hex, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_EQ(d.Hex->Field().CursorPos, 0);
    QTest::mouseClick(d.Hex, Qt::LeftButton, {}, QPoint(client.width() - 2, 5));
    EXPECT_EQ(d.Hex->Field().CursorPos, 5);
    QTest::mouseClick(d.Dec, Qt::LeftButton, {}, QPoint(d.Geo.GapLeft + d.Geo.CharWidth + 1, 5));
    EXPECT_TRUE(d.Dec->hasFocus());
    EXPECT_EQ(d.Dec->Field().CursorPos, 1);
}

} // namespace
