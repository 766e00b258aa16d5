# Draws the sprite atlases, the contact sheets and the application icon from content/art with
# tools/art (Python 3 with PIL and numpy). Included by Content.cmake, which defines NW_ASSET_DIR
# and the nw_assets target.
file(GLOB_RECURSE NW_ART_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/content/art/*
     ${CMAKE_SOURCE_DIR}/tools/art/*.py)
list(FILTER NW_ART_SOURCES EXCLUDE REGEX "/__pycache__/")

set(NW_ATLAS_NAMES heroes pickups stage backdrops enemies ui)
set(NW_ART_OUTPUTS ${NW_ASSET_DIR}/atlases/index.json ${NW_ASSET_DIR}/icon.png
                   ${NW_ASSET_DIR}/contact-sheet.png ${CMAKE_BINARY_DIR}/art.stamp)
foreach(atlas IN LISTS NW_ATLAS_NAMES)
  list(APPEND NW_ART_OUTPUTS ${NW_ASSET_DIR}/atlases/${atlas}.png ${NW_ASSET_DIR}/atlases/${atlas}.json
                             ${NW_ASSET_DIR}/atlases/${atlas}.pixels)
endforeach()

add_custom_command(
  OUTPUT ${NW_ART_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_SOURCE_DIR}/tools/art/build_art.py
          --content ${CMAKE_SOURCE_DIR}/content/art --out ${NW_ASSET_DIR}
          --stamp ${CMAKE_BINARY_DIR}/art.stamp
  DEPENDS ${NW_ART_SOURCES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Drawing sprite atlases from content/art"
  VERBATIM)
add_custom_target(nw_art DEPENDS ${NW_ART_OUTPUTS})
add_dependencies(nw_assets nw_art)
