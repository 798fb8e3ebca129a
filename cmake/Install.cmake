# Where `cmake --install` (and the Debian package) puts the game, the way
# Debian lays out a desktop game:
#   bin/quandel                                the program
#   share/quandel/{fonts,screens,icons}/       its assets, found from bin/ as ../share/quandel
#   share/applications/<id>.desktop            the menu's launcher
#   share/metainfo/<id>.metainfo.xml           the software centres' description
#   share/icons/hicolor/{scalable,NxN}/apps/   the icon, SVG and PNGs drawn from it
#   share/man/man6/quandel.6.gz                the manual page
#   share/doc/quandel/{copyright,changelog.Debian.gz}
include(GNUInstallDirs)

set(QUANDEL_APP_ID com.orvenne.quandel)
set(QUANDEL_RELEASE_DATE 2026-12-24)
set(QUANDEL_ICON_SIZES 48 64 128 256 512)
set(QUANDEL_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icons/${QUANDEL_APP_ID}.svg)
# Packages for distributions link the fonts to the system's copies instead
# of shipping their own (and depend on fonts-dejavu-core).
option(QUANDEL_SYSTEM_FONTS "Install links to the system's DejaVu fonts instead of copies" OFF)
set(QUANDEL_SYSTEM_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "where the system's DejaVu fonts are")

set(game_data ${CMAKE_INSTALL_DATADIR}/quandel)
file(RELATIVE_PATH installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quandel)
target_compile_definitions(quandel_app PRIVATE QUANDEL_INSTALLED_ASSETS="${installed_assets}")

# The PNG icons, drawn from the SVG (web/icons.js --desktop draws them again
# after a change to it): the icon theme's sizes, and the window's icon.
set(icon_root ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor)
set(QUANDEL_WINDOW_ICON ${CMAKE_SOURCE_DIR}/assets/icons/${QUANDEL_APP_ID}.png)

# Files that carry the version, and their compressed forms.
find_program(GZIP gzip REQUIRED)
set(QUANDEL_DEB_VERSION ${PROJECT_VERSION}-1)
configure_file(packaging/quandel.6 ${CMAKE_BINARY_DIR}/packaging/quandel.6 @ONLY)
configure_file(packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
configure_file(packaging/${QUANDEL_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${QUANDEL_APP_ID}.metainfo.xml @ONLY)
set(compressed)
foreach(name quandel.6 changelog.Debian)
  set(plain ${CMAKE_BINARY_DIR}/packaging/${name})
  # -n: no name or time stamp inside, so the package builds the same twice.
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${GZIP} -9n -c ${plain} > ${plain}.gz
    DEPENDS ${plain})
  list(APPEND compressed ${plain}.gz)
endforeach()
add_custom_target(quandel_install_files ALL DEPENDS ${compressed})

install(TARGETS quandel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/screens DESTINATION ${game_data})
install(FILES ${QUANDEL_WINDOW_ICON} DESTINATION ${game_data}/icons)
if(QUANDEL_SYSTEM_FONTS)
  file(RELATIVE_PATH to_fonts ${CMAKE_INSTALL_FULL_DATADIR}/quandel/fonts ${QUANDEL_SYSTEM_FONT_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/fonts)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    file(CREATE_LINK ${to_fonts}/${font} ${CMAKE_BINARY_DIR}/packaging/fonts/${font} SYMBOLIC)
  endforeach()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/packaging/fonts DESTINATION ${game_data})
else()
  install(DIRECTORY assets/fonts DESTINATION ${game_data})
endif()
install(FILES packaging/${QUANDEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${QUANDEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUANDEL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${QUANDEL_ICON_SIZES})
  install(FILES ${icon_root}/${size}x${size}/apps/${QUANDEL_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/quandel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
