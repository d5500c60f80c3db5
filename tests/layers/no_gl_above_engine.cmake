# The include roots keep upward includes and the renderer's own headers out of the game, but
# the system's GL and EGL headers are on every include path: this check keeps them inside the
# engine. Run with -DSOURCE_DIR=<source root>; fails listing every offending line.
file(GLOB_RECURSE files ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
     ${SOURCE_DIR}/desktop/*.h ${SOURCE_DIR}/desktop/*.cpp
     ${SOURCE_DIR}/program/*.h ${SOURCE_DIR}/program/*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](GLES[0-9]*|EGL|GL|KHR)/")
  foreach(line ${lines})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "GL or EGL headers outside the engine:${found}")
endif()
