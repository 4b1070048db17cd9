// The about box and the help window: what they show, where, and how they close or follow a topic.

#include "dialogs/about_form.h"
#include "dialogs/help_form.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

TEST(AboutForm, ShowsTheIconAndTheNameAndClosesWithOKEnterOrEscape) {
    TAboutForm form;
    const struct {
        const char* What;
        std::function<void()> Close;
    } cases[] = {
        {"OK", [&] { form.OKButton->click(); }},
        {"Enter", [&] { QTest::keyClick(&form, Qt::Key_Return); }},
        {"Escape", [&] { QTest::keyClick(&form, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        bool ran = false;
        // A zero-delay timer runs only once exec has started its event loop with the form shown.
        // The lambda must close the form, or exec would never return.
        QTimer::singleShot(0, &form, [&] {
            ran = true;
            EXPECT_EQ(form.windowTitle(), "Info");
            EXPECT_EQ(form.size(), QSize(343, 253));
            EXPECT_EQ(form.Image1->pos(), QPoint(15, 15));
            EXPECT_FALSE(form.Image1->pixmap().isNull());
            EXPECT_EQ(form.PNameLabel->text(), "Vantrokelmissory Version 1.0");
            // OK is centred on the form's width of 343; a button 75 wide must stand at x = (343 -
            // 75) / 2 = 134.
            EXPECT_EQ(form.OKButton->x(), (343 - form.OKButton->width()) / 2);
            const QRect screen = form.screen()->geometry();
            EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 1);
            c.Close();
        });
        form.exec();
        // ran proves that the checks inside the timer actually ran before exec returned.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(form.isVisible());
    }
}

// Form is declared after Dir, so it is destroyed first. Dir then removes the written files when
// the fixture ends.
struct HelpForm : ::testing::Test {
    QTemporaryDir Dir;
    THelpForm Form;

    std::string Write(const char* name, const std::string& html) {
        const std::string path = Dir.filePath(name).toStdString();
        // The temporary stream is flushed and closed at the end of the full expression, so the
        // file is complete before its path is returned.
        std::ofstream(path) << html;
        return path;
    }
    int ScrollTop() const { return Form.Browser->verticalScrollBar()->value(); }
};

TEST_F(HelpForm, OpensTheFileAtTheTopicsAnchorAndTakesItsTitle) {
    std::string page = "<html><head><title>Vantrokelmissory Help</title></head><body>"
                       "<a name=\"1000\"></a><h1>Contents</h1>";
    // Two hundred paragraphs push anchor 1500 far enough down that scrolling to it must give a
    // scroll value above 1000.
    for (int i = 0; i < 200; ++i) {
        page += "<p>line " + std::to_string(i) + "</p>";
    }
    page += "<a name=\"1500\"></a><h1>Character table</h1><p>A</p></body></html>";
    const std::string file = Write("VkoEditE.hlp", page);
    // The third argument is the text to show when the file cannot be found, as the next test
    // shows. Here the file exists, so that text goes unused.
    Form.ShowHelp(file, 1500, "missing");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(Form.windowTitle(), "Vantrokelmissory Help");
    const int table = ScrollTop();
    EXPECT_GT(table, 1000) << "scrolled down to the character table";
    EXPECT_TRUE(Form.Browser->toPlainText().contains("Character table")) << "read as HTML";
    EXPECT_FALSE(Form.Browser->toPlainText().contains("<h1>"));

    Form.ShowHelp(file, 1000, "missing");
    // The same file is asked for again with topic 1000, so the window must scroll back near the
    // top without needing a different file.
    EXPECT_LT(ScrollTop(), 20) << "back at the contents";
    EXPECT_EQ(Form.File().toStdString(), file);
}

TEST_F(HelpForm, AMissingFileIsSaidInTheWindow) {
    Form.ShowHelp(Dir.filePath("VkoEditD.hlp").toStdString(), 1000,
                  "Die Hilfedatei <x> wurde nicht gefunden.");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // The text must appear as written, with <x> kept as plain characters rather than read as
    // markup. File() must stay empty while nothing was loaded.
    EXPECT_EQ(Form.Browser->toPlainText(), "Die Hilfedatei <x> wurde nicht gefunden.");
    EXPECT_TRUE(Form.File().isEmpty());

    // Once the file is there, the next request shows it.
    const std::string file =
        Write("VkoEditD.hlp", "<html><head><title>Hilfe</title></head>"
                              "<body><a name=\"1000\"></a>Inhalt</body></html>");
    Form.ShowHelp(file, 1000, "missing");
    EXPECT_EQ(Form.Browser->toPlainText().trimmed(), "Inhalt");
    EXPECT_EQ(Form.windowTitle(), "Hilfe");
}

} // namespace
