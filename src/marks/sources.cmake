# Marks: their walks, their file format and their commands.
# Ring: model (plain C++).
list(APPEND VKO_MODEL_SOURCES
    marks/mark_scan.cpp
    marks/progress_steps.cpp
    marks/mark_batch.cpp
    marks/marks_codec.cpp
)
# Ring: commands (against the host interfaces; QtCore only).
list(APPEND VKO_COMMANDS_SOURCES
    marks/mark_commands.cpp
    marks/marks_file_commands.cpp
    marks/compare_commands.cpp
)
