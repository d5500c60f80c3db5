# The browser build's libraries under the names the native build finds them by, so that every
# module's own CMakeLists.txt links the same way in both builds. zlib, libpng, libjpeg-turbo and
# pugixml come from web/deps.sh (Debian's sources built for WebAssembly); GL, EGL and the SDL
# headers HostLogic reads are emscripten's own; SDL itself is never linked (web/ is the host).
set(SCHOOLTRIP_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "Where web/deps.sh put the libraries")
set(SCHOOLTRIP_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The native build whose generated pictures and sounds the page packs")
if(NOT EXISTS ${SCHOOLTRIP_WEB_DEPS}/lib/libpng.a)
  message(FATAL_ERROR "No web libraries in ${SCHOOLTRIP_WEB_DEPS}: run web/deps.sh first")
endif()

# web_library(TARGET [LIB file]): an imported target with the deps' headers (and a library).
function(web_library target)
  cmake_parse_arguments(W "" "LIB" "" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SCHOOLTRIP_WEB_DEPS}/include)
  if(W_LIB)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${SCHOOLTRIP_WEB_DEPS}/lib/${W_LIB})
  endif()
endfunction()

web_library(nlohmann_json::nlohmann_json)
web_library(ZLIB::ZLIB LIB libz.a)
web_library(PNG::PNG LIB libpng.a)
set_property(TARGET PNG::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
web_library(JPEG::JPEG LIB libjpeg.a)
web_library(PkgConfig::PUGIXML LIB libpugixml.a)
foreach(provided SDL2 SDL2_MIXER GLESV2 EGL)
  add_library(PkgConfig::${provided} INTERFACE IMPORTED GLOBAL)
endforeach()
