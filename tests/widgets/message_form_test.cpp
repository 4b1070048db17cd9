/*
 * Tests the message box. RunBox and AnswerWithKey start a box through MessageDialog,
 * MessageDialogDefault or MessageDialogPos, work on it from a zero-delay timer, answer it by key,
 * mouse or close box, and return the result the call gave. Other tests build TMessageForm directly
 * and check its buttons, captions, icon, label text and the geometry derived from TMessageMetrics.
 * The fixture installs a language callback that reads its Language field, so a test changes the
 * language of the next box by assigning that field. TearDown clears the language callback and the
 * help callback again.
 */
#include "widgets/message_form.h"

#include "i18n/language.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the shown box looked like when it was answered.
struct TSeen {
    // Window title of the box at the moment act ran.
    QString Title;
    // Object name of the widget that had focus, which the tests compare with a button's name such
    // as "OK".
    QString Focus;
    // Captions of every push button in findChildren order; a test that compares them sorts them
    // first.
    QStringList ButtonTexts;
    // Frame geometry, window frame included, so the position checks use the box's outer top-left
    // corner.
    QRect Geometry;
    // Whether the box was still visible after the key and the events it posted had been processed.
    bool StillOpenAfterKey = false;
};

// Waits for the modal box that show() opens, lets act() work on it, and closes it with -1 if act
// left it open, so a wrong answer fails the test instead of hanging it.
int RunBox(const std::function<int()>& show, const std::function<void(QDialog*)>& act) {
    // The zero timer queues this lambda, so it runs once show() has started the box's event loop.
    // act and show are captured by reference and stay alive, because RunBox cannot return before
    // show() does.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // Polls for up to 200 × 10 ms, about two seconds, in case the box is not yet the active
        // modal widget when the timer fires.
        for (int i = 0; box == nullptr && i < 200; ++i) {
            QTest::qWait(10);
            box = QApplication::activeModalWidget();
        }
        auto* dialog = qobject_cast<QDialog*>(box);
        // No modal dialog appeared in time. The failure is recorded and nothing is closed.
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal box";
            return;
        }
        act(dialog);
        // Lets the key or click posted by act take effect before the box's visibility is checked.
        QCoreApplication::processEvents();
        if (dialog->isVisible()) {
            // -1 matches none of the expected results, so a box that act failed to close makes its
            // test fail instead of blocking it.
            dialog->done(-1);
        }
    });
    // Blocks in the modal box until it is closed, then returns its result.
    return show();
}

// Presses key on the widget that has the box's focus, as a user would.
int AnswerWithKey(const std::function<int()>& show, Qt::Key key, TSeen* seen = nullptr) {
    return RunBox(show, [&](QDialog* box) {
        // Sends the key where a user's keystroke would land: the focused widget, or the box itself
        // if nothing has focus.
        QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
        if (seen != nullptr) {
            // Everything is recorded before the key, because the key may close and hide the box.
            seen->Title = box->windowTitle();
            seen->Focus = target->objectName();
            seen->Geometry = box->frameGeometry();
            for (auto* b : box->findChildren<QPushButton*>()) {
                seen->ButtonTexts << b->text();
            }
        }
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
        if (seen != nullptr) {
            seen->StillOpenAfterKey = box->isVisible();
        }
    });
}

class MessageFormTest : public ::testing::Test {
protected:
    // The callback installed in SetUp reads this each time it is called, so changing it between
    // boxes changes the language of the next box.
    int Language = LangEnglish;
    void SetUp() override {
        // The callback captures this, so TearDown must clear it before the fixture is destroyed.
        SetMessageDialogLanguage([this] { return Language; });
    }
    void TearDown() override {
        // Empty functions reset both callbacks, so later tests neither call into a destroyed
        // fixture nor record help calls from this one.
        SetMessageDialogLanguage({});
        SetMessageDialogHelp({});
    }
};

