# `cmake --install` lays the game out the FHS way under a prefix, and `cpack` makes a Debian package of
# the same tree:
#   bin/nightwick
#   lib/nightwick/nightwick-video.so       the replay video export's libav part (opened when used)
#   share/nightwick/{content,assets}       what the game reads (it looks there, beside its bin/)
#   share/applications/<id>.desktop        the menu entry
#   share/metainfo/<id>.metainfo.xml       AppStream: description (from the README) and screenshots
#   share/icons/hicolor/<N>x<N>/apps/<id>.png
#   share/man/man6/nightwick.6.gz          from the built game's --help
#   share/doc/nightwick/                   the README and the input script format
# Included from the top-level CMakeLists.txt after Content.cmake (NW_ASSET_DIR, nw_assets).
include(GNUInstallDirs)

# The folder under share/ must be the data folder of the game's identity (game/data/GameIdentity.h):
# the engine looks for <prefix>/share/<that folder>. The install test runs the installed game.
set(NW_SHARE_FOLDER nightwick)
set(NW_APP_ID "org.nightwick.Nightwick" CACHE STRING "Reverse-DNS id of the desktop entry, icon and AppStream file")
# AppStream wants screenshots as web addresses; docs/screenshots must be published at this one.
set(NW_SCREENSHOT_URL "https://screenshots.nightwick.example/" CACHE STRING
    "Web folder where docs/screenshots is published (ends with /)")

set(NW_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(NW_PKG_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(NW_METAINFO ${NW_PKG_OUT}/${NW_APP_ID}.metainfo.xml)
set(NW_DESKTOP ${NW_PKG_OUT}/${NW_APP_ID}.desktop)
set(NW_MANPAGE ${NW_PKG_OUT}/nightwick.6.gz)
set(NW_ICON_STAMP ${NW_PKG_OUT}/icons.stamp)

configure_file(${NW_PKG_SRC}/nightwick.desktop.in ${NW_DESKTOP} @ONLY)

add_custom_command(
  OUTPUT ${NW_METAINFO}
  COMMAND ${Python3_EXECUTABLE} -B ${NW_PKG_SRC}/make_docs.py metainfo
          --template ${NW_PKG_SRC}/nightwick.metainfo.xml.in --readme ${CMAKE_SOURCE_DIR}/README.md
          --version ${PROJECT_VERSION} --app-id ${NW_APP_ID} --screenshot-url ${NW_SCREENSHOT_URL}
          --out ${NW_METAINFO}
  DEPENDS ${NW_PKG_SRC}/make_docs.py ${NW_PKG_SRC}/nightwick.metainfo.xml.in ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the AppStream metainfo"
  VERBATIM)

add_custom_command(
  OUTPUT ${NW_MANPAGE}
  COMMAND ${Python3_EXECUTABLE} -B ${NW_PKG_SRC}/make_docs.py manpage
          --exe $<TARGET_FILE:nightwick> --readme ${CMAKE_SOURCE_DIR}/README.md
          --template ${NW_PKG_SRC}/nightwick.metainfo.xml.in
          --summary "arcade platformer: collect coins while your own shadows chase you" --out ${NW_MANPAGE}
  DEPENDS nightwick ${NW_PKG_SRC}/make_docs.py ${NW_PKG_SRC}/nightwick.metainfo.xml.in
          ${CMAKE_SOURCE_DIR}/README.md
  COMMENT "Writing the man page from nightwick --help"
  VERBATIM)

add_custom_command(
  OUTPUT ${NW_ICON_STAMP}
  COMMAND ${Python3_EXECUTABLE} -B ${NW_PKG_SRC}/make_icons.py --icon ${NW_ASSET_DIR}/icon.png
          --name ${NW_APP_ID} --out ${NW_PKG_OUT}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${NW_ICON_STAMP}
  DEPENDS ${NW_PKG_SRC}/make_icons.py ${NW_ASSET_DIR}/icon.png
  COMMENT "Scaling the icon for the hicolor theme"
  VERBATIM)

add_custom_target(nw_packaging ALL DEPENDS ${NW_METAINFO} ${NW_MANPAGE} ${NW_ICON_STAMP})
add_dependencies(nw_packaging nw_assets)

install(TARGETS nightwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The video module `replay export` opens (game/CMakeLists.txt), where the game looks from its bin/.
if(TARGET nightwick_video)
  install(TARGETS nightwick_video LIBRARY DESTINATION ${NW_VIDEO_MODULE_DIR})
endif()
# content/art and content/audio are the sources of the built assets; the game never reads them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${NW_SHARE_FOLDER}/content
        REGEX "/content/(art|audio)(/|$)" EXCLUDE)
# The contact sheets are for artists.
install(DIRECTORY ${NW_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${NW_SHARE_FOLDER}/assets
        PATTERN "contact-sheet*" EXCLUDE)
install(FILES ${NW_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NW_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${NW_PKG_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${NW_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/input-script.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nightwick)

# The Debian package: `cpack` in the build folder (scripts/package does the whole way from a clone).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nightwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(NW_PACKAGE_MAINTAINER "Nightwick developers" CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT ${NW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade platformer: collect coins while your own shadows chase you")
execute_process(COMMAND ${Python3_EXECUTABLE} -B ${NW_PKG_SRC}/make_docs.py description --readme ${CMAKE_SOURCE_DIR}/README.md
                OUTPUT_VARIABLE CPACK_PACKAGE_DESCRIPTION OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (SDL2 and its image, ttf and mixer parts, Box2D, the C++ runtime) as dpkg-shlibdeps
# finds them in the binary; the fonts are read from /usr/share/fonts at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-wqy-zenhei, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)

# What an install gives a desktop and a player (packaging/check_install.sh): the validators, icons,
# man page, and the installed game run headless from PATH.
if(NW_BUILD_TESTS)
  add_test(NAME install_check COMMAND sh ${NW_PKG_SRC}/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install_check PROPERTIES TIMEOUT 300)
endif()
