# The main window and its byte view.
# Ring: model (plain C++).
list(APPEND VKO_MODEL_SOURCES
    view/window_placement.cpp
)
# Ring: shell (Qt Widgets, X11 and the windows).
list(APPEND VKO_SHELL_SOURCES
    view/lumo_scroll_bar.cpp
    view/lumo_box.cpp
    view/lumo_main_panel.cpp
    view/status_bar.cpp
    view/command_bars.cpp
    view/screen_placement.cpp
    view/main_form.cpp
    view/swatch_menu_style.cpp
)