TEST_F(MessageFormTest, EnterEscapeAndCloseBoxAnswerByButtonSet) {
    // Each row describes one box: its buttons, an optional preferred default, the key that answers
    // it, the expected modal result and the name of the button expected to have focus.
    struct TCase {
        const char* Name;
        TMsgDlgButtons Buttons;
        std::optional<TMsgDlgBtn> Preferred;
        Qt::Key Key; // Key_unknown: the close box
        int Expected;
        const char* Focus;
    };
    // With OK alone, Enter and Escape both give mrOk while the close box gives mrCancel. A
    // preferred No takes the focus and answers Enter and Space. A preferred button that is absent
    // falls back to OK. With only Yes and No, Escape gives mrNo.
    const TCase cases[] = {
        {"error OK, Enter", mbOKOnly, std::nullopt, Qt::Key_Return, mrOk, "OK"},
        {"error OK, Escape", mbOKOnly, std::nullopt, Qt::Key_Escape, mrOk, "OK"},
        {"error OK, close box", mbOKOnly, std::nullopt, Qt::Key_unknown, mrCancel, "OK"},
        {"save changes, Enter", mbYesNoCancel, std::nullopt, Qt::Key_Return, mrYes, "Yes"},
        {"save changes, keypad Enter", mbYesNoCancel, std::nullopt, Qt::Key_Enter, mrYes, "Yes"},
        {"save changes, Escape", mbYesNoCancel, std::nullopt, Qt::Key_Escape, mrCancel, "Yes"},
        {"overwrite, Enter", mbYesNoCancel, mbNo, Qt::Key_Return, mrNo, "No"},
        {"overwrite, Space", mbYesNoCancel, mbNo, Qt::Key_Space, mrNo, "No"},
        {"overwrite, Escape", mbYesNoCancel, mbNo, Qt::Key_Escape, mrCancel, "No"},
        {"preferred button absent", mbOKOnly, mbNo, Qt::Key_Return, mrOk, "OK"},
        {"replace, Enter", mbYesNoCancelAll, std::nullopt, Qt::Key_Return, mrYes, "Yes"},
        {"replace, Escape", mbYesNoCancelAll, std::nullopt, Qt::Key_Escape, mrCancel, "Yes"},
        {"yes and no, Escape presses No", ButtonBit(mbYes) | ButtonBit(mbNo), std::nullopt,
         Qt::Key_Escape, mrNo, "Yes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto show = [&] {
            // MessageDialogDefault is used only when a row names a preferred button, so the other
            // rows check MessageDialog's own choice of default.
            return c.Preferred
                       ? MessageDialogDefault("Question?", TMsgDlgType::Confirmation, c.Buttons, 0,
                                              *c.Preferred)
                       : MessageDialog("Question?", TMsgDlgType::Confirmation, c.Buttons, 0);
        };
        int result = 0;
        QString focus;
        // Key_unknown rows close the box with close(), as the close box does, instead of pressing
        // a key.
        if (c.Key == Qt::Key_unknown) {
            result = RunBox(show, [&](QDialog* box) {
                // The focus is read before close(), while the box is still shown.
                focus = box->focusWidget() ? box->focusWidget()->objectName() : QString();
                box->close();
            });
        } else {
            TSeen seen;
            result = AnswerWithKey(show, c.Key, &seen);
            focus = seen.Focus;
        }
        EXPECT_EQ(result, c.Expected);
        EXPECT_EQ(focus, QString::fromLatin1(c.Focus));
    }
}

TEST_F(MessageFormTest, BoxWithoutButtonsOnlyClosesThroughItsCloseBox) {
    bool openAfterEscape = false;
    const int result =
        RunBox([] { return MessageDialog("Nothing to press", TMsgDlgType::Warning, 0, 0); },
               [&](QDialog* box) {
                   QTest::keyClick(box, Qt::Key_Escape);
                   QTest::keyClick(box, Qt::Key_Return);
                   QCoreApplication::processEvents();
                   openAfterEscape = box->isVisible();
                   box->close();
               });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, mrCancel);
}

