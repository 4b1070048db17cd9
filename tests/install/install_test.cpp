// `cmake --install` into a fresh prefix: exactly the editor's files land there, the help files
// and icons as the build made them, and a desktop entry that a desktop accepts and that starts
// the binary under that prefix. The prefix holds characters the entry's Exec key must quote and
// escape.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each size names one hicolor folder; both the file-set test and the icon test walk this list.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// Both paths come from the build and are relative to the prefix, which is why Installed prepends
// Prefix and the found set holds relative paths.
const QString BinDir = QStringLiteral(VKO_INSTALL_BINDIR);
const QString DataDir = QStringLiteral(VKO_INSTALL_DATADIR);

QString DesktopEntryPath() {
    return DataDir + QStringLiteral("/applications/vantrokelmissory.desktop");
}

QString IconPath(int size) {
    // arg fills both %1 markers, so 48 gives "icons/hicolor/48x48/apps/vantrokelmissory.png".
    return DataDir + QStringLiteral("/icons/hicolor/%1x%1/apps/vantrokelmissory.png").arg(size);
}

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    // An unreadable file yields an empty array, so comparing against a missing file fails as a
    // mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TRun {
    // Stays -1 when the process did not start, ran past the timeout or crashed, since only a
    // normal exit records a code.
    int ExitCode = -1;
    QString Output;
};

TRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    // Merging the channels keeps stderr in Output, so a failing cmake or validator shows its
    // messages in the test output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    TRun r;
    // Waits at most 90000 ms, that is 90 seconds.
    if (p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit) {
        r.ExitCode = p.exitCode();
    }
    r.Output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// The value of a desktop entry's Exec key taken apart the way a launcher does: the escapes of a
// string value first, then the words with their quoting. Field codes stay as they are.
QStringList ExecWords(const QString& value) {
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            s += c == u's' ? QChar(u' ') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            s += value[i];
        }
    }
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A quoted part joins the current word and may hold spaces, and a backslash inside quotes
        // takes the next character as it is. E.g. "/p/pre fix \\$1 50%%/x" %f has \$ after the
        // first pass and $ here, giving the words /p/pre fix $1 50%%/x and %f.
        if (c == u'"') {
            // inWord is set even for empty quotes, so "" still yields an empty word.
            inWord = true;
            for (++i; i < s.size() && s[i] != u'"'; ++i) {
                if (s[i] == u'\\' && i + 1 < s.size()) {
                    ++i;
                }
                word += s[i];
            }
        } else if (c == u' ') {
            // Only spaces split words, and a run of spaces makes no empty words.
            if (inWord) {
                words << word;
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words << word;
    }
    return words;
}

class Install : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every test reads the same single install.
    static void SetUpTestSuite() {
        Base = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(Base->isValid());
        // The space, the dollar sign and the percent sign in the prefix force the Exec key to
        // quote the path, escape the dollar and double the percent.
        Prefix = Base->filePath(QStringLiteral("pre fix $1 50%"));
        // A failed or timed-out install leaves Result.ExitCode non-zero, so each test asserts on
        // it first.
        Result = RunProgram(QStringLiteral(VKO_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(VKO_BUILD_DIR),
                             QStringLiteral("--prefix"), Prefix});
    }
    // Dropping the QTemporaryDir removes the prefix and everything installed into it.
    static void TearDownTestSuite() { Base.reset(); }

    static QString Installed(const QString& relative) { return Prefix + u'/' + relative; }

    static std::unique_ptr<QTemporaryDir> Base;
    static QString Prefix;
    static TRun Result;
};

std::unique_ptr<QTemporaryDir> Install::Base;
QString Install::Prefix;
TRun Install::Result;

TEST_F(Install, PutsExactlyTheEditorsFilesUnderThePrefix) {
    ASSERT_EQ(Result.ExitCode, 0) << Result.Output.toStdString();

    QSet<QString> expected = {
        BinDir + QStringLiteral("/vantrokelmissory"),
        DataDir + QStringLiteral("/vantrokelmissory/VkoEditE.hlp"),
        DataDir + QStringLiteral("/vantrokelmissory/VkoEditD.hlp"),
        DesktopEntryPath(),
    };
    for (int size : IconSizes) {
        expected.insert(IconPath(size));
    }
    // Anything more would be a test, a benchmark or a build tool that installs itself.
    QSet<QString> found;
    QDirIterator it(Prefix, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are kept relative to the prefix to match expected, and hidden and system files are
        // listed too, so no stray file is left out of the comparison.
        found.insert(QDir(Prefix).relativeFilePath(it.next()));
    }
    EXPECT_EQ(found, expected);

    const QFileInfo binary(Installed(BinDir + QStringLiteral("/vantrokelmissory")));
    EXPECT_TRUE(binary.isExecutable());
    EXPECT_GT(binary.size(), 0);
}

