# Renders every sound effect and music track from the text sources in content/audio with our own
# synthesizer (tools/audio) into ${NW_ASSET_DIR}/audio: sfx/*.wav, music/*.ogg (Ogg Vorbis from
# oggenc, which the game streams) and manifest.json.
# One output per source file, named after it, so adding a source adds an output on the next
# configure (the globs re-run by themselves).

set(NW_AUDIO_CONTENT ${CMAKE_SOURCE_DIR}/content/audio)
set(NW_AUDIO_TOOL_DIR ${CMAKE_SOURCE_DIR}/tools/audio)
set(NW_AUDIO_OUT ${NW_ASSET_DIR}/audio)

# The synthesizer needs numpy; the interpreter found first (a user's pyenv, say) may lack it while
# the system one has it from scripts/setup.
set(NW_AUDIO_PYTHON "")
foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
  execute_process(COMMAND ${candidate} -c "import numpy" RESULT_VARIABLE nw_numpy_rc OUTPUT_QUIET ERROR_QUIET)
  if(nw_numpy_rc EQUAL 0)
    set(NW_AUDIO_PYTHON ${candidate})
    break()
  endif()
endforeach()
if(NOT NW_AUDIO_PYTHON)
  message(FATAL_ERROR "No Python 3 with numpy for the audio build; run scripts/setup")
endif()

# Music ships as Ogg Vorbis: a tenth of the WAV's size, streamed by SDL_mixer.
find_program(NW_OGGENC oggenc)
if(NOT NW_OGGENC)
  message(FATAL_ERROR "No oggenc (Debian's vorbis-tools) for the music; run scripts/setup")
endif()

file(GLOB NW_AUDIO_SFX_SOURCES CONFIGURE_DEPENDS ${NW_AUDIO_CONTENT}/sfx/*.json)
file(GLOB NW_AUDIO_MUSIC_SOURCES CONFIGURE_DEPENDS ${NW_AUDIO_CONTENT}/music/*.json)
file(GLOB NW_AUDIO_SHARED_SOURCES CONFIGURE_DEPENDS ${NW_AUDIO_CONTENT}/*.json)
file(GLOB NW_AUDIO_TOOL_SOURCES CONFIGURE_DEPENDS ${NW_AUDIO_TOOL_DIR}/*.py ${NW_AUDIO_TOOL_DIR}/nwsynth/*.py)

set(NW_AUDIO_OUTPUTS ${NW_AUDIO_OUT}/manifest.json)
foreach(src ${NW_AUDIO_SFX_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  list(APPEND NW_AUDIO_OUTPUTS ${NW_AUDIO_OUT}/sfx/${stem}.wav)
endforeach()
foreach(src ${NW_AUDIO_MUSIC_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  list(APPEND NW_AUDIO_OUTPUTS ${NW_AUDIO_OUT}/music/${stem}.ogg)
endforeach()

# Every SoundEnum id 1..30 and MusicEnum id 1..9 must have a source, or the build stops.
add_custom_command(
  OUTPUT ${NW_AUDIO_OUTPUTS}
  COMMAND ${NW_AUDIO_PYTHON} ${NW_AUDIO_TOOL_DIR}/build_audio.py --content ${NW_AUDIO_CONTENT}
          --out ${NW_AUDIO_OUT} --expect-sounds 30 --expect-music 9 --ogg ${NW_OGGENC}
  DEPENDS ${NW_AUDIO_SFX_SOURCES} ${NW_AUDIO_MUSIC_SOURCES} ${NW_AUDIO_SHARED_SOURCES} ${NW_AUDIO_TOOL_SOURCES}
  COMMENT "Synthesizing sound effects and music"
  VERBATIM)
add_custom_target(nw_audio_assets DEPENDS ${NW_AUDIO_OUTPUTS})
add_dependencies(nw_assets nw_audio_assets)

if(NW_BUILD_TESTS)
  add_test(NAME audio_tool_tests
           COMMAND ${NW_AUDIO_PYTHON} -m unittest discover -s ${NW_AUDIO_TOOL_DIR}/tests -t ${NW_AUDIO_TOOL_DIR})
endif()