TEST_F(MessageFormTest, ButtonsInBitOrderWithCaptionsOfTheLanguage) {
    // The nine low bits are set, which selects every button from Yes to Help.
    const TMsgDlgButtons all = 0x1FF;
    // The named order differs from the bit order on purpose: the row always follows the bits.
    const QStringList names = {"Yes",   "No",     "OK",  "Cancel", "Abort",
                               "Retry", "Ignore", "All", "Help"};
    struct TCase {
        int Language;
        QStringList Captions;
    };
    // In the German row, Cancel and Abort are both captioned "Abbruch".
    const TCase cases[] = {
        {LangGerman,
         {"&Ja", "&Nein", "OK", "Abbruch", "Abbruch", "&Wiederholen", "&Ignorieren", "&Alle",
          "&Hilfe"}},
        {LangEnglish,
         {"&Yes", "&No", "OK", "Cancel", "Abort", "&Retry", "&Ignore", "&All", "&Help"}},
        {12, // any language but German shows English
         {"&Yes", "&No", "OK", "Cancel", "Abort", "&Retry", "&Ignore", "&All", "&Help"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language);
        // The language is passed to the constructor directly rather than through the fixture's
        // callback.
        TMessageForm form("Text", TMsgDlgType::Information, all, 0, c.Language);
        const auto& row = form.Buttons();
        ASSERT_EQ(row.size(), 9u);
        const TMessageMetrics& m = form.Metrics();
        // The row is nine button widths plus the eight gaps between them.
        const int rowWidth = 9 * m.ButtonWidth + 8 * m.ButtonSpacing;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(row[i]->objectName(), names[i]);
            EXPECT_EQ(row[i]->text(), c.Captions[i]);
            // All buttons sit in one row centred in the form. Button i starts at the centring
            // offset plus i widths and gaps, at the y of row[0].
            EXPECT_EQ(row[i]->geometry(),
                      QRect((form.width() - rowWidth) / 2 + i * (m.ButtonWidth + m.ButtonSpacing),
                            row[0]->y(), m.ButtonWidth, m.ButtonHeight));
        }
        // A row wider than the text sets the width.
        EXPECT_EQ(form.width(), rowWidth + 2 * m.HorzMargin);
        // With every button present, the default is OK and the cancel button is Cancel, not Yes.
        EXPECT_EQ(form.DefaultButton()->objectName(), "OK");
        EXPECT_EQ(form.CancelButton()->objectName(), "Cancel");
    }
}

TEST_F(MessageFormTest, DefaultAndCancelButtonFallBackInOrder) {
    struct TCase {
        TMsgDlgButtons Buttons;
        std::optional<TMsgDlgBtn> Preferred;
        const char* Default; // "" for none
        const char* Cancel;
    };
    // Retry with Abort gives Retry as default and no cancel button. No with Ignore gives no
    // default and No as cancel. Adding OK to Yes, No, Cancel makes OK the default. A preferred
    // Cancel becomes the default, and a preferred No that is absent leaves Yes as the default.
    const TCase cases[] = {
        {ButtonBit(mbRetry) | ButtonBit(mbAbort), std::nullopt, "Retry", ""},
        {ButtonBit(mbNo) | ButtonBit(mbIgnore), std::nullopt, "", "No"},
        {mbYesNoCancel | ButtonBit(mbOK), std::nullopt, "OK", "Cancel"},
        {mbYesNoCancel, mbCancel, "Cancel", "Cancel"},
        {ButtonBit(mbYes) | ButtonBit(mbRetry), mbNo, "Yes", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Buttons);
        TMessageForm form("Text", TMsgDlgType::Warning, c.Buttons, 0, LangEnglish, c.Preferred);
        // Maps a missing button to an empty name, so the "" rows compare equal.
        auto name = [](QPushButton* b) { return b ? b->objectName() : QString(); };
        EXPECT_EQ(name(form.DefaultButton()), QString::fromLatin1(c.Default));
        EXPECT_EQ(name(form.CancelButton()), QString::fromLatin1(c.Cancel));
        if (form.DefaultButton() != nullptr) {
            // The chosen default is also Qt's default button, the one that Enter presses.
            EXPECT_TRUE(form.DefaultButton()->isDefault());
        }
    }
}

