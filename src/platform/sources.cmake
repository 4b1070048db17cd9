# Our interfaces over Qt and the system, with their Qt and X11 sides.
# Ring: model (plain C++).
#   headers only: the interfaces the model and the commands talk to (host.h, dialog_host.h,
#   clock.h, printer.h, clipboard.h, processes.h, help_viewer.h, ...)
list(APPEND VKO_MODEL_SOURCES
    platform/command_line.cpp
    platform/executable_file.cpp
)
# Ring: shell (Qt Widgets, X11 and the windows).
list(APPEND VKO_SHELL_SOURCES
    platform/first_instance.cpp
    platform/modal.cpp
    platform/qt_printer.cpp
    platform/qt_clipboard.cpp
    platform/file_types.cpp
    platform/x11_processes.cpp
    platform/x11_clipboard.cpp
)
