// The clipboard list window: its layout, captions in both languages, the column labels over the
// columns of the fixed-pitch lines, the first line selected, and the ways it closes.

#include "dialogs/clipboard_form.h"
#include "files/clipboard_form_data.h"
#include "files/clipboard_list.h"
#include "i18n/language.h"
#include "support/modal_run.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Language is declared before Form, so it already holds LangEnglish when Form is built from it.
// The captions test changes Language between showings of this one Form and expects the captions to
// follow.
struct ClipboardForm : ::testing::Test {
    int Language = LangEnglish;
    TClipboardForm Form{Language};
    TClipboardFormData Data;

    ClipboardForm() {
        // The second line is the one the layout test measures. Its decimal ID 49152 (0xC000) has
        // five digits and is right-aligned in a ten-character column, so its first digit stands in
        // the sixth cell. The first line has no description, and the third has size 0.
        Data.Lines = {ClipboardListLine(1, 5, std::nullopt),
                      ClipboardListLine(0xC000, 268435456, "application/octet-stream"),
                      ClipboardListLine(0xC001, 0, "text/plain")};
    }

    // Runs the window; during acts while it is open and normally closes it.
    int Execute(const std::function<void()>& during) {
        int result = 0;
        // Form.Execute runs inside RunModal while during acts on the open window. The result is
        // copied out through the captured reference, so Execute returns it once the window has
        // closed.
        RunModal(Form, 2, [&] { result = Form.Execute(Data); }, during);
        return result;
    }
};

TEST_F(ClipboardForm, LayoutLinesAndLabelsOverTheirColumns) {
    Execute([&] {
        EXPECT_EQ(Form.size(), QSize(603, 257));
        EXPECT_EQ(Form.TitelPanel->geometry(), QRect(0, 0, 603, 29));
        EXPECT_EQ(Form.ListBox->geometry(), QRect(0, 29, 603, 176));
        EXPECT_EQ(Form.OKButton->geometry(), QRect(208, 220, 75, 25));
        EXPECT_EQ(Form.CancelButton->geometry(), QRect(320, 220, 75, 25));
        EXPECT_TRUE(Form.OKButton->isDefault());
        EXPECT_EQ(QFontInfo(Form.ListBox->font()).family(), "Liberation Mono");
        // Each list row is 13 pixels high in the fixed-pitch font checked just above.
        EXPECT_EQ(Form.ListBox->visualItemRect(Form.ListBox->item(0)).height(), 13);
        ASSERT_EQ(Form.ListBox->count(), 3);
        EXPECT_EQ(Form.ListBox->item(1)->text().toStdString(), Data.Lines[1]);
        EXPECT_EQ(Form.ListBox->currentRow(), 0) << "the first line is selected";
        EXPECT_EQ(Form.focusWidget(), Form.ListBox);
        const QRect screen = Form.screen()->geometry();
        // The window's frame is centred horizontally on its screen to within one pixel.
        EXPECT_NEAR(Form.frameGeometry().center().x(), screen.center().x(), 1);

        // Each label ends where its column ends in the list's text as drawn; the description's
        // label starts just after its column starts. The second line's first digit stands in
        // its sixth character cell.
        const int w = QFontMetrics(Form.ListBox->font()).horizontalAdvance('0');
        // The grab renders the whole form, so the drawn text of a list line can be found pixel by
        // pixel.
        const QImage shot = Form.grab().toImage();
        // visualItemRect is in viewport coordinates. Shifting it by the viewport's offset in the
        // form makes it index the grabbed image.
        const QRect line = Form.ListBox->visualItemRect(Form.ListBox->item(1))
                               .translated(Form.ListBox->viewport()->mapTo(&Form, QPoint(0, 0)));
        // Columns are scanned left to right and stop at the first column holding a pixel darker
        // than mid grey, which is the left edge of the first glyph.
        int firstInk = -1;
        for (int x = line.left(); x <= line.right() && firstInk < 0; ++x) {
            for (int y = line.top(); y <= line.bottom(); ++y) {
                if (qGray(shot.pixel(x, y)) < 128) {
                    firstInk = x;
                    break;
                }
            }
        }
        ASSERT_GE(firstInk, 0);
        // With the first digit in the sixth cell, the text starts five character widths left of
        // the first ink. For example, with w = 7 and the ink at x = 40, textLeft is 5.
        const int textLeft = firstInk - 5 * w;
        const struct {
            const char* Label;
            int Chars;
        } columns[] = {
            {"IDDecLabel", 10}, {"IDHexLabel", 20}, {"SizeDecLabel", 31}, {"SizeHexLabel", 41}};
        for (const auto& c : columns) {
            const QLabel* label = Form.Label(c.Label);
            // The tolerance of two pixels allows for rounding in the label's placement.
            EXPECT_NEAR(label->x() + label->width(), textLeft + c.Chars * w, 2) << c.Label;
            EXPECT_EQ(label->y(), 10);
        }
        // The description label starts 42 cells plus 3 pixels into the text.
        EXPECT_NEAR(Form.Label("NameLabel")->x(), textLeft + 42 * w + 3, 2);
        // Cancel closes the modal window, so RunModal and Execute return.
        Form.CancelButton->click();
    });
}

