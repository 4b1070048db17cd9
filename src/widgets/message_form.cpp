/*
 * Builds and runs the program's modal message boxes. TMessageForm measures itself in units of the
 * font's average character width and line height, wraps the text to half the screen width, and
 * lays out the kind's icon, the text and a centred row of buttons in table order, choosing a
 * default and a cancel button. The free functions create a form on the active window with the
 * language from SetMessageDialogLanguage, give it the handler from SetMessageDialogHelp, place it,
 * run it modally, delete it and return the code of the button pressed. Position centres the box
 * unless coordinates were given, and repeats this once the frame's size is known.
 */
#include "widgets/message_form.h"

#include "i18n/language.h"
#include "platform/modal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int IconSize = 32;
constexpr const char* ApplicationTitle = "Vantrokelmissory";

// n * v / d, rounded half up (all operands are non-negative here).
int MulDivRound(int n, int v, int d) {
    // Doubling before dividing rounds: (10, 7, 4) gives (140 + 4) / 8 = 18 for 17.5.
    return (n * v * 2 + d) / (2 * d);
}

// Name becomes the button's object name and German or English its caption. Result is what done()
// returns; Help's mrNone is never returned, because Help calls OnHelp instead.
struct TButtonInfo {
    const char* Name;
    const char* German;
    const char* English;
    int Result;
};

// In bit order, which is also the order of the row.
constexpr TButtonInfo ButtonTable[] = {
    {"Yes", "&Ja", "&Yes", mrYes},
    {"No", "&Nein", "&No", mrNo},
    {"OK", "OK", "OK", mrOk},
    {"Cancel", "Abbruch", "Cancel", mrCancel},
    {"Abort", "Abbruch", "Abort", mrAbort},
    {"Retry", "&Wiederholen", "&Retry", mrRetry},
    {"Ignore", "&Ignorieren", "&Ignore", mrIgnore},
    {"All", "&Alle", "&All", mrAll},
    {"Help", "&Hilfe", "&Help", mrNone},
};
// Nine buttons; their indices are the TMsgDlgBtn values the loops cast from.
constexpr int ButtonCount = sizeof(ButtonTable) / sizeof(ButtonTable[0]);

bool Has(TMsgDlgButtons set, TMsgDlgBtn b) {
    return (set & ButtonBit(b)) != 0;
}

// Custom gets no icon and so no room for one.
std::optional<QStyle::StandardPixmap> KindIcon(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information:
        return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::Custom:
        break;
    }
    return std::nullopt;
}

std::function<int()>& LanguageSource() {
    // Empty until SetMessageDialogLanguage, in which case CurrentLanguage answers English.
    static std::function<int()> source;
    return source;
}

std::function<void(int)>& HelpHandler() {
    static std::function<void(int)> handler;
    return handler;
}

int CurrentLanguage() {
    const auto& source = LanguageSource();
    return source ? source() : LangEnglish;
}

int RunBox(TMessageForm* form, int x, int y) {
    // The handler is copied when the box runs, so a handler set later reaches only later boxes.
    form->OnHelp = HelpHandler();
    form->Place(x, y);
    // The box may lose its parent while it runs; only delete what still exists.
    QPointer<TMessageForm> guard(form);
    const int result = ExecModal(*form);
    // When the box was destroyed with its parent, the guard holds null, and deleting null does
    // nothing.
    delete guard.data();
    return result;
}

} // namespace

// The horizontal unit is a quarter of cx and the vertical unit an eighth of cy. With cx 6 and cy
// 13, HorzMargin is 12, VertMargin 13, ButtonWidth 75 and ButtonHeight 23.
TMessageMetrics TMessageMetrics::For(int cx, int cy, bool preferredDefault) {
    TMessageMetrics m;
    m.HorzMargin = MulDivRound(8, cx, 4);
    m.VertMargin = MulDivRound(8, cy, 8);
    m.HorzSpacing = MulDivRound(10, cx, 4);
    m.VertSpacing = MulDivRound(10, cy, 8);
    // A box given a preferred default gets larger buttons and wider spacing.
    m.ButtonWidth = MulDivRound(preferredDefault ? 62 : 50, cx, 4);
    m.ButtonHeight = MulDivRound(preferredDefault ? 16 : 14, cy, 8);
    m.ButtonSpacing = MulDivRound(preferredDefault ? 6 : 4, cx, 4);
    return m;
}

