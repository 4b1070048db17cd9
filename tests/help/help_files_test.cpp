// The help files as the build writes them: readable by the help viewer, with the topics the
// editor opens, a complete character table, and every command, button and key of the editor
// named in the language of the file.

#include "i18n/captions.h"
#include "i18n/key_table.h"
#include "i18n/language.h"
#include "i18n/menu_table.h"
#include "i18n/shortcut_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One help file under test: its file name, the language number handed to the caption, colour and
// key tables, the title the viewer must show, and the two words of that language the AsSpace and
// Remark cells are checked against.
struct THelpCase {
    const char* File;
    int Language;
    const char* Title;
    const char* Yes;       // the mark of the values the blank option hides
    const char* Undefined; // the remark of the five undefined values
};

void PrintTo(const THelpCase& c, std::ostream* os) {
    *os << c.File;
}

// Each entry becomes one run of every TEST_P below; the name generator at the end calls every run
// that is not German "English".
const THelpCase Cases[] = {
    {"VkoEditE.hlp", LangEnglish, "Vantrokelmissory Help", "yes", "undefined"},
    {"VkoEditD.hlp", LangGerman, "Vantrokelmissory Hilfe", "ja", "nicht belegt"},
};

// VKO_HELP_DIR is a string literal macro joined to the file name by literal concatenation; the
// same path serves the byte reading and the viewer.
QString HelpPath(const char* file) {
    return QStringLiteral(VKO_HELP_DIR "/") + QString::fromUtf8(file);
}

// A file that cannot be opened records a failure but hands back empty bytes, so the test goes on
// and its later checks fail too instead of stopping here.
QByteArray ReadHelp(const char* file) {
    QFile f(HelpPath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
}

// Runs of blanks, line and paragraph breaks as one space, as a reader sees the words.
QString Collapsed(QString text) {
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar::Nbsp) {
            c = u' ';
        }
    }
    return text.simplified();
}

// Drops each '&' marking a menu caption's access key, so "&Open" becomes "Open".
QString WithoutAccessKeys(QString caption) {
    return caption.remove(u'&');
}

// Each run reads the file named by its parameter once in SetUp; Bytes keeps the raw file for the
// encoding check and Html its UTF-8 decoding for the text searches.
class HelpFile : public ::testing::TestWithParam<THelpCase> {
protected:
    void SetUp() override {
        Bytes = ReadHelp(GetParam().File);
        Html = QString::fromUtf8(Bytes);
    }

    // The text the viewer shows.
    QString ShownText() const {
        // Parsing the HTML into a document resolves tags and entities, so searches see the words
        // as shown rather than as written, "&amp;" as "&".
        QTextDocument document;
        document.setHtml(Html);
        return Collapsed(document.toPlainText());
    }

    QByteArray Bytes;
    QString Html;
};

TEST_P(HelpFile, ViewerReadsItAsUtf8HtmlWithItsTitle) {
    // A separate strict decode is needed because QString::fromUtf8 in SetUp replaces invalid bytes
    // without telling; hasError is what reveals them.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(Bytes);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(Html.contains(QRegularExpression(R"(<meta[^>]*charset=utf-8)",
                                                 QRegularExpression::CaseInsensitiveOption)));

    // The viewer decides by the file's content, whatever its name ends with.
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(HelpPath(GetParam().File)));
    EXPECT_EQ(browser.documentTitle().toStdString(), GetParam().Title);
    const QString shown = browser.toPlainText();
    // Both the euro sign and a colour name of the file's language are multi-byte in UTF-8, so a
    // wrong encoding guess by the browser turns them into other characters.
    EXPECT_TRUE(shown.contains(u'€')) << "the character table reached the viewer garbled";
    EXPECT_TRUE(shown.contains(QString::fromUtf8(MarkColorName(2, GetParam().Language))));
    EXPECT_FALSE(shown.contains(u"@VKO_")) << "a placeholder was left in the file";

    QSet<QString> anchors;
    // Anchors are gathered from the character formats of every fragment, as the browser resolves
    // them, since that is where a link to #1000 or #1500 lands.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                anchors.insert(name);
            }
        }
    }
    EXPECT_TRUE(anchors.contains(QStringLiteral("1000"))) << "contents topic";
    EXPECT_TRUE(anchors.contains(QStringLiteral("1500"))) << "character table topic";
}

