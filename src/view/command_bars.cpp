/*
 * Builds the main window's menus, pop-up menu, shortcut-only actions and speed buttons from the
 * menu and tool-bar tables. Each one is registered under its table name in the Items, Menus and
 * Buttons maps and wired to call Run with its command id. ApplyLanguage collects a language's
 * captions and shortcut texts into ItemCaption and ItemShortCut, then composes each item's text
 * through ApplyItemText; Refresh sends the undo and redo captions down the same path. Refresh also
 * rewrites the recent-file items and changes a check mark or enabled state only where a rule gives
 * a value.
 */
#include "view/command_bars.h"

#include "commands/command_table.h"
#include "core/editor_state.h"
#include "i18n/captions.h"
#include "i18n/key_table.h"
#include "i18n/language_texts.h"
#include "i18n/menu_table.h"
#include "i18n/toolbar_table.h"
#include "view/swatch_menu_style.h"
#include "widgets/glyphs/tool_bar_glyphs.h"
#include "widgets/speed_button.h"

#include <QActionGroup>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Menu texts treat "&" as the access key; a file name shows its own "&" as it is.
QString Literal(const QString& text) {
    // "a&b" becomes "a&&b", which a menu shows as a&b with no access key.
    QString escaped = text;
    escaped.replace('&', "&&");
    return escaped;
}

} // namespace

TCommandBars::TCommandBars(QMainWindow& window, QWidget& speedPanel,
                           std::function<void(TCommandId)> run)
    : Run(std::move(run)), SpeedPanel(speedPanel) {
    // Every menu and item starts with an empty text; nothing shows a caption until ApplyLanguage
    // runs.
    BuildMenus(window);
    BuildSpeedButtons(speedPanel);
}

void TCommandBars::BuildMenus(QMainWindow& window) {
    // The colour items are swatches, sized from the menu bar's height when a menu lays out.
    SwatchStyle = new TSwatchMenuStyle([&window] { return window.menuBar()->height(); }, &window);
    PopupMenu = new QMenu(&window);
    PopupMenu->setObjectName(PopupMenuName);
    // One exclusive action group per RadioGroup number, made on first use, so checking one radio
    // item unchecks the others with the same number.
    std::map<int, QActionGroup*> radioGroups;
    for (const TMenuEntry& e : MenuEntries()) {
        const std::string name = e.Name;
        const std::string parent = e.Parent;
        if (e.Kind == TMenuEntryKind::Menu) {
            if (e.NeverShown) {
                continue; // the shortcut-only items hang on the window itself
            }
            // A top-level menu is keyed by its name in both maps; ApplyItemText leaves its
            // menuAction's text alone, while Refresh can still enable or disable it.
            QMenu* menu = window.menuBar()->addMenu(QString());
            menu->setObjectName(e.Name);
            Menus[name] = menu;
            Items[name] = menu->menuAction();
            continue;
        }
        // The owner is looked up in Menus as filled so far, so the table must list a menu or
        // submenu before the entries under it; the pop-up menu is matched by its name.
        QMenu* owner = parent == PopupMenuName ? PopupMenu : nullptr;
        if (owner == nullptr && Menus.count(parent) != 0) {
            owner = Menus[parent];
        }
        if (e.Kind == TMenuEntryKind::Submenu) {
            QMenu* sub = owner->addMenu(QString());
            sub->setObjectName(e.Name);
            Menus[name] = sub;
            Items[name] = sub->menuAction();
            continue;
        }
        // Separators also land in Items so that Refresh can show or hide them by name; NeverShown
        // items are plain window actions, reached only through their shortcut.
        QAction* action = nullptr;
        if (e.Kind == TMenuEntryKind::Separator) {
            action = owner->addSeparator();
        } else if (e.NeverShown) {
            action = new QAction(&window);
            window.addAction(action);
        } else {
            action = owner->addAction(QString());
        }
        action->setObjectName(e.Name);
        Items[name] = action;
        if (e.Kind == TMenuEntryKind::Separator) {
            continue;
        }
        // Radio and Check items become checkable; Refresh sets their marks from the command's
        // Checked rule.
        if (e.Kind == TMenuEntryKind::Radio || e.Kind == TMenuEntryKind::Check) {
            action->setCheckable(true);
        }
        if (e.Kind == TMenuEntryKind::Radio) {
            QActionGroup*& group = radioGroups[e.RadioGroup];
            if (group == nullptr) {
                group = new QActionGroup(&window);
                group->setExclusive(true);
            }
            group->addAction(action);
        }
        // Each swatch entry sets the one shared swatch style on its owner menu, so the whole menu
        // is laid out by that style.
        if (e.SwatchCode >= 0) {
            owner->setStyle(SwatchStyle);
        }
        const TCommandId command = e.Command;
        // The command id is copied into the lambda, and the window is the connection's context, so
        // the connection ends with the window.
        QObject::connect(action, &QAction::triggered, &window, [this, command] { Run(command); });
    }
}

