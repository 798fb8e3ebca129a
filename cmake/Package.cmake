# `make deb`: a Debian package of what cmake/Install.cmake installs, with its
# dependencies computed from the binary's shared libraries (dpkg-shlibdeps),
# and those of the libraries it opens at run time stated below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvenne)
set(CPACK_PACKAGE_CONTACT "Orvenne <games@orvenne.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "patience duel with two decks, against the computer or a friend")
# Lines as the control file shows them (CPack indents them, and writes an
# empty line as " .").
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quandel is a patience duel for two players, each with a full deck of 52\n"
  "cards. Eight foundations are built up by suit from the ace, eight side\n"
  "slots are built down in alternating colours, and a player may load the\n"
  "opponent's reserve and waste with a card of the same suit one value\n"
  "higher or lower. Some moves are obligatory: another move made while one\n"
  "of them is open is a fault. The first to empty their hand, waste and\n"
  "reserve wins.\n"
  "\n"
  "Play solo against the computer or as a duel of two people on one screen.\n"
  "The game is saved after every card move and keeps statistics of solo\n"
  "games. In English and French.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time (dlopen), so dpkg-shlibdeps does not see them: libcurl at
# the first HTTP request (7.85 brought the protocol lists the client sets),
# libstrophe at the first match connection (0.12 brought the socket option
# callback and the stream management flag the transport sets).
set(QUANDEL_OPENED_LIBRARY_PACKAGES "libcurl4 (>= 7.85.0)" "libstrophe0 (>= 0.12)")
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${QUANDEL_OPENED_LIBRARY_PACKAGES})
if(QUANDEL_SYSTEM_FONTS)
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Reading and writing the control files as root-owned, world-readable.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
