#include "view/main_form.h"

#include "commands/editor_commands.h"
#include "core/editor_state.h"
#include "i18n/language_texts.h"
#include "platform/deferred_host.h"
#include "platform/dialog_host.h"
#include "view/command_bars.h"
#include "view/lumo_box.h"
#include "view/lumo_main_panel.h"
#include "view/screen_placement.h"
#include "view/status_bar.h"
#include "widgets/bevel.h"
#include "widgets/paint_cells.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int SpeedPanelHeight = 37;
// Milliseconds the command-line file waits for the window's first paint at most.
constexpr int FirstPaintWait = 1000;

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Whether a key event that no shortcut took is typing. Editing, navigation and function keys
// carry control characters as their text (Del 7F, Esc 1B, Enter 0D, Backspace 08) and never
// type, with or without modifiers, also when their own item is disabled; nor does a key with
// Ctrl, Alt or Meta.
bool TypesCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if ((modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier ||
        text.isEmpty()) {
        return false;
    }
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown) {
        return false; // the special keys, from Escape up
    }
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

TVkoEditorMainForm::TVkoEditorMainForm(TEditorState& state, TCellPainter& cells,
                                       const TMainFormSetup& setup)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      S(state), Cells(cells), Arguments(setup.Arguments) {
    if (setup.Host != nullptr) {
        Binding = setup.Host;
        Binding->Target = this;
    }
    setObjectName("VkoEditorMainForm");
    resize(540, 450);

    auto* client = new QWidget(this);
    setCentralWidget(client);

    SpeedPanel = new QWidget(client);
    SpeedPanel->setObjectName("SpeedPanel");
    SpeedPanel->setGeometry(0, 0, width(), SpeedPanelHeight);
    Bevel1 = new TBevel(SpeedPanel);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(0, 0, width(), 8);

    MainPanel = new TLumoMainPanel(S, Cells, client);
    MainPanel->setObjectName("LumoMainPanel");

    Box = new TLumoBox(S, Cells, MainPanel);
    Box->setObjectName("LumoBox");
    Box->SetBorderStyle(TLumoBox::TBorderStyle::None);
    Box->VScrollBar.OnScroll = [this](TLumoScrollBar&) { ViewScrolled(); };
    Box->OnMouseDown = [this](QMouseEvent& e) { ViewMouseDown(e); };
    Box->OnMouseMove = [this](QMouseEvent& e) { ViewMouseMove(e); };
    Box->OnMouseUp = [this](QMouseEvent& e) { ViewMouseMove(e); };

    Blink = new QTimer(this);
    Blink->setObjectName("CursorTimer");
    Blink->setInterval(500);
    connect(Blink, &QTimer::timeout, this, &TVkoEditorMainForm::CursorTimerTimer);

    Bars = std::make_unique<TCommandBars>(*this, *SpeedPanel,
                                          [this](TCommandId command) { Commands->Run(command); });
    SpeedPanelResize();
    Status = new TStatusBar(this);
    Status->setObjectName("StatusBar");
    setStatusBar(Status);
}

TVkoEditorMainForm::~TVkoEditorMainForm() {
    if (Binding != nullptr) {
        Binding->Target = nullptr;
    }
    // The placement is kept for the next start.
    TSettings& o = S.Settings;
    o.Left = x();
    o.Top = y();
    o.Height = height();
    o.Width = width();
}

void TVkoEditorMainForm::Attach(TEditorCommands& commands, TWindowDialogs& dialogs,
                                const TMainFormSetup& setup) {
    Commands = &commands;
    Dialogs = &dialogs;
    Blink->start();

    // The menu bar is measured by the first layout: it needs its captions for that, or it
    // answers the height of an empty bar and the stored height loses a line at every start.
    ApplyLanguage();

    TScreenPlacement placement(*this, S.Settings, setup.FirstInstance, setup.DialogBaseUnits);
    LayoutReady = true;
    RequestRelayout(); // the width of the grid and a height of whole lines
    placement.Place();

    Box->SetAcceptFiles(true);
    MainPanel->SetAcceptFiles(true);
    auto drop = [this](const std::vector<std::string>& names) {
        // A printout in progress reads the document between its lines.
        if (!Dialogs->Printing()) {
            Commands->DropFiles(names);
        }
    };
    Box->OnDropFiles = drop;
    MainPanel->OnDropFiles = drop;
}

