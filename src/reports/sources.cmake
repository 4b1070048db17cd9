list(APPEND VKO_MODEL_SOURCES
    reports/statistic_report.cpp
    reports/print_layout.cpp
    reports/print_job.cpp
)
list(APPEND VKO_COMMANDS_SOURCES
    reports/report_commands.cpp
)
list(APPEND VKO_SHELL_SOURCES
    reports/info_statistic_form.cpp
    reports/print_cancel_form.cpp
)