TEST_F(MessageFormTest, NextBoxFollowsTheLanguageSwitch) {
    TSeen german;
    TSeen english;
    // Set before the box is shown, because the callback from SetUp reads it when the box is built.
    Language = LangGerman;
    EXPECT_EQ(AnswerWithKey(
                  [] { return MessageDialog("?", TMsgDlgType::Confirmation, mbYesNoCancel, 0); },
                  Qt::Key_Return, &german),
              mrYes);
    Language = LangEnglish;
    EXPECT_EQ(AnswerWithKey(
                  [] { return MessageDialog("?", TMsgDlgType::Confirmation, mbYesNoCancel, 0); },
                  Qt::Key_Return, &english),
              mrYes);
    EXPECT_EQ(german.Title, QString::fromUtf8("Bestätigung"));
    EXPECT_EQ(english.Title, "Confirmation");
    // Sorted so that the check depends only on which captions appear, not on the order of the
    // children.
    german.ButtonTexts.sort();
    english.ButtonTexts.sort();
    EXPECT_EQ(german.ButtonTexts, QStringList({"&Ja", "&Nein", "Abbruch"}));
    EXPECT_EQ(english.ButtonTexts, QStringList({"&No", "&Yes", "Cancel"}));
}

TEST_F(MessageFormTest, KindGivesCaptionAndIcon) {
    struct TCase {
        TMsgDlgType Kind;
        const char* German;
        const char* English;
        bool HasIcon;
    };
    // Custom boxes get no icon and the same title in both languages.
    const TCase cases[] = {
        {TMsgDlgType::Warning, "Warnung", "Warning", true},
        {TMsgDlgType::Error, "Fehler", "Error", true},
        {TMsgDlgType::Information, "Information", "Information", true},
        {TMsgDlgType::Confirmation, "Bestätigung", "Confirmation", true},
        {TMsgDlgType::Custom, "Vantrokelmissory", "Vantrokelmissory", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.English);
        TMessageForm german("Text", c.Kind, mbOKOnly, 0, LangGerman);
        TMessageForm english("Text", c.Kind, mbOKOnly, 0, LangEnglish);
        EXPECT_EQ(german.windowTitle(), QString::fromUtf8(c.German));
        EXPECT_EQ(english.windowTitle(), QString::fromUtf8(c.English));
        const TMessageMetrics& m = english.Metrics();
        if (c.HasIcon) {
            ASSERT_NE(english.IconLabel(), nullptr);
            // The icon is 32×32 at the top-left margins, and the message starts after it plus
            // HorzSpacing. Without an icon, the message starts at the margin.
            EXPECT_EQ(english.IconLabel()->geometry(), QRect(m.HorzMargin, m.VertMargin, 32, 32));
            EXPECT_FALSE(english.IconLabel()->pixmap().isNull());
            EXPECT_EQ(english.MessageLabel()->x(), m.HorzMargin + 32 + m.HorzSpacing);
        } else {
            EXPECT_EQ(english.IconLabel(), nullptr);
            EXPECT_EQ(english.MessageLabel()->x(), m.HorzMargin);
        }
    }
}

TEST_F(MessageFormTest, MetricsRoundTheDialogUnits) {
    // cx 7 and cy 13 put several values on a half: rounding, not truncation.
    const TMessageMetrics plain = TMessageMetrics::For(7, 13, false);
    const TMessageMetrics preferred = TMessageMetrics::For(7, 13, true);
    EXPECT_EQ(plain.HorzMargin, 14);
    EXPECT_EQ(plain.VertMargin, 13);
    EXPECT_EQ(plain.HorzSpacing, 18);  // 17.5
    EXPECT_EQ(plain.VertSpacing, 16);  // 16.25
    // 87.5 comes from the formula checked in the next test: (50 × 7 + 2) / 4 = 88.
    EXPECT_EQ(plain.ButtonWidth, 88);  // 87.5
    EXPECT_EQ(plain.ButtonHeight, 23); // 22.75
    EXPECT_EQ(plain.ButtonSpacing, 7);
    EXPECT_EQ(preferred.ButtonWidth, 109); // 108.5
    EXPECT_EQ(preferred.ButtonHeight, 26);
    EXPECT_EQ(preferred.ButtonSpacing, 11); // 10.5
    // The preferred flag changes only the button measures. Margins and spacings equal the plain
    // ones.
    EXPECT_EQ(preferred.HorzMargin, plain.HorzMargin);
    EXPECT_EQ(preferred.VertSpacing, plain.VertSpacing);
}