void TCommandBars::BuildSpeedButtons(QWidget& speedPanel) {
    for (const TSpeedButtonEntry& b : SpeedButtonEntries()) {
        auto* button = new TModernSpeedButton(&speedPanel);
        button->setObjectName(b.Name);
        button->resize(b.Width, b.Height);
        button->SetNumGlyphs(b.NumGlyphs);
        button->SetGlyph(ToolBarGlyph(b.Name));
        // The Face text is only a fallback: a button that got a glyph for its name shows no
        // caption.
        if (b.Face[0] != 0 && button->Glyph().isNull()) {
            button->SetCaption(b.Face);
        }
        const TCommandId command = b.Command;
        QObject::connect(button, &TModernSpeedButton::Clicked, &speedPanel,
                         [this, command] { Run(command); });
        Buttons[b.Name] = button;
    }
}

QAction* TCommandBars::Item(const std::string& name) const {
    const auto it = Items.find(name);
    return it == Items.end() ? nullptr : it->second;
}

QMenu* TCommandBars::Menu(const std::string& name) const {
    const auto it = Menus.find(name);
    return it == Menus.end() ? nullptr : it->second;
}

TModernSpeedButton* TCommandBars::SpeedButton(const std::string& name) const {
    const auto it = Buttons.find(name);
    return it == Buttons.end() ? nullptr : it->second;
}

// Positions come from the panel size, the button's size and the table entry of the same name, so
// this has to run again whenever the panel is resized.
void TCommandBars::PlaceButtons() {
    for (const auto& [name, button] : Buttons) {
        const TSpeedButtonEntry* entry = FindSpeedButton(name);
        const TButtonPlace at = SpeedButtonPlace(SpeedPanel.width(), SpeedPanel.height(),
                                                 button->width(), button->height(), entry->K);
        button->move(at.Left, at.Top);
    }
}

void TCommandBars::ApplyLanguage(int language) {
    // This first pass only stores the language's texts; the loop over the menu table below applies
    // them, once both caption and shortcut text of each name are known.
    ForEachLanguageText(language, [this](const TLanguageText& t) {
        const std::string name = t.Component;
        switch (t.Kind) {
        case TLanguageTextKind::Caption:
            // Menus get their title at once; the caption is stored too, but ApplyItemText skips
            // menu names.
            if (Menus.count(name) != 0) {
                Menus[name]->setTitle(t.Text);
            }
            ItemCaption[name] = t.Text;
            break;
        case TLanguageTextKind::Hint:
            if (TModernSpeedButton* b = SpeedButton(name)) {
                b->SetHint(t.Text);
            }
            break;
        case TLanguageTextKind::ShortCut:
            ItemShortCut[name] = t.Text;
            break;
        case TLanguageTextKind::ValuePrefix:
            break; // the window's status bar shows it
        case TLanguageTextKind::DialogTitle:
            break; // the file commands title their dialogs
        }
    });
    // The language picks which decimal button shows and which one hides.
    if (TModernSpeedButton* b = SpeedButton(VisibleDecimalButton(language))) {
        b->show();
    }
    if (TModernSpeedButton* b = SpeedButton(HiddenDecimalButton(language))) {
        b->hide();
    }
    // Only entries not marked ShownOnly bind a real key, and the key works whenever the window is
    // active, whichever child has focus.
    for (const TKeyBinding& k : KeyBindings()) {
        if (!k.ShownOnly) {
            if (QAction* a = Item(k.Component)) {
                a->setShortcut(QKeySequence(k.Key));
                a->setShortcutContext(Qt::WindowShortcut);
            }
        }
    }
    for (const TMenuEntry& e : MenuEntries()) {
        if (e.SwatchCode >= 0) {
            ItemCaption[e.Name] = QString(); // a swatch and the shortcut, no caption
        }
        ApplyItemText(e.Name);
        // A swatch item's text is therefore just a tab and its shortcut text; MakeSwatchItem
        // receives the same shortcut text.
        if (e.SwatchCode >= 0) {
            const QString shortcut = ItemShortCut.count(e.Name) != 0 ? ItemShortCut[e.Name] : "";
            TSwatchMenuStyle::MakeSwatchItem(Item(e.Name), e.SwatchCode, shortcut);
            // The colour's name for tools that read menus aloud; the menu shows the swatch.
            Item(e.Name)->setToolTip(QString::fromUtf8(MarkColorName(e.SwatchCode, language)));
        }
    }
}

