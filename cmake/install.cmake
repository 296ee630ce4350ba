# Install: the libraries, the public headers, the host declarations, a CMake package (NLP_IT::NLP_IT,
# NLP_IT::Utils, NLP_IT::frontend) and pkg-config files.
include(CMakePackageConfigHelpers)

# The component "runtime" is what the libraries need at run time: the three libraries, the learned rules
# and the licences. The Python wheel installs it alone.
install(TARGETS NLP_IT Utils EXPORT NLP_ITTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(SKBUILD)
    # In the wheel the module may be loaded by any host of its own, which finds libUtils.so beside it.
    nlp_it_runpath(NLP_IT DESTINATION ${CMAKE_INSTALL_LIBDIR} INSTALLED "$ORIGIN" COMPONENT runtime FROM Utils)
else()
    nlp_it_runpath(NLP_IT DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime FROM Utils)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/nlp_it.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nlp_it)
install(FILES ${PROJECT_SOURCE_DIR}/host/host_text.h ${PROJECT_SOURCE_DIR}/host/host_tree.h ${PROJECT_SOURCE_DIR}/host/phones.h
        ${PROJECT_SOURCE_DIR}/host/host_codes.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nlp_it/host)
install(FILES ${PROJECT_SOURCE_DIR}/utils/include/utils_host.h ${PROJECT_SOURCE_DIR}/utils/include/text_codes.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/nlp_it/utils)

install(EXPORT NLP_ITTargets NAMESPACE NLP_IT:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/NLP_IT)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/NLP_ITConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/NLP_ITConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/NLP_IT)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/NLP_ITConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/NLP_ITConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/NLP_ITConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/NLP_IT)

# pkg-config files that name every path from their own place (${pcfiledir}), so that a tree installed
# and then moved, or unpacked elsewhere, still builds: nlp_it_frontend (the front end's C API), nlp_it_host
# (the host library for a host that loads the module) and nlp_it (the module linked directly).
file(RELATIVE_PATH NLP_IT_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" NLP_IT_PC_TO_PREFIX "${NLP_IT_PC_TO_PREFIX}")
foreach(pc nlp_it_host nlp_it)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/pkgconfig/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
if(TARGET nlp_it_frontend)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/pkgconfig/nlp_it_frontend.pc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/nlp_it_frontend.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nlp_it_frontend.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT runtime)

# A wheel has no symbolic links: there each library is one file under its plain name (the loader and the
# front end ask for libUtils.so and libNLP_IT.so by those names).
if(SKBUILD)
    set_property(TARGET NLP_IT Utils PROPERTY VERSION)
    set_property(TARGET NLP_IT Utils PROPERTY SOVERSION)
    if(TARGET nlp_it_frontend)
        set_property(TARGET nlp_it_frontend PROPERTY VERSION)
        set_property(TARGET nlp_it_frontend PROPERTY SOVERSION)
    endif()
endif()
