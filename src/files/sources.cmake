# Settings, file load and save, Open clipboard.
# Ring: model (plain C++).
#   headers only: clipboard_form_data.h, what Open clipboard and its list window exchange
list(APPEND VKO_MODEL_SOURCES
    files/settings.cpp
    files/file_names.cpp
    files/clipboard_list.cpp
)
# Ring: commands (against the host interfaces; QtCore only).
list(APPEND VKO_COMMANDS_SOURCES
    files/file_io.cpp
    files/ini_settings_store.cpp
    files/system_defaults.cpp
    files/file_commands.cpp
    files/clipboard_commands.cpp
    files/option_commands.cpp
)