QAction* TVkoEditorMainForm::Item(const std::string& name) const {
    return Bars->Item(name);
}

QMenu* TVkoEditorMainForm::Menu(const std::string& name) const {
    return Bars->Menu(name);
}

TModernSpeedButton* TVkoEditorMainForm::SpeedButton(const std::string& name) const {
    return Bars->SpeedButton(name);
}

QMenu& TVkoEditorMainForm::PopupMenu() const {
    return Bars->Popup();
}

QLabel& TVkoEditorMainForm::StatusPanel(int index) const {
    return Status->Panel(index);
}

void TVkoEditorMainForm::SpeedPanelResize() {
    Bars->PlaceButtons();
    Bevel1->setGeometry(0, 0, SpeedPanel->width(), 8);
}

// --- language ---

void TVkoEditorMainForm::ApplyLanguage() {
    Bars->ApplyLanguage(S.Language);
    ForEachLanguageText(S.Language, [this](const TLanguageText& t) {
        if (t.Kind == TLanguageTextKind::ValuePrefix) {
            ValuePrefixText = t.Text;
        }
    });
    RefreshCommandState();
    ShowCursorStatus();
    // The captions of the other language may need another menu bar height.
    RequestRelayout();
    InvalidateView();
}

void TVkoEditorMainForm::EnglishMenuItemClick() {
    S.Language = LangEnglish;
    ApplyLanguage();
}

void TVkoEditorMainForm::DeutschMenuItemClick() {
    S.Language = LangGerman;
    ApplyLanguage();
}

void TVkoEditorMainForm::EndMainMenuItemClick() {
    close();
}

// --- display mode ---

void TVkoEditorMainForm::HexClick() {
    SwitchMode(true);
}
void TVkoEditorMainForm::DecClick() {
    SwitchMode(false);
}

void TVkoEditorMainForm::SwitchMode(bool hex) {
    if (S.Geo.HexMode == hex) {
        return;
    }
    // The next relayout converts the scroll position and puts the cursor back on its byte.
    (hex ? PendingToHex : PendingToDec) = true;
    PendingCursorRestore = true;
    PendingCursorByte = S.Geo.CursorByteIndex();
    PendingCursorInChars = S.Geo.InCharArea(S.Geo.CursorColumn);
    S.Geo.HexMode = hex;
    S.Geo.BytesPerLine = hex ? 16 : 10;
    RequestRelayout();
    RefreshCommandState();
}

// --- layout ---

int TVkoEditorMainForm::MenuBarHeight(int width) const {
    const int h = menuBar()->heightForWidth(width);
    return h > 0 ? h : menuBar()->sizeHint().height();
}

