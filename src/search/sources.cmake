list(APPEND VKO_MODEL_SOURCES
    search/find_pattern.cpp
)
list(APPEND VKO_COMMANDS_SOURCES
    search/find_commands.cpp
)
