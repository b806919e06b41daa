# Installing the program where programs live on Linux, its desktop files, and the Debian
# package. The version is the project's (project(... VERSION ...)); nothing else states it.
include(GNUInstallDirs)

set(QUILLORY_RELEASE_DATE 2026-12-16) # of the release named by the project's version

target_compile_definitions(quillory PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")
target_compile_definitions(quillory-text PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")

# The manual page's command list and the shell completion come from the command registry,
# the one --help is made from, so they cannot drift from the commands.
set(QUILLORY_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${QUILLORY_GENERATED}/quillory-text.1 ${QUILLORY_GENERATED}/completions/quillory-text
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLORY_GENERATED}/completions
  COMMAND sh -c "\"$1\" --man > \"$2\"" sh $<TARGET_FILE:quillory-text> ${QUILLORY_GENERATED}/quillory-text.1
  COMMAND sh -c "\"$1\" --bash-completion > \"$2\"" sh $<TARGET_FILE:quillory-text>
          ${QUILLORY_GENERATED}/completions/quillory-text
  DEPENDS quillory-text
  COMMENT "Manual page and completion of quillory-text from its commands"
  VERBATIM)
add_custom_target(quillory_generated_docs ALL
  DEPENDS ${QUILLORY_GENERATED}/quillory-text.1 ${QUILLORY_GENERATED}/completions/quillory-text)

configure_file(dist/quillory.1.in ${QUILLORY_GENERATED}/quillory.1 @ONLY)
configure_file(dist/quillory.metainfo.xml.in ${QUILLORY_GENERATED}/quillory.metainfo.xml @ONLY)

install(TARGETS quillory quillory-text RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/extract_help.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/quillory)
install(FILES dist/quillory.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLORY_GENERATED}/quillory.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/quillory.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES dist/icons/hicolor/${size}x${size}/apps/quillory.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUILLORY_GENERATED}/quillory.1 ${QUILLORY_GENERATED}/quillory-text.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLORY_GENERATED}/completions/quillory-text
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# cpack -G DEB: a package for /usr whose library dependencies dpkg-shlibdeps finds.
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR Velbrook)
set(CPACK_PACKAGE_CONTACT "Velbrook <quillory@velbrook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor with text-processing commands")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillory edits plain-text files and reshapes them with more than forty commands: line
cleanup, sorting, filtering, case conversion under English and Turkish alphabets, encoding
repair, statistics with CSV export, an extraction template language and keyed coding.
quillory-text runs every command on standard input.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velbrook.example/)
include(CPack)

if(QUILLORY_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallTests.cmake)
endif()
