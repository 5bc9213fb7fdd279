# Small helpers shared by the subsystem folders. Each program names the libraries it links.

# dusk_portable_library(<name> SOURCES ... [LIBS ...])
# A library of code that needs no window: built natively and for Windows.
function(dusk_portable_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# dusk_win_library(<name> SOURCES ... [LIBS ...]): Win32 code, Windows build only.
function(dusk_win_library name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()
