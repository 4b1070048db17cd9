list(APPEND VKO_MODEL_SOURCES
    search/find_pattern.cpp
)
list(APPEND VKO_COMMANDS_SOURCES
    search/find_commands.cpp
)
list(APPEND VKO_MODEL_SOURCES search/run_figures.cpp)
list(APPEND VKO_COMMANDS_SOURCES search/replace_commands.cpp)
