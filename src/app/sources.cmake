# The editor put together and run, above the view and the dialogs.
# Ring: shell (Qt Widgets, X11 and the windows).
list(APPEND VKO_SHELL_SOURCES
    app/editor_parts.cpp
    app/editor_app.cpp
)
