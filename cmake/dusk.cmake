# What every target of the project shares, and the one helper that makes a library of a folder.

# Warnings and definitions, on one target instead of per directory: each library and program links it.
add_library(dusk_options INTERFACE)
target_compile_options(dusk_options INTERFACE -Wall -Wextra)
if(WIN32)
  target_compile_definitions(dusk_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
endif()

# dusk_library(<name> [WIN] SOURCES ... [LIBS ...])
# A static library of one folder. WIN: Win32 code, made in the Windows build only; without it the
# code needs no window and is built natively and for Windows. LIBS are the libraries it uses,
# linked publicly, so that a user of this one sees what its headers include.
function(dusk_library name)
  cmake_parse_arguments(ARG "WIN" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIN AND NOT WIN32)
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC dusk_options ${ARG_LIBS})
endfunction()
