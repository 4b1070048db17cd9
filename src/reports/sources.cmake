# The statistic and printing: plain reports, their commands and their two windows.
# Ring: model (plain C++).
#   headers only: print_dialog_data.h
list(APPEND VKO_MODEL_SOURCES
    reports/statistic_report.cpp
    reports/print_layout.cpp
    reports/print_job.cpp
)
# Ring: commands (against the host interfaces; QtCore only).
list(APPEND VKO_COMMANDS_SOURCES
    reports/report_commands.cpp
)
# Ring: shell (Qt Widgets, X11 and the windows).
list(APPEND VKO_SHELL_SOURCES
    reports/info_statistic_form.cpp
    reports/print_cancel_form.cpp
)
