list(APPEND VKO_MODEL_SOURCES platform/command_line.cpp)
list(APPEND VKO_SHELL_SOURCES platform/first_instance.cpp platform/modal.cpp)
list(APPEND VKO_SHELL_SOURCES platform/qt_printer.cpp)
list(APPEND VKO_MODEL_SOURCES platform/executable_file.cpp)
