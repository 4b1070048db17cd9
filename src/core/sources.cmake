# The byte document and the editing commands over it.
# Ring: model (plain C++).
#   headers only: editor_state.h; goto_form_data.h and insert_bytes_form_data.h, what the
#   goto and insert-bytes commands and their dialogs exchange
list(APPEND VKO_MODEL_SOURCES
    core/byte_document.cpp
    core/grid_geometry.cpp
    core/action.cpp
    core/block_actions.cpp
    core/action_history.cpp
    core/status_text.cpp
    core/cp1252.cpp
    core/display_char.cpp
    core/int_data.cpp
    core/bytes_data.cpp
)
# Ring: commands (against the host interfaces; QtCore only).
list(APPEND VKO_COMMANDS_SOURCES
    core/edit_commands.cpp
    core/block_commands.cpp
)