TEST_F(MessageFormTest, OneLineMessageWithIconGetsTheIconHeight) {
    TMessageForm form("Short message.", TMsgDlgType::Error, mbOKOnly, 0, LangEnglish);
    const TMessageMetrics& m = form.Metrics();
    const QFontMetrics fm(form.font());
    // The metrics come from the box's own font.
    const int cx =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    // This is fifty horizontal units of cx/4, rounded: adding 2 before dividing by 4 rounds a half
    // upward, so cx 7 gives 352 / 4 = 88.
    EXPECT_EQ(m.ButtonWidth, (50 * cx + 2) / 4);
    // The checks below assume that one text line is lower than the icon, so the icon sets the
    // height.
    ASSERT_LT(fm.height(), 32);
    EXPECT_EQ(form.MessageLabel()->height(), fm.height());
    EXPECT_EQ(form.MessageLabel()->y(), m.VertMargin);
    const QPushButton* ok = form.Buttons().front();
    // The buttons start below the 32-pixel icon, not below the lower text.
    EXPECT_EQ(ok->y(), m.VertMargin + 32 + m.VertSpacing);
    EXPECT_EQ(form.height(), 32 + m.ButtonHeight + m.VertSpacing + 2 * m.VertMargin);
    // The width is the wider of two values, text plus spacing plus icon or one button, plus both
    // margins.
    EXPECT_EQ(form.width(),
              std::max(fm.horizontalAdvance("Short message.") + m.HorzSpacing + 32, m.ButtonWidth) +
                  2 * m.HorzMargin);
}

TEST_F(MessageFormTest, LongMessagesWrapWithinHalfTheScreen) {
    // Half the primary screen's width caps the width of the label.
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QString words;
    for (int i = 0; i < 60; ++i) {
        words += QStringLiteral("word%1 ").arg(i);
    }
    // A 300-character word with no space forces a break inside the word.
    const QString path = QStringLiteral("/home/") + QString(300, QChar('x')) + ".bin";
    for (const QString& text : {words, path}) {
        SCOPED_TRACE(text.left(20).toStdString());
        TMessageForm form(text.toStdString(), TMsgDlgType::Error, mbOKOnly, 0, LangEnglish);
        const TMessageMetrics& m = form.Metrics();
        const QFontMetrics fm(form.font());
        const QLabel* label = form.MessageLabel();
        EXPECT_LE(label->width(), half);
        // Wrapping must use most of the allowed width, more than three quarters of it.
        EXPECT_GT(label->width(), half * 3 / 4); // filled, not wrapped early
        // At that width, 60 words or 300 x's need at least three lines.
        EXPECT_GE(label->height(), 3 * fm.lineSpacing());
        EXPECT_LE(form.width(), half + 32 + m.HorzSpacing + 2 * m.HorzMargin);
        EXPECT_EQ(form.height(),
                  label->height() + m.ButtonHeight + m.VertSpacing + 2 * m.VertMargin);
        // No character is lost to the wrapping.
        EXPECT_EQ(label->text().remove('\n').remove(' '), QString(text).remove(' '));
    }
}