TEST_P(HelpFile, EveryLinkHasItsAnchorAndTheContentsLinkEverySection) {
    // These patterns only match the double-quoted forms a name="..." and href="#...".
    static const QRegularExpression nameRe(R"re(<a\s+name="([^"]+)")re");
    static const QRegularExpression hrefRe(R"re(href="#([^"]+)")re");
    QStringList names;
    for (const auto& m : nameRe.globalMatch(Html)) {
        names << m.captured(1);
    }
    // Both anchors must occur exactly once, since the contents slice below starts at the first
    // "1000".
    ASSERT_EQ(names.count(QStringLiteral("1000")), 1);
    ASSERT_EQ(names.count(QStringLiteral("1500")), 1);
    // A set of the names smaller than the list means some name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << "an anchor name is used twice";

    // Only links within the file are checked; each must name an anchor found above.
    for (const auto& m : hrefRe.globalMatch(Html)) {
        EXPECT_TRUE(names.contains(m.captured(1)))
            << "link to a missing anchor #" << m.captured(1).toStdString();
    }

    // The contents page runs from its anchor to the first section heading.
    const qsizetype start = Html.indexOf(QStringLiteral("<a name=\"1000\""));
    // The slice ends at the first <h2 after the contents anchor; if none follows, indexOf gives -1
    // and the ASSERT stops the test.
    const qsizetype end = Html.indexOf(QStringLiteral("<h2"), start);
    ASSERT_GT(end, start);
    const QString contents = Html.mid(start, end - start);
    // Every anchor other than the contents' own, 1500 included, must be linked from that slice.
    for (const QString& name : names) {
        if (name != QStringLiteral("1000")) {
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"#%1\"").arg(name)))
                << "the contents do not lead to #" << name.toStdString();
        }
    }
}

struct TTableRow {
    QString Dec, Hex, Character, Unicode, AsSpace, Remark;
};

// Takes the first table after the character table anchor and splits it with non-greedy patterns
// into rows and td cells; without a dot-matches-newline option each row must sit on one line, and
// header rows of th cells yield no cells and are skipped.
std::vector<TTableRow> CharacterTableRows(const QString& html) {
    const qsizetype topic = html.indexOf(QStringLiteral("<a name=\"1500\""));
    const qsizetype start = html.indexOf(QStringLiteral("<table"), topic);
    const qsizetype end = html.indexOf(QStringLiteral("</table>"), start);
    // Any missing marker gives an empty list, which the caller's count of 256 turns into a
    // failure.
    if (topic < 0 || start < 0 || end < 0) {
        return {};
    }
    const QString table = html.mid(start, end - start);
    static const QRegularExpression rowRe(R"(<tr>(.*?)</tr>)");
    static const QRegularExpression cellRe(R"(<td[^>]*>(.*?)</td>)");
    std::vector<TTableRow> rows;
    for (const auto& row : rowRe.globalMatch(table)) {
        QStringList cells;
        for (const auto& cell : cellRe.globalMatch(row.captured(1))) {
            cells << cell.captured(1);
        }
        // Only rows of exactly six cells count; any other count is reported, so a shifted column
        // cannot pass unnoticed.
        if (cells.size() == 6) {
            rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
        } else if (!cells.isEmpty()) {
            ADD_FAILURE() << "row with " << cells.size()
                          << " cells: " << row.captured(0).toStdString();
        }
    }
    return rows;
}