TEST_F(Install, HelpFilesAreTheBuiltOnes) {
    ASSERT_EQ(Result.ExitCode, 0);
    for (const char* name : {"VkoEditE.hlp", "VkoEditD.hlp"}) {
        SCOPED_TRACE(name);
        const QByteArray built = ReadAll(QStringLiteral(VKO_HELP_DIR "/") + QLatin1String(name));
        // A non-empty build file keeps the comparison from passing between two empty arrays when
        // both reads fail.
        ASSERT_FALSE(built.isEmpty());
        EXPECT_EQ(ReadAll(Installed(DataDir + QStringLiteral("/vantrokelmissory/") +
                                    QLatin1String(name))),
                  built);
    }
}

TEST_F(Install, IconsHaveTheSizesOfTheirFolders) {
    ASSERT_EQ(Result.ExitCode, 0);
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QString installed = Installed(IconPath(size));
        const QImage image(installed, "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel());
        // Besides size and alpha, the installed bytes must equal the source icon, so the install
        // copies the file and does not convert it.
        EXPECT_EQ(
            ReadAll(installed),
            ReadAll(QStringLiteral(VKO_ICON_DIR "/%1x%1/apps/vantrokelmissory.png").arg(size)));
    }
}

TEST_F(Install, DesktopEntryIsValidAndStartsTheInstalledBinary) {
    ASSERT_EQ(Result.ExitCode, 0);
    const QString entry = Installed(DesktopEntryPath());

    const QString validator = QStringLiteral(VKO_DESKTOP_FILE_VALIDATE);
    // CMake sets a tool variable to a value ending in -NOTFOUND when find_program fails, which
    // counts as missing here.
    ASSERT_FALSE(validator.isEmpty() || validator.endsWith(QStringLiteral("-NOTFOUND")))
        << "desktop-file-validate is missing (package desktop-file-utils)";
    const TRun check = RunProgram(validator, {entry});
    EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();
    // Warnings leave the exit code alone but still mean a desktop may ignore a key.
    EXPECT_EQ(check.Output.trimmed().toStdString(), "");

    const QStringList lines = QString::fromUtf8(ReadAll(entry)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    // Matching "key=" keeps Comment from taking the Comment[de] line; the first match wins, and
    // "<missing>" marks a key that is absent.
    const auto value = [&](const QString& key) {
        for (const QString& line : lines) {
            if (line.startsWith(key + u'=')) {
                return line.mid(key.size() + 1);
            }
        }
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(value(QStringLiteral("Name")), QStringLiteral("Vantrokelmissory"));
    EXPECT_EQ(value(QStringLiteral("GenericName")), QStringLiteral("Byte editor"));
    EXPECT_EQ(value(QStringLiteral("GenericName[de]")), QStringLiteral("Byte-Editor"));
    EXPECT_NE(value(QStringLiteral("Comment")), QStringLiteral("<missing>"));
    EXPECT_NE(value(QStringLiteral("Comment[de]")), QStringLiteral("<missing>"));
    EXPECT_EQ(value(QStringLiteral("Icon")), QStringLiteral("vantrokelmissory"));
    EXPECT_EQ(value(QStringLiteral("MimeType")), QStringLiteral("application/octet-stream;"));
    EXPECT_EQ(value(QStringLiteral("Terminal")), QStringLiteral("false"));

    const QStringList exec = ExecWords(value(QStringLiteral("Exec")));
    // Exactly two words means the quoting kept the spaced prefix in one word.
    ASSERT_EQ(exec.size(), 2) << value(QStringLiteral("Exec")).toStdString();
    // "%%" is a literal percent sign; "%f" the file to open.
    EXPECT_EQ(QString(exec[0]).replace(QStringLiteral("%%"), QStringLiteral("%")),
              Installed(BinDir + QStringLiteral("/vantrokelmissory")));
    EXPECT_EQ(exec[1], QStringLiteral("%f"));
}

} // namespace
