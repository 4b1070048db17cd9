# The search core and the find and replace commands.
# Ring: model (plain C++).
#   headers only: find_form_data.h, what the find commands and the find dialog exchange
list(APPEND VKO_MODEL_SOURCES
    search/find_pattern.cpp
    search/run_figures.cpp
)
# Ring: commands (against the host interfaces; QtCore only).
list(APPEND VKO_COMMANDS_SOURCES
    search/find_commands.cpp
    search/replace_commands.cpp
)
