# Checks of the installed program, run by ctest: an install into a temporary DESTDIR, then
# the desktop checkers and the installed executables on what it holds.
set(QUILLORY_TEST_ROOT ${CMAKE_BINARY_DIR}/install-test-root)
set(QUILLORY_INSTALL_TESTS ${CMAKE_SOURCE_DIR}/tests/install)

add_test(NAME install.into_destdir
  COMMAND bash ${QUILLORY_INSTALL_TESTS}/install_into.sh ${CMAKE_BINARY_DIR} ${QUILLORY_TEST_ROOT})
set_tests_properties(install.into_destdir PROPERTIES FIXTURES_SETUP installed)

foreach(check files desktop_entry metainfo executables manual_pages completion)
  add_test(NAME install.${check}
    COMMAND bash ${QUILLORY_INSTALL_TESTS}/check_${check}.sh ${QUILLORY_TEST_ROOT}/usr ${PROJECT_VERSION})
  set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED installed)
endforeach()

# The hardening flags are those of release builds (see CMakeLists.txt).
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_test(NAME install.hardening
    COMMAND bash ${QUILLORY_INSTALL_TESTS}/check_hardening.sh ${QUILLORY_TEST_ROOT}/usr ${PROJECT_VERSION})
  set_tests_properties(install.hardening PROPERTIES FIXTURES_REQUIRED installed)
endif()

add_test(NAME install.icons_match_svg COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/render-icons.sh --check)

if(TARGET test_cli)
  target_compile_definitions(test_cli PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")
endif()
