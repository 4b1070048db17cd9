list(APPEND VKO_MODEL_SOURCES
    core/byte_document.cpp
    core/grid_geometry.cpp
    core/action.cpp
    core/block_actions.cpp
    core/action_history.cpp
)
list(APPEND VKO_MODEL_SOURCES core/status_text.cpp)
list(APPEND VKO_MODEL_SOURCES core/cp1252.cpp core/display_char.cpp core/int_data.cpp core/bytes_data.cpp)
list(APPEND VKO_COMMANDS_SOURCES core/edit_commands.cpp core/block_commands.cpp)