QSize TVkoEditorMainForm::Relayout(QSize proposed) {
    if (!LayoutReady || proposed.width() <= 0 || proposed.height() <= 0) {
        return proposed;
    }
    TGridGeometry& g = S.Geo;
    g.ComputeLayout(Cells.Metrics());
    Cells.LayoutChanged();

    const int statusHeight = statusBar()->sizeHint().height();
    const int frame = 2 * MainPanel->frameWidth();
    const int gridWidth = g.BytesPerLine * g.CellWidth + g.CharAreaWidth - 1;
    // The menu bar may wrap on a narrow window; measure it at the width the window will get.
    int menuHeight = MenuBarHeight(proposed.width());
    const int available = proposed.height() - menuHeight - SpeedPanelHeight - statusHeight - frame;
    g.VisibleLines = std::max(1, (available + 1) / g.LineHeight - 1);

    TLumoScrollBar& bar = Box->VScrollBar;
    if (bar.Range != g.LineCount || bar.PageSize != g.VisibleLines) {
        std::int32_t top = g.TopLine;
        if (PendingToDec) {
            top = static_cast<std::int32_t>(static_cast<std::int64_t>(top) * 16 / 10);
            PendingToDec = false;
        }
        if (PendingToHex) {
            top = static_cast<std::int32_t>(static_cast<std::int64_t>(top) * 10 / 16);
            PendingToHex = false;
        }
        bar.SetParams(g.LineCount, g.VisibleLines, top);
    }

    Box->SetClientSize(gridWidth, g.ViewHeight());
    const QSize viewSize = Box->OuterSize(gridWidth, g.ViewHeight());
    MainPanel->SetClientSize(viewSize.width() + g.AddressColumnWidth,
                             viewSize.height() + g.LineHeight);
    MainPanel->move(0, SpeedPanelHeight);
    MainPanel->PlaceView(*Box);
    const int panelWidth = MainPanel->width();
    SpeedPanel->setGeometry(0, 0, panelWidth, SpeedPanelHeight);
    SpeedPanelResize();

    menuHeight = MenuBarHeight(panelWidth);
    const QSize final(panelWidth,
                      MainPanel->height() + SpeedPanelHeight + statusHeight + menuHeight);

    LastTopLine = g.TopLine;
    if (PendingCursorRestore) {
        g.SetCursorToByte(PendingCursorByte, PendingCursorInChars, true);
    }
    g.ScrollCursorIntoView();
    PendingCursorRestore = false;
    MainPanel->update();
    Box->InvalidateView();
    return final;
}

void TVkoEditorMainForm::RequestRelayout() {
    if (InRelayout || !LayoutReady || size().isEmpty()) {
        return; // an empty size has nothing to lay out and must not fix the width at 0
    }
    InRelayout = true;
    const QSize final = Relayout(size());
    setFixedWidth(final.width());
    if (size() != final) {
        resize(final);
    }
    InRelayout = false;
}

void TVkoEditorMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Every size change lays out again, so the window snaps back to the grid.
    RequestRelayout();
}

// --- view events ---

void TVkoEditorMainForm::ViewScrolled() {
    ::ViewScrolled(*Box, *MainPanel, LastTopLine);
}

void TVkoEditorMainForm::ViewMouseDown(QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    const TGridCell cell = S.Geo.CellAtPixel(p.x(), p.y());
    S.Geo.PlaceCursor(cell.Column, cell.Line, true);
    MouseX = p.x();
    MouseY = p.y();
    ShowDistance();
    if (e.button() == Qt::RightButton) {
        Bars->Popup().popup(e.globalPosition().toPoint());
    }
}

void TVkoEditorMainForm::ViewMouseMove(QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    MouseX = p.x();
    MouseY = p.y();
    ShowDistance();
}

void TVkoEditorMainForm::CursorTimerTimer() {
    Box->BlinkCursor();
    const QPoint pointer = QCursor::pos();
    if (Box->PointerOutside(pointer) ||
        QApplication::widgetAt(pointer) != static_cast<QWidget*>(Box->viewport())) {
        if (MouseX >= 0 || MouseY >= 0) {
            MouseX = -1;
            MouseY = -1;
            Status->Panel(2).clear();
        }
    }
    QAction* clip = Item("LoadFromClipboardMainMenuItem");
    const bool wanted = Commands->ClipboardHasFormat();
    if (clip != nullptr && clip->isEnabled() != wanted) {
        RefreshCommandState();
    }
}

// --- status and command state ---

void TVkoEditorMainForm::ShowCursorStatus() {
    if (Status != nullptr) {
        Status->ShowCursor(S, ValuePrefixText);
        ShowDistance();
        Status->repaint();
    }
}

void TVkoEditorMainForm::ShowDistance() {
    if (Status != nullptr) {
        Status->ShowDistance(S, MouseX, MouseY);
    }
}

void TVkoEditorMainForm::RefreshCommandState() {
    Bars->Refresh(S, Commands->Conditions());
    ShowCursorStatus();
}

// --- the rest of the host ---

void TVkoEditorMainForm::ShowProgress(const std::string& text) {
    if (Status != nullptr) {
        Status->Panel(2).setText(FromUtf8(text));
        Status->repaint();
    }
}