QString WrapMessageText(const QString& text, const QFont& font, int width) {
    QString normalized = text;
    // CRLF is replaced first, so it becomes one break, not two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QChar('\r'), QChar('\n'));

    QStringList lines;
    for (const QString& paragraph : normalized.split(QChar('\n'))) {
        // An empty paragraph stays as a blank line without being laid out.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // A word wider than the line is broken inside itself.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // The space a line was broken at belongs to neither line.
            while (!piece.isEmpty() && piece.back() == QChar(' ')) {
                piece.chop(1);
            }
            lines.append(piece);
        }
        layout.endLayout();
    }
    return lines.join(QChar('\n'));
}

QString MessageKindCaption(TMsgDlgType kind, int language) {
    switch (kind) {
    case TMsgDlgType::Warning:
        return QString::fromUtf8(Tr(language, "Warnung", "Warning"));
    case TMsgDlgType::Error:
        return QString::fromUtf8(Tr(language, "Fehler", "Error"));
    case TMsgDlgType::Information:
        return QString::fromUtf8(Tr(language, "Information", "Information"));
    case TMsgDlgType::Confirmation:
        return QString::fromUtf8(Tr(language, "Bestätigung", "Confirmation"));
    case TMsgDlgType::Custom:
        break;
    }
    return QString::fromUtf8(ApplicationTitle);
}

TMessageForm::TMessageForm(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                           int helpContext, int language,
                           std::optional<TMsgDlgBtn> preferredDefault, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      HelpCtx(helpContext) {
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(MessageKindCaption(kind, language));

    const QFontMetrics fm(font());
    // The average width over the 52 letters, truncated by integer division.
    const int cx = fm.horizontalAdvance(
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                   52;
    const int cy = fm.height();
    M = TMessageMetrics::For(cx, cy, preferredDefault.has_value());

    // Without a screen, a 640 by 480 size is used.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    ScreenSize = screen != nullptr ? screen->geometry().size() : QSize(640, 480);
    const QSize screenSize = ScreenSize;

    // The text block, wrapped to half the screen width.
    const QString wrapped =
        WrapMessageText(QString::fromStdString(text), font(), screenSize.width() / 2);
    const QRect textRect = fm.boundingRect(
        QRect(0, 0, screenSize.width() / 2, 0),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, wrapped);
    // An empty message takes no width, whatever its bounding rectangle reports.
    const int textWidth = wrapped.isEmpty() ? 0 : textRect.width();
    const int textHeight = textRect.height();

    const auto iconKind = KindIcon(kind);
    int iconTextWidth = textWidth;
    int iconTextHeight = textHeight;
    if (iconKind) {
        // The icon stands left of the text, HorzSpacing apart, and the block is at least 32 pixels
        // high.
        iconTextWidth = textWidth + M.HorzSpacing + IconSize;
        iconTextHeight = std::max(textHeight, IconSize);
    }

    int n = 0;
    for (int b = 0; b < ButtonCount; ++b) {
        if (Has(buttons, static_cast<TMsgDlgBtn>(b))) {
            ++n;
        }
    }
    // With three buttons 75 wide and 6 apart, the row is 237 pixels.
    const int rowWidth = n > 0 ? n * M.ButtonWidth + (n - 1) * M.ButtonSpacing : 0;

    const int clientWidth = std::max(iconTextWidth, rowWidth) + 2 * M.HorzMargin;
    const int clientHeight = iconTextHeight + M.ButtonHeight + M.VertSpacing + 2 * M.VertMargin;
    setFixedSize(clientWidth, clientHeight);
    // Centres by the size known now; showEvent centres again once the frame is known.
    Position();

    if (iconKind) {
        Icon = new QLabel(this);
        Icon->setObjectName(QStringLiteral("Image"));
        Icon->setPixmap(style()->standardIcon(*iconKind, nullptr, this).pixmap(IconSize, IconSize));
        Icon->setGeometry(M.HorzMargin, M.VertMargin, IconSize, IconSize);
    }

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setTextFormat(Qt::PlainText); // file names are never markup
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Message->setText(wrapped);
    // With an icon the text starts at margin + 32 + HorzSpacing, without one at the margin.
    Message->setGeometry(iconTextWidth - textWidth + M.HorzMargin, M.VertMargin, textWidth,
                         textHeight);

    // The preferred button when the set holds it, otherwise the first of OK, Yes and Retry
    // present; none leaves no default button.
    auto chooseDefault = [&]() -> std::optional<TMsgDlgBtn> {
        if (preferredDefault && Has(buttons, *preferredDefault)) {
            return *preferredDefault;
        }
        for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry}) {
            if (Has(buttons, b)) {
                return b;
            }
        }
        return std::nullopt;
    };
    // Escape presses this button: the first of Cancel, No and OK present.
    auto chooseCancel = [&]() -> std::optional<TMsgDlgBtn> {
        for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK}) {
            if (Has(buttons, b)) {
                return b;
            }
        }
        return std::nullopt;
    };
    const auto defaultKind = chooseDefault();
    const auto cancelKind = chooseCancel();

    // Centres the row; an odd remainder leaves one pixel more on the right.
    int x = (clientWidth - rowWidth) / 2;
    const int y = iconTextHeight + M.VertMargin + M.VertSpacing;
    // Buttons appear in table order, whatever the set's order.
    for (int b = 0; b < ButtonCount; ++b) {
        const auto kindOfButton = static_cast<TMsgDlgBtn>(b);
        if (!Has(buttons, kindOfButton)) {
            continue;
        }
        const TButtonInfo& info = ButtonTable[b];
        auto* button =
            new QPushButton(QString::fromUtf8(Tr(language, info.German, info.English)), this);
        button->setObjectName(QString::fromLatin1(info.Name));
        // Lets the focused button take Enter.
        button->setAutoDefault(true);
        button->setGeometry(x, y, M.ButtonWidth, M.ButtonHeight);
        x += M.ButtonWidth + M.ButtonSpacing;
        // Help leaves the box open.
        if (kindOfButton == mbHelp) {
            connect(button, &QPushButton::clicked, this, [this] {
                if (OnHelp) {
                    OnHelp(HelpCtx);
                }
            });
        } else {
            const int result = info.Result;
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
        if (defaultKind == kindOfButton) {
            button->setDefault(true);
            DefaultBtn = button;
        }
        if (cancelKind == kindOfButton) {
            CancelBtn = button;
        }
        ButtonRow.push_back(button);
    }

    // With a preferred default, focus goes to the default button, or to the first one when the
    // preferred is absent; without one, the first button always takes focus.
    if (preferredDefault) {
        FocusBtn = DefaultBtn;
    }
    if (FocusBtn == nullptr && !ButtonRow.empty()) {
        FocusBtn = ButtonRow.front();
    }
}

