# The command table, the commands that reach outside the editor and the switch that runs
# every command.
# Ring: commands (against the host interfaces; QtCore only).
#   headers only: window_commands.h, what the commands ask of the main window
list(APPEND VKO_COMMANDS_SOURCES
    commands/command_table.cpp
    commands/auxiliary_commands.cpp
    commands/editor_commands.cpp
)