TEST_P(HelpFile, CharacterTableListsEveryByteAsTheGridShowsIt) {
    const std::vector<TTableRow> rows = CharacterTableRows(Html);
    // Row index equals byte value, so rows[b] is the row of byte b; the Hex column is two
    // upper-case digits, byte 10 as "0A".
    ASSERT_EQ(rows.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(rows[b].Dec, QString::number(b));
        EXPECT_EQ(rows[b].Hex, QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
    }

    // Expected cells are the raw HTML between the td tags, not the shown text, so a blank or an
    // HTML syntax character is given as its entity.
    const QString yes = QString::fromUtf8(GetParam().Yes);
    const QString undefined = QString::fromUtf8(GetParam().Undefined);
    struct TExpected {
        int Byte;
        const char* Character;
        const char* Unicode;
        bool AsSpace;
        QString RemarkPart;
    };
    const TExpected expected[] = {
        {0x41, "A", "U+0041", false, {}},
        {0xE4, "ä", "U+00E4", false, {}},
        {0xFF, "ÿ", "U+00FF", false, {}},
        // Defined, yet among the values the blank option hides.
        {0x80, "€", "U+20AC", true, {}},
        {0x9E, "ž", "U+017E", true, {}},
        {0x81, "□", "&nbsp;", true, undefined},
        {0x9D, "□", "&nbsp;", true, undefined},
        {0x0A, "□", "U+000A", true, QStringLiteral("LF")},
        {0x7F, "□", "U+007F", true, QStringLiteral("DEL")},
        {0x20, "&nbsp;", "U+0020", false, {}},
        // Characters of HTML's own syntax must arrive as text.
        {0x3C, "&lt;", "U+003C", false, {}},
        {0x26, "&amp;", "U+0026", false, {}},
        {0x22, "&quot;", "U+0022", false, {}},
    };
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Byte);
        const TTableRow& row = rows[e.Byte];
        EXPECT_EQ(row.Character, QString::fromUtf8(e.Character));
        EXPECT_EQ(row.Unicode, QString::fromUtf8(e.Unicode));
        // The AsSpace cell holds the language's word for yes or nothing; an empty RemarkPart
        // matches any remark.
        EXPECT_EQ(row.AsSpace, e.AsSpace ? yes : QString());
        EXPECT_TRUE(row.Remark.contains(e.RemarkPart)) << row.Remark.toStdString();
    }
}

TEST_P(HelpFile, NamesEveryMenuItemToolButtonAndKeyOfItsLanguage) {
    const int language = GetParam().Language;
    const QString shown = ShownText();
    QStringList missing;
    // Missing texts are gathered rather than failed one by one, so a single failure lists all of
    // them; each is collapsed like the shown text.
    const auto require = [&](const QString& text, const char* what) {
        if (!shown.contains(Collapsed(text))) {
            missing << QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), text);
        }
    };

    for (const TMenuEntry& entry : MenuEntries()) {
        // Only items whose caption comes from the caption table and that are shown somewhere are
        // required, without their access key marks.
        if (entry.Caption == TCaptionSource::Table && !entry.NeverShown) {
            require(WithoutAccessKeys(QString::fromUtf8(CaptionText(entry.Name, language))),
                    "menu item");
        }
    }
    for (const TCaptionEntry& entry : CaptionEntries()) {
        // Every button hint is required except the one of the component HiddenDecimalButton names
        // for this language.
        if (entry.Kind == TCaptionKind::Hint &&
            QLatin1String(entry.Component) != QLatin1String(HiddenDecimalButton(language))) {
            require(QString::fromUtf8(Tr(language, entry.German, entry.English)), "button hint");
        }
    }
    for (int code = 1; code <= 6; ++code) {
        require(QString::fromUtf8(MarkColorName(code, language)), "mark colour");
    }
    // Each key binding must appear in the spelling ShortCutText gives it for this language.
    for (const TKeyBinding& binding : KeyBindings()) {
        require(ShortCutText(binding.Key, language), "key");
    }
    EXPECT_TRUE(missing.isEmpty()) << "not in " << GetParam().File << ":\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
}

// Runs every HelpFile test once per entry of Cases, named by the language number.
INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpFile, ::testing::ValuesIn(Cases), [](const auto& info) {
    return info.param.Language == LangGerman ? "German" : "English";
});

} // namespace