TEST_F(ClipboardForm, CaptionsFollowTheLanguageAtEveryShowing) {
    const struct {
        int Language;
        const char* Title;
        const char* Cancel;
        const char* SizeDec;
        const char* Name;
    } cases[] = {
        {LangGerman, "Zwischenablage öffnen", "Abbruch", "Größe Dez", "Beschreibung"},
        {LangEnglish, "Open Clipboard", "Cancel", "Size Dec", "Description"},
    };
    for (const auto& c : cases) {
        // German runs first and English second, so the second showing must switch the captions
        // back rather than keep those of the first.
        Language = c.Language;
        Execute([&] {
            EXPECT_EQ(Form.windowTitle(), QString::fromUtf8(c.Title));
            EXPECT_EQ(Form.CancelButton->text(), QString::fromUtf8(c.Cancel));
            EXPECT_EQ(Form.Label("SizeDecLabel")->text(), QString::fromUtf8(c.SizeDec));
            EXPECT_EQ(Form.Label("NameLabel")->text(), QString::fromUtf8(c.Name));
            // The OK caption is the same in both languages.
            EXPECT_EQ(Form.OKButton->text(), "OK");
            Form.CancelButton->click();
        });
    }
}

TEST_F(ClipboardForm, ClosesWithTheChosenLineOrCancels) {
    const struct {
        const char* What;
        std::function<void(TClipboardForm&)> Act;
        int Result;
        int Index;
    } cases[] = {
        {"Enter on the first line",
         [](TClipboardForm& f) { QTest::keyClick(f.ListBox, Qt::Key_Return); }, 1, 0},
        {"Down and Enter",
         [](TClipboardForm& f) {
             QTest::keyClick(f.ListBox, Qt::Key_Down);
             QTest::keyClick(f.ListBox, Qt::Key_Return);
         },
         1, 1},
        {"double-click on the third line",
         [](TClipboardForm& f) {
             const QRect r = f.ListBox->visualItemRect(f.ListBox->item(2));
             // A single click comes before the double-click at the centre of the third row.
             QTest::mouseClick(f.ListBox->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(f.ListBox->viewport(), Qt::LeftButton, {}, r.center());
         },
         1, 2},
        {"Escape", [](TClipboardForm& f) { QTest::keyClick(f.ListBox, Qt::Key_Escape); }, 2, 0},
        {"Cancel", [](TClipboardForm& f) { f.CancelButton->click(); }, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // ItemIndex is set to -7 before each case, so a value left over from the previous case, or
        // never written, fails the check.
        Data.ItemIndex = -7;
        EXPECT_EQ(Execute([&] { c.Act(Form); }), c.Result);
        // Only the cases that end with result 1 check the chosen index.
        if (c.Result == 1) {
            EXPECT_EQ(Data.ItemIndex, c.Index);
        }
    }

    // An empty list chooses no line.
    Data.Lines.clear();
    // With no lines, OK still returns 1 but sets ItemIndex to -1.
    EXPECT_EQ(Execute([&] { Form.OKButton->click(); }), 1);
    EXPECT_EQ(Data.ItemIndex, -1);
}

} // namespace
