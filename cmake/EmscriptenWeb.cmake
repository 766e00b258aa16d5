# Toolchain of the browser build (scripts/web, preset "web"): Debian's emscripten, with the libraries
# scripts/web built from Debian's sources in build/web-cache/prefix. Emscripten's own ports are never
# used. The compile and link options are in EmscriptenWebProject.cmake, read on every configure.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(NW_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/web-cache/prefix" ABSOLUTE)
# Ahead of emscripten's own folder, whose SDL2 package is the port that downloads.
list(PREPEND CMAKE_FIND_ROOT_PATH ${NW_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${NW_WEB_PREFIX})
set(SDL2_DIR ${NW_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 built from Debian's source by scripts/web")
# pkg-config sees only what was built for the browser, never the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${NW_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/EmscriptenWebProject.cmake)