TEST_F(MessageFormTest, CarriageReturnBreaksALine) {
    TMessageForm one("first line", TMsgDlgType::Custom, mbOKOnly, 0, LangEnglish);
    // A lone \r and \r\n each count as one line break.
    TMessageForm cr("first line\rsecond", TMsgDlgType::Custom, mbOKOnly, 0, LangEnglish);
    TMessageForm crlf("first line\r\nsecond", TMsgDlgType::Custom, mbOKOnly, 0, LangEnglish);
    const QFontMetrics fm(cr.font());
    EXPECT_EQ(cr.MessageLabel()->text(), "first line\nsecond");
    // The label is as wide as its longer line.
    EXPECT_EQ(cr.MessageLabel()->width(), fm.horizontalAdvance("first line"));
    // Two lines take one full line height plus one more line spacing.
    EXPECT_EQ(cr.MessageLabel()->height(), fm.height() + fm.lineSpacing());
    // A Custom box has no icon, so the text sets the form height and one extra line adds exactly
    // lineSpacing.
    EXPECT_EQ(cr.height() - one.height(), fm.lineSpacing());
    EXPECT_EQ(crlf.MessageLabel()->text(), cr.MessageLabel()->text());
}

TEST_F(MessageFormTest, TextIsShownAsWritten) {
    // Contains tags and an ampersand that rich text or a mnemonic would interpret.
    TMessageForm form("Cannot open <b>a&b</b>.txt", TMsgDlgType::Error, mbOKOnly, 0, LangEnglish);
    EXPECT_EQ(form.MessageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.MessageLabel()->text(), "Cannot open <b>a&b</b>.txt");
    EXPECT_EQ(form.MessageLabel()->objectName(), "Message");
}

TEST_F(MessageFormTest, CentredUnlessPlaced) {
    // Returns a show function for a box at (x, y). -1 leaves that coordinate centred.
    auto show = [](int x, int y) {
        return [x, y] {
            return MessageDialogPos("Replace?", TMsgDlgType::Confirmation, mbYesNoCancelAll, 0, x,
                                    y);
        };
    };
    TSeen centred;
    TSeen leftSet;
    TSeen bothSet;
    AnswerWithKey(show(-1, -1), Qt::Key_Escape, &centred);
    AnswerWithKey(show(10, -1), Qt::Key_Escape, &leftSet);
    // Escape answers all three boxes; only the recorded geometry matters here.
    AnswerWithKey(show(0, 20), Qt::Key_Escape, &bothSet);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centred on the primary screen, using integer halves of the screen size and the frame size.
    EXPECT_EQ(centred.Geometry.topLeft(),
              QPoint(screen.width() / 2 - centred.Geometry.width() / 2,
                     screen.height() / 2 - centred.Geometry.height() / 2));
    // The box at x 10 has the same size as the centred one, so its y must equal the centred box's
    // y.
    EXPECT_EQ(leftSet.Geometry.topLeft(), QPoint(10, centred.Geometry.y()));
    EXPECT_EQ(bothSet.Geometry.topLeft(), QPoint(0, 20));
}

TEST_F(MessageFormTest, HelpButtonCallsHelpAndKeepsTheBoxOpen) {
    std::vector<int> contexts;
    // Records each help context passed to the callback.
    SetMessageDialogHelp([&](int context) { contexts.push_back(context); });
    bool openAfterHelp = false;
    const int result = RunBox(
        [] {
            // 1500 is the context the help callback must receive when Help is pressed.
            return MessageDialog("Help?", TMsgDlgType::Information,
                                 ButtonBit(mbOK) | ButtonBit(mbHelp), 1500);
        },
        [&](QDialog* box) {
            auto* help = box->findChild<QPushButton*>("Help");
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->text(), "&Help");
            QTest::mouseClick(help, Qt::LeftButton);
            QCoreApplication::processEvents();
            openAfterHelp = box->isVisible();
            // The click took the focus to Help; Escape still presses the cancel button.
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        });
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(contexts, std::vector<int>{1500});
    // Escape gives mrOk because OK serves as the cancel button when there is no Cancel, as in the
    // table's OK-only rows.
    EXPECT_EQ(result, mrOk);
}

} // namespace