void TCommandBars::ApplyItemText(const std::string& name) {
    QAction* a = Item(name);
    // Menus keep the title set through setTitle, and separators carry no text.
    if (a == nullptr || Menus.count(name) != 0 || a->isSeparator()) {
        return;
    }
    // Caption "&Open" with shortcut text "Strg+O" gives "&Open\tStrg+O"; a missing or empty
    // shortcut text adds no tab.
    QString text = ItemCaption.count(name) != 0 ? ItemCaption[name] : QString();
    if (ItemShortCut.count(name) != 0 && !ItemShortCut[name].isEmpty()) {
        // Our own key names ("BkSp", "Strg+") stand after the tab, where the menu shows keys.
        text += '\t' + ItemShortCut[name];
    }
    a->setText(text);
}

void TCommandBars::Refresh(const TEditorState& s, const TCommandConditions& now) {
    const TSettings& o = s.Settings;
    const bool german = IsGerman(s.Language);

    // Recent files.
    bool anyRecent = false;
    // For File0MenuItem with path /x/a&b the text reads "&1: /x/a&&b", shown as 1: /x/a&b with 1
    // as access key; an empty path hides the item.
    for (int i = 0; i < TSettings::RecentCount; ++i) {
        const std::string name = "File" + std::to_string(i) + "MenuItem";
        QAction* a = Item(name);
        const std::string& path = o.File[static_cast<std::size_t>(i)];
        if (a != nullptr) {
            a->setText(QString("&%1: ").arg(i + 1) +
                       Literal(QFile::decodeName(QByteArray::fromStdString(path))));
            a->setVisible(!path.empty());
        }
        anyRecent = anyRecent || !path.empty();
    }
    // The recent-files separator shows only if at least one recent path is set.
    if (QAction* sep = Item(RecentFilesSeparatorName)) {
        sep->setVisible(anyRecent);
    }

    // Undo and redo captions.
    const auto stateCaption = [this](const std::string& name, const QString& caption) {
        // The stored caption goes through ApplyItemText, which appends the item's shortcut text.
        ItemCaption[name] = caption;
        ApplyItemText(name);
    };
    stateCaption("EditUndoMainMenuItem", QString::fromUtf8(german ? "&Rückgängig" : "&Undo") + " " +
                                             FromUtf8(s.Actions.UndoName()));
    stateCaption("EditRedoMainMenuItem", QString::fromUtf8(german ? "&Wiederrufen" : "&Redo") +
                                             " " + FromUtf8(s.Actions.RedoName()));

    // Check marks and enabled states, by the rules of the commands.
    for (const TMenuEntry& e : MenuEntries()) {
        QAction* a = Item(e.Name);
        if (a == nullptr) {
            continue;
        }
        // Entries without a command have no check rule; an empty optional from CheckedBy or
        // EnabledBy leaves the item's state as it is.
        if (e.Command != TCommandId::None) {
            const TCheckedRule rule = CommandEntry(e.Command).Checked;
            if (const std::optional<bool> on = CheckedBy(rule, o, s.Geo.HexMode, s.Language)) {
                a->setChecked(*on);
            }
        }
        if (const std::optional<bool> on = EnabledBy(EnabledRule(e), now)) {
            a->setEnabled(*on);
        }
    }
    // Buttons take the Enabled rule of their command's entry, while menu items take EnabledRule of
    // their menu entry.
    for (const TSpeedButtonEntry& b : SpeedButtonEntries()) {
        TModernSpeedButton* button = SpeedButton(b.Name);
        const std::optional<bool> on = EnabledBy(CommandEntry(b.Command).Enabled, now);
        if (button != nullptr && on) {
            button->setEnabled(*on);
        }
    }
}
