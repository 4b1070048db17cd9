# The command table, the commands that reach outside the editor (calculator, help, character
# table, about) and the one switch that runs every command: all commands.
list(APPEND VKO_COMMANDS_SOURCES
    commands/command_table.cpp
    commands/auxiliary_commands.cpp
    commands/editor_commands.cpp
)
