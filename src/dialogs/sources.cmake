# The program's dialog windows and the shell that holds them.
# Ring: shell (Qt Widgets, X11 and the windows).
list(APPEND VKO_SHELL_SOURCES
    dialogs/access_keys.cpp
    dialogs/entry_control.cpp
    dialogs/int_edit.cpp
    dialogs/bytes_edit.cpp
    dialogs/find_form.cpp
    dialogs/form_parts.cpp
    dialogs/goto_form.cpp
    dialogs/insert_bytes_form.cpp
    dialogs/clipboard_form.cpp
    dialogs/about_form.cpp
    dialogs/help_form.cpp
    dialogs/dialog_shell.cpp
)
