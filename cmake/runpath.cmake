# Runtime search paths without empty or relative entries.
#
# CMake's own install-time rewrite pads a build-tree RUNPATH with a trailing ':' (an empty entry), which the
# loader reads as the current directory: a libxml2.so.2 planted where a user runs nlp-it would be loaded. So an
# installed target is built with exactly the build directories it needs, and the install rewrites them into
# the installed form itself.
#
# nlp_it_runpath(<target> DESTINATION <dir> [INSTALLED <runpath>] [COMPONENT <component>]
#                FROM <targets whose directories it needs>)
# Call it after the target's install(TARGETS), so that the rewrite runs on the installed file. Without
# INSTALLED the installed copy has no RUNPATH.
function(nlp_it_runpath target)
    cmake_parse_arguments(R "" "DESTINATION;INSTALLED;COMPONENT" "FROM" ${ARGN})
    set(component)
    if(R_COMPONENT)
        set(component COMPONENT ${R_COMPONENT})
    endif()
    set(dirs "")
    foreach(dependency IN LISTS R_FROM)
        list(APPEND dirs "$<TARGET_FILE_DIR:${dependency}>")
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    string(JOIN ":" build_runpath ${dirs})
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${dirs}")
    set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${R_DESTINATION}/$<TARGET_FILE_NAME:${target}>")
    if(R_INSTALLED)
        # The build directories are longer than the installed form in any ordinary tree; the rewrite fails
        # loudly otherwise.
        install(CODE "file(RPATH_CHANGE FILE \"${file}\" OLD_RPATH \"${build_runpath}\" NEW_RPATH [[${R_INSTALLED}]])"
                ${component})
    else()
        install(CODE "file(RPATH_REMOVE FILE \"${file}\")" ${component})
    endif()
endfunction()
