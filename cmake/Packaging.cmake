# The Debian package: what the install rules of the layers do not cover (the links
# in bin/, Debian's copyright and changelog) and CPack's DEB generator.
#
# The programs find their folder as the folder of the running executable, read
# from /proc/self/exe, which names the file a symbolic link points to. So
# <prefix>/bin holds relative links into the program folder, not wrappers.

set(REVEVORA_PACKAGE_MAINTAINER "Revevora Projesi <revevora@example.invalid>" CACHE STRING
    "Maintainer field of the Debian package (name <address>)")
set(REVEVORA_PACKAGE_RELEASE 1)

set(links revevora-cli)
if(REVEVORA_BUILD_APP)
  list(APPEND links revevora)
endif()
foreach(program ${links})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package/bin)
  file(CREATE_LINK ../${REVEVORA_INSTALL_DIR}/${program} ${CMAKE_BINARY_DIR}/package/bin/${program}
       SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/package/bin/${program} DESTINATION bin)
endforeach()

configure_file(resources/debian/changelog.in ${CMAKE_BINARY_DIR}/package/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz
  COMMAND sh -c "'${REVEVORA_GZIP}' -9nc '${CMAKE_BINARY_DIR}/package/changelog.Debian' > '${CMAKE_BINARY_DIR}/package/changelog.Debian.gz'"
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian
  VERBATIM)
add_custom_target(revevora_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz)
install(FILES resources/debian/copyright ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz
        DESTINATION share/doc/revevora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME revevora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Revevora Projesi")
set(CPACK_PACKAGE_CONTACT "${REVEVORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GPS densification calculator for surveying engineers")
set(CPACK_PACKAGE_DESCRIPTION
    "Revevora estimates velocities of new points of Turkey's national GPS network\n"
    "from reference stations, shifts coordinates between epochs, converts\n"
    "Cartesian, geographic and Transverse Mercator grid coordinates, names map\n"
    "sheets, fills the HGK and TKGM point lists as spreadsheets and tests 2D\n"
    "Helmert and affine transformations. Its captions and messages are Turkish.\n"
    "\n"
    "The package holds the window program, the command-line tool revevora-cli,\n"
    "the database scripts, the report templates and the agency forms.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${REVEVORA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries (Qt 6, SQLite, libzip, pugixml, the C++ runtime) by
# dpkg-shlibdeps; what no executable links but the window needs on top: the Qt
# platform plugins, without which it opens no window (libqt6gui6 only recommends
# them), and, recommended, Qt's Turkish dialog texts and xdg-open for workbooks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
