list(APPEND VKO_MODEL_SOURCES
    marks/mark_scan.cpp
    marks/progress_steps.cpp
    marks/mark_batch.cpp
    marks/marks_codec.cpp
)
list(APPEND VKO_COMMANDS_SOURCES
    marks/mark_commands.cpp
    marks/marks_file_commands.cpp
    marks/compare_commands.cpp
)
