// The statistic window: placed over the middle of the screen at every showing, the list above the
// button panel, the button centred, the keys that close it, and the list emptied afterwards.

#include "reports/info_statistic_form.h"
#include "support/modal_run.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct InfoStatisticForm : ::testing::Test {
    TInfoStatisticForm Form;
    std::vector<std::u16string> Lines = {u"", u" File: a.bin", u" Geändert: Nein",
                                         u"   0  00       00000000        2  66.67%"};

    // Runs Execute; during acts while its modal loop runs and normally closes the window.
    void Execute(const std::function<void()>& during) {
        RunModal(Form, 0, [&] { Form.Execute(Lines); }, during);
    }

    // The outer frame the window should take on its screen.
    QRect Placement() const {
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        return {s.x() + s.width() / 8, s.y() + s.height() / 8, s.width() * 6 / 8,
                s.height() * 6 / 8};
    }

    void ExpectOKCentred() const {
        EXPECT_EQ(Form.OKButton->geometry(), QRect((Form.width() - 75) / 2, 8, 75, 25))
            << "window width " << Form.width();
    }
};

TEST_F(InfoStatisticForm, ACloseBoxAndTheListInTheGridFont) {
    Execute([&] {
        EXPECT_EQ(Form.windowTitle(), "Info/Statistic");
        const Qt::WindowFlags flags = Form.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));
        EXPECT_NE(Form.minimumSize(), Form.maximumSize()) << "resizable";

        const QFont font = Form.ListBox->font();
        EXPECT_EQ(font.pixelSize(), 13);
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        ASSERT_EQ(Form.ListBox->count(), 4);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(Form.ListBox->item(row)->text(), QString::fromStdU16String(Lines[row]));
            const QRect line = Form.ListBox->visualItemRect(Form.ListBox->item(row));
            EXPECT_EQ(line.top(), 16 * row);
            EXPECT_EQ(line.height(), 16);
        }
        EXPECT_TRUE(Form.OKButton->isDefault());
        EXPECT_EQ(Form.OKButton->text(), "OK");
        Form.close();
    });
}

TEST_F(InfoStatisticForm, CoversTheMiddleThreeQuartersAtEveryShowing) {
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        Execute([&] {
            // Its outer frame takes the place; the list fills what the panel leaves.
            EXPECT_EQ(Form.frameGeometry(), Placement());
            const QSize client = Form.size();
            EXPECT_EQ(Form.ListBox->geometry(), QRect(0, 0, client.width(), client.height() - 41));
            EXPECT_EQ(Form.Panel1->geometry(), QRect(0, client.height() - 41, client.width(), 41));
            ExpectOKCentred();
            // Moved and resized by the user: the next showing takes its place again.
            Form.setGeometry(20, 30, 311, 222);
            Form.close();
        });
    }
}

TEST_F(InfoStatisticForm, OKStaysCentredAsTheWindowResizes) {
    Execute([&] {
        for (const int width : {501, 436, 200, 80}) {
            Form.resize(width, 300);
            QCoreApplication::processEvents();
            EXPECT_EQ(Form.width(), width);
            ExpectOKCentred();
        }
        Form.close();
    });
}

TEST_F(InfoStatisticForm, EnterEscapeAndOKCloseWithOKAndEmptyTheList) {
    const struct {
        const char* Name;
        std::function<void(TInfoStatisticForm&)> Close;
    } cases[] = {
        {"Return", [](TInfoStatisticForm& f) { QTest::keyClick(f.ListBox, Qt::Key_Return); }},
        {"Enter", [](TInfoStatisticForm& f) { QTest::keyClick(f.ListBox, Qt::Key_Enter); }},
        {"Escape", [](TInfoStatisticForm& f) { QTest::keyClick(f.ListBox, Qt::Key_Escape); }},
        {"OK", [](TInfoStatisticForm& f) { QTest::mouseClick(f.OKButton, Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Execute([&] {
            ASSERT_EQ(Form.ListBox->count(), 4);
            c.Close(Form);
        });
        EXPECT_FALSE(Form.isVisible());
        EXPECT_EQ(Form.result(), QDialog::Accepted);
        EXPECT_EQ(Form.ListBox->count(), 0);
    }
}

// The report is a fresh snapshot at every showing: however far the list was scrolled or moved
// last time, it opens on its first line, the empty one, with the current line there too.
TEST_F(InfoStatisticForm, EveryShowingStartsAtTheFirstLine) {
    Lines.assign(276, u"");
    for (std::size_t i = 1; i < Lines.size(); ++i) {
        Lines[i] = u" line " + std::u16string(1, u'0' + static_cast<char16_t>(i % 10));
    }
    const auto firstVisibleRow = [this] { return Form.ListBox->indexAt(QPoint(2, 2)).row(); };
    const struct {
        const char* Name;
        std::function<void(TInfoStatisticForm&)> Away;
    } cases[] = {
        {"End key", [](TInfoStatisticForm& f) { QTest::keyClick(f.ListBox, Qt::Key_End); }},
        {"scroll bar",
         [](TInfoStatisticForm& f) {
             QScrollBar* bar = f.ListBox->verticalScrollBar();
             bar->setValue(bar->maximum());
         }},
        {"Page Down",
         [](TInfoStatisticForm& f) {
             for (int i = 0; i < 3; ++i) {
                 QTest::keyClick(f.ListBox, Qt::Key_PageDown);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Execute([&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return firstVisibleRow() == 0; }));
            c.Away(Form);
            EXPECT_TRUE(QTest::qWaitFor([&] { return firstVisibleRow() > 0; })) << "moved away";
            QTest::keyClick(Form.ListBox, Qt::Key_Escape);
        });
        Execute([&] {
            // The list lays out its lines when it is shown; look once it has.
            EXPECT_TRUE(QTest::qWaitFor([&] { return firstVisibleRow() >= 0; }));
            EXPECT_EQ(firstVisibleRow(), 0);
            EXPECT_EQ(Form.ListBox->verticalScrollBar()->value(), 0);
            EXPECT_EQ(Form.ListBox->currentRow(), 0);
            EXPECT_TRUE(Form.ListBox->selectedItems().isEmpty()) << "nothing chosen yet";
            Form.close();
        });
    }
}

// Text layout would hide the soft hyphen (0xAD) and pull the columns behind it one to the left.
TEST_F(InfoStatisticForm, ASoftHyphenKeepsItsColumn) {
    Lines = {u" 173  AD    \u00AD  10101101        1  100.00%"};
    Execute([&] {
        const QString shown = Form.ListBox->item(0)->text();
        const QFontMetrics metrics(Form.ListBox->font());
        QString letter = QString::fromStdU16String(Lines[0]);
        letter[12] = QLatin1Char('A');
        EXPECT_EQ(metrics.horizontalAdvance(shown), metrics.horizontalAdvance(letter));
        Form.close();
    });
}

} // namespace
