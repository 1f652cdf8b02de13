# Installing Plexida like a desktop program, and its Debian package (CPack).
#   bin/plexida                                  the program
#   lib/<multiarch>/libplexida.so (+ .so.0)       the C library, its header and pkg-config file
#   lib/<multiarch>/plexida/plexida-sdl.so        the window module
#   lib/<multiarch>/plexida/plexida-export.so     the figure export module (cairo)
#   share/man/man1/plexida.1.gz                   the manual page
#   share/applications, share/mime/packages,      the desktop entry, the .plx file type and the
#   share/icons/hicolor                           icons, so a file manager opens lessons with it
#   share/plexida/examples                        the example lessons
#   share/doc/plexida                             README, language reference, copyright
include(GNUInstallDirs)

set_target_properties(libplexida PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(TARGETS plexida RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS libplexida LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS libplexida LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_ONLY)
# The SDL window, loaded by the program and the library only when a window is opened.
if(TARGET plx_window)
  install(TARGETS plx_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/plexida)
endif()
# The figure export, loaded only when a figure is exported.
if(TARGET plx_export)
  install(TARGETS plx_export LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/plexida)
endif()
install(FILES include/plexida.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
configure_file(packaging/plexida.pc.in ${PROJECT_BINARY_DIR}/plexida.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/plexida.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Manual pages and the changelog are installed compressed, as the Debian policy asks.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(plx_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
plx_gzip(${PROJECT_SOURCE_DIR}/docs/plexida.1 ${PROJECT_BINARY_DIR}/plexida.1.gz)
plx_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(plx_compressed_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/plexida.1.gz
                                                  ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/plexida.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES packaging/plexida.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/plexida-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME plexida.xml)
install(FILES packaging/plexida.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/plexida.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-plexida.svg)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/plexida/examples
        FILES_MATCHING PATTERN "*.plx")
install(FILES README.md docs/language.md packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: cpack -G DEB in the build folder gives plexida_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexida)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Plexida maintainers <maintainers@users.noreply.c-seed-60c2180b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interpreter for geometry lessons")
set(CPACK_PACKAGE_DESCRIPTION
    "Plexida runs geometry lessons: small scripts that declare points, lines\nand circles and build more of them by ruler-and-compass constructions,\nshown step by step in a window while the pencil, ruler, compass, set\nsquare and protractor move across the page.\n.\nThe package holds the program, its manual page, a desktop entry and file\ntype for .plx lessons, example lessons, and the C library libplexida\nwith its header and pkg-config file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The library cache is also refreshed by dpkg's ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
