#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;
class TEditorState;
class TModernSpeedButton;
class TSwatchMenuStyle;
enum class TCommandId;
struct TCommandConditions;

// The main window's menus, pop-up menu, shortcut-only items and tool-bar buttons, made from the
// menu, key and tool-bar tables. Each hands its command to run; the texts follow the language,
// the check marks and enabled states the rules of the command table.
class TCommandBars {
public:
    // The menus go on the window's menu bar, the shortcut-only items on the window itself and
    // the buttons on speedPanel.
    TCommandBars(QMainWindow& window, QWidget& speedPanel, std::function<void(TCommandId)> run);
    TCommandBars(const TCommandBars&) = delete;
    TCommandBars& operator=(const TCommandBars&) = delete;

    QAction* Item(const std::string& name) const;
    QMenu* Menu(const std::string& name) const;
    TModernSpeedButton* SpeedButton(const std::string& name) const;
    QMenu& Popup() const { return *PopupMenu; }

    // Puts the buttons in their places on the speed panel, after its size changed.
    void PlaceButtons();
    // Captions, hints, shortcut texts, keys and the decimal button of the language.
    void ApplyLanguage(int language);
    // The recent files, the undo and redo captions, the check marks and the enabled states.
    void Refresh(const TEditorState& state, const TCommandConditions& now);

private:
    void BuildMenus(QMainWindow& window);
    void BuildSpeedButtons(QWidget& speedPanel);
    void ApplyItemText(const std::string& name);

    std::function<void(TCommandId)> Run;
    QWidget& SpeedPanel;
    QMenu* PopupMenu = nullptr;
    TSwatchMenuStyle* SwatchStyle = nullptr;
    std::map<std::string, QAction*> Items;
    std::map<std::string, QMenu*> Menus;
    std::map<std::string, QString> ItemCaption;  // caption of the current language
    std::map<std::string, QString> ItemShortCut; // shortcut text of the current language
    std::map<std::string, TModernSpeedButton*> Buttons;
};
