#pragma once

// The commands the main window runs itself: they change its layout, its texts or close it.
class TWindowCommands {
public:
    virtual void HexClick() = 0;
    virtual void DecClick() = 0;
    virtual void EnglishMenuItemClick() = 0;
    virtual void DeutschMenuItemClick() = 0;
    virtual void EndMainMenuItemClick() = 0;

protected:
    ~TWindowCommands() = default;
};
