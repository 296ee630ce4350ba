# Install: both libraries, the public header, the host declarations, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS NLP_IT Utils EXPORT NLP_ITTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
nlp_it_runpath(NLP_IT DESTINATION ${CMAKE_INSTALL_LIBDIR} FROM Utils)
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

configure_file(${CMAKE_CURRENT_LIST_DIR}/nlp_it.pc.in ${CMAKE_CURRENT_BINARY_DIR}/nlp_it.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nlp_it.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
