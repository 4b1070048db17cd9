# Runs at install time (from install(CODE)), so that the entry names the binary under the prefix
# actually installed to, which `cmake --install --prefix P` may choose long after configuring.
# Expects VKO_DESKTOP_TEMPLATE, VKO_DESKTOP_WORK_DIR, VKO_BINDIR and VKO_APPLICATIONS_DIR;
# CMAKE_INSTALL_PREFIX is the one of this install.

# The desktop entry's Exec key, for one program path without arguments: quoted when the path holds
# a character the launcher would split or interpret, with the escapes that quoting needs, then the
# escapes of a string value, and "%" doubled so that it is no field code.
function(vko_desktop_exec path out)
    if(path MATCHES "\n")
        message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${path}")
    endif()
    set(value "${path}")
    if(value MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "`" "\\`" value "${value}")
        string(REPLACE "$" "\\$" value "${value}")
        set(value "\"${value}\"")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "%" "%%" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(vko_install_dir dir out)
    if(IS_ABSOLUTE "${dir}")
        set(full "${dir}")
    else()
        set(full "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(SET full NORMALIZE "${full}")
    string(REGEX REPLACE "(.)/$" "\\1" full "${full}")
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

vko_install_dir("${VKO_BINDIR}" vko_bindir)
vko_install_dir("${VKO_APPLICATIONS_DIR}" vko_applications_dir)
vko_desktop_exec("${vko_bindir}/vantrokelmissory" VKO_DESKTOP_EXEC)

# One work folder per prefix, so installs into different prefixes never share the file.
string(MD5 vko_prefix_key "${CMAKE_INSTALL_PREFIX}")
set(vko_entry "${VKO_DESKTOP_WORK_DIR}/${vko_prefix_key}/vantrokelmissory.desktop")
file(READ "${VKO_DESKTOP_TEMPLATE}" vko_template)
file(CONFIGURE OUTPUT "${vko_entry}" CONTENT "${vko_template}" @ONLY)
file(INSTALL DESTINATION "${vko_applications_dir}" TYPE FILE FILES "${vko_entry}")
file(REMOVE_RECURSE "${VKO_DESKTOP_WORK_DIR}/${vko_prefix_key}")