void TVkoEditorMainForm::RedrawCursorCells(bool show, bool withCharLine) {
    if (LayoutReady) {
        Box->RedrawCursorCells(show, withCharLine);
    }
}

void TVkoEditorMainForm::InvalidateView() {
    Box->InvalidateView();
}

void TVkoEditorMainForm::PaintPendingUpdates() {
    if (Box->isVisible()) {
        Box->viewport()->repaint();
    }
}

void TVkoEditorMainForm::SetScrollPosition(std::int32_t topLine) {
    Box->VScrollBar.SetPosition(topLine);
}

void TVkoEditorMainForm::RestartCursorBlink() {
    Blink->start();
}

int TVkoEditorMainForm::MessageDialog(const std::string& text, TMsgDlgType kind,
                                      TMsgDlgButtons buttons, int helpContext) {
    return Dialogs->MessageDialog(text, kind, buttons, helpContext);
}

int TVkoEditorMainForm::MessageDialogDefault(const std::string& text, TMsgDlgType kind,
                                             TMsgDlgButtons buttons, int helpContext,
                                             TMsgDlgBtn defaultButton) {
    return Dialogs->MessageDialogDefault(text, kind, buttons, helpContext, defaultButton);
}

int TVkoEditorMainForm::MessageDialogPos(const std::string& text, TMsgDlgType kind,
                                         TMsgDlgButtons buttons, int helpContext, int x, int y) {
    return Dialogs->MessageDialogPos(text, kind, buttons, helpContext, x, y);
}

TScreenPlace TVkoEditorMainForm::ScreenPlace() {
    TScreenPlace place;
    place.ViewTop = Box->mapToGlobal(QPoint(0, 0)).y();
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QApplication::primaryScreen();
    if (screen != nullptr) {
        place.ScreenWidth = screen->geometry().width();
        place.ScreenHeight = screen->geometry().height();
    }
    return place;
}

void TVkoEditorMainForm::Beep() {
    ++BeepCount;
    QApplication::beep();
}

std::optional<std::string> TVkoEditorMainForm::ExecuteOpenDialog(const TFileDialogRequest& r) {
    return Dialogs->ExecuteOpenDialog(r);
}

std::optional<std::string> TVkoEditorMainForm::ExecuteSaveDialog(const TFileDialogRequest& r) {
    return Dialogs->ExecuteSaveDialog(r);
}

void TVkoEditorMainForm::SetWindowTitle(const std::string& text) {
    setWindowTitle(FromUtf8(text));
}

// --- window events ---

void TVkoEditorMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!Shown) {
        Shown = true;
        // The command-line file is opened once the window has painted its empty grid, so that
        // a long load shows the editor at once rather than a blank window. A window that is not
        // painted soon (one started minimized) opens it all the same.
        Box->viewport()->installEventFilter(this);
        QTimer::singleShot(FirstPaintWait, this, &TVkoEditorMainForm::OpenCommandLineFile);
    }
}

bool TVkoEditorMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Box->viewport() && event->type() == QEvent::Paint) {
        // The zero timer runs once this frame has been painted and handed to the screen.
        Box->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, &TVkoEditorMainForm::OpenCommandLineFile);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TVkoEditorMainForm::OpenCommandLineFile() {
    if (Started) {
        return;
    }
    Started = true;
    Box->viewport()->removeEventFilter(this);
    Commands->FormShow(Arguments);
    if (OnStarted) {
        OnStarted();
    }
}

void TVkoEditorMainForm::closeEvent(QCloseEvent* event) {
    // Closing would free the document under the printout; it can close once printing ended.
    if (!Dialogs->Printing() && Commands->FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TVkoEditorMainForm::keyPressEvent(QKeyEvent* event) {
    if (!TypesCharacter(event->key(), event->modifiers(), event->text())) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    for (const char32_t ch : event->text().toUcs4()) {
        Commands->FormKeyPress(ch);
    }
    event->accept();
}

bool TVkoEditorMainForm::focusNextPrevChild(bool) {
    return false; // Tab and Shift+Tab belong to the cursor
}
