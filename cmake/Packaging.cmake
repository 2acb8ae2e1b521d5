# A Debian package of what `cmake --install` installs: cpack -G DEB from the
# build directory. Its dependencies are computed from the programs' shared
# libraries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME pithbook)
set(CPACK_PACKAGE_VENDOR "Ovix")
set(CPACK_PACKAGE_CONTACT "Pithbook <support@pithbook.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect, file and find quotations")
set(CPACK_PACKAGE_DESCRIPTION
    "Pithbook keeps the quotations you collect, with their authors and sources,\n\
in named databases, filed in a folder tree of your own. pithbook-cli checks,\n\
exports, upgrades and backs up its databases from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://pithbook.example/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY pithbook)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland desktops want Qt's plugin for them.
if(PITHBOOK_GUI)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-cjk | fonts-droid-fallback, fonts-symbola | fonts-noto-color-emoji")
endif()
# Installing (and so packaging) takes what was built and builds nothing: the
# package test runs it beside the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The package builds, and installing it into a scratch root gives programs
# that run.
if(PITHBOOK_TESTS)
  add_test(NAME tst_package
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package.sh ${CMAKE_BINARY_DIR}
                   ${PROJECT_VERSION})
  set_tests_properties(tst_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
