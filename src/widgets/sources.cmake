# The pieces the view's and the dialogs' windows are drawn with.
# Ring: shell (Qt Widgets, X11 and the windows).
#   headers only: fixed_line_delegate.h
list(APPEND VKO_SHELL_SOURCES
    widgets/paint_cells.cpp
    widgets/bevel.cpp
    widgets/speed_button.cpp
    widgets/glyphs/tool_bar_glyphs.cpp
    widgets/glyphs/glyphs.qrc
    widgets/program_icon.cpp
    widgets/dialog_window.cpp
    widgets/message_form.cpp
)
