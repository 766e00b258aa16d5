# Builds the assets (atlases, sounds, music, contact sheet) from the sources in content/ into
# ${CMAKE_BINARY_DIR}/assets, which the game finds next to its executable.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NW_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
add_custom_target(nw_assets ALL)
include(${CMAKE_SOURCE_DIR}/cmake/Art.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/Audio.cmake OPTIONAL)
add_dependencies(nightwick nw_assets)

# The art pipeline's own tests (packing, shadow frames, determinism).
if(NW_BUILD_TESTS)
  add_test(NAME art_tool_tests
           COMMAND ${Python3_EXECUTABLE} -B -m unittest discover -s tools/art/tests
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
