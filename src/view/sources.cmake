list(APPEND VKO_MODEL_SOURCES
    view/window_placement.cpp
)
list(APPEND VKO_SHELL_SOURCES
    view/lumo_scroll_bar.cpp
    view/lumo_box.cpp
    view/lumo_main_panel.cpp
)
list(APPEND VKO_SHELL_SOURCES
    view/status_bar.cpp
    view/command_bars.cpp
    view/main_form.cpp
)
list(APPEND VKO_SHELL_SOURCES
    view/swatch_menu_style.cpp
)