void TMessageForm::Place(int x, int y) {
    PlacedX = x;
    PlacedY = y;
    Position();
}

void TMessageForm::Position() {
    const QSize outer = frameGeometry().size();
    // Each axis is centred separately on the screen's size, from 0, when its coordinate is
    // negative.
    move(PlacedX >= 0 ? PlacedX : ScreenSize.width() / 2 - outer.width() / 2,
         PlacedY >= 0 ? PlacedY : ScreenSize.height() / 2 - outer.height() / 2);
}

void TMessageForm::reject() {
    // Only the close box gets here (Escape presses the cancel button instead).
    done(mrCancel);
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape; with no cancel button, the key is swallowed and the box stays open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (CancelBtn != nullptr) {
            CancelBtn->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Position(); // the frame's size is known from now on
    if (FocusBtn != nullptr) {
        FocusBtn->setFocus(Qt::OtherFocusReason);
    }
}

void SetMessageDialogLanguage(std::function<int()> source) {
    // Replaces any earlier source; only boxes created afterwards use it.
    LanguageSource() = std::move(source);
}

void SetMessageDialogHelp(std::function<void(int)> handler) {
    HelpHandler() = std::move(handler);
}

int MessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                  int helpContext) {
    // -1 on both axes centres the box.
    return MessageDialogPos(text, kind, buttons, helpContext, -1, -1);
}

int MessageDialogPos(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                     int helpContext, int x, int y) {
    // The active window may be null, and then the form measures against the primary screen.
    return RunBox(new TMessageForm(text, kind, buttons, helpContext, CurrentLanguage(),
                                   std::nullopt, QApplication::activeWindow()),
                  x, y);
}

int MessageDialogDefault(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                         int helpContext, TMsgDlgBtn defaultButton) {
    // A box with a preferred default is always centred.
    return RunBox(new TMessageForm(text, kind, buttons, helpContext, CurrentLanguage(),
                                   defaultButton, QApplication::activeWindow()),
                  -1, -1);
}
