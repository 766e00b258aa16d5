# Compile and link options of the browser build, included at the end of project() by the toolchain
# (EmscriptenWeb.cmake).
set(NW_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)

# Exceptions are caught in the content and script readers; tweeny is found by its include folder; the
# C++ library gets the C++20 pieces it lacks (web/compat/LibcxxGaps.h).
add_compile_options(-fexceptions -isystem ${NW_WEB_PREFIX}/include
                    "SHELL:-include ${NW_WEB_DIR}/compat/LibcxxGaps.h")

# The frames come from the browser (no blocking loop, no threads), the files from the packed content and
# the saves from IndexedDB (web/pre.js); memory grows as the game needs it. SDL's audio calls two helpers
# of emscripten's runtime that only its port would pull in (web/library-functions.json).
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -lidbfs.js
                 -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
                 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${NW_WEB_DIR}/library-functions.json
                 "SHELL:--pre-js ${NW_WEB_DIR}/pre.js")
