# What every target of the project shares, and the one helper that makes a library of a folder.

# Warnings and definitions, on one target instead of per directory: each library and program links it.
add_library(dusk_options INTERFACE)
target_compile_options(dusk_options INTERFACE -Wall -Wextra)
if(WIN32)
  target_compile_definitions(dusk_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
  # The shipped file is the same wherever the tree is built: no source or build folder goes into it
  # (the linker takes the PE time stamp from SOURCE_DATE_EPOCH, which scripts/release sets).
  target_compile_options(dusk_options INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>)
endif()

# dusk_library(<name> [WIN] SOURCES ... [LIBS ...])
# A library of one folder. WIN: Win32 code, made in the Windows build only; without it the code
# needs no window and is built natively and for Windows. LIBS are the libraries it uses, linked
# publicly, so that a user of this one sees what its headers include. Sources without a .cpp make
# a header-only (interface) library.
#
# The headers listed in SOURCES belong to the library, and the build refuses a source of another
# library that includes one of them without linking it (directly or through its LIBS): the layering
# is what the LIBS say, not what the include path happens to let through.
function(dusk_library name)
  cmake_parse_arguments(ARG "WIN" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIN AND NOT WIN32)
    return()
  endif()
  set(sources)
  set(headers)
  set(compiled FALSE)
  foreach(source ${ARG_SOURCES})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND sources ${source})
    if(source MATCHES "\\.h$")
      list(APPEND headers ${source})
    elseif(source MATCHES "\\.(cpp|c)$")
      set(compiled TRUE)
    endif()
  endforeach()

  set(check_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.layering)
  set(check_list ${CMAKE_BINARY_DIR}/layering/${name}.cmake)
  add_custom_command(OUTPUT ${check_stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${check_list} -DSTAMP=${check_stamp} -P ${DUSK_LAYERING_SCRIPT}
    DEPENDS ${sources} ${check_list} ${DUSK_LAYERING_SCRIPT}
    COMMENT "Checking the includes of ${name} against its libraries"
    VERBATIM)

  if(compiled)
    add_library(${name} STATIC ${sources} ${check_stamp})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE ${sources} ${check_stamp})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} dusk_options ${ARG_LIBS})

  set_property(GLOBAL APPEND PROPERTY DUSK_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY DUSK_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY DUSK_HEADERS_${name} ${headers})
  set_property(GLOBAL PROPERTY DUSK_LIBS_${name} ${ARG_LIBS})
endfunction()

set(DUSK_LAYERING_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake)

# The project's libraries a library may include from: itself and, through LIBS, every one below it.
function(_dusk_reachable name out)
  set(reached ${name})
  set(pending ${name})
  while(pending)
    list(POP_FRONT pending current)
    get_property(libs GLOBAL PROPERTY DUSK_LIBS_${current})
    foreach(lib ${libs})
      get_property(known GLOBAL PROPERTY DUSK_SOURCES_${lib} SET)
      if(known AND NOT lib IN_LIST reached)
        list(APPEND reached ${lib})
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Once every library is known: for each, the file the check reads (its sources, and which header
# belongs to which library it may or may not use). Written only when it changes.
function(_dusk_write_layering_lists)
  get_property(libraries GLOBAL PROPERTY DUSK_LIBRARIES)
  set(owners)
  foreach(lib ${libraries})
    get_property(headers GLOBAL PROPERTY DUSK_HEADERS_${lib})
    foreach(header ${headers})
      list(APPEND owners "${header}|${lib}")
    endforeach()
  endforeach()
  foreach(lib ${libraries})
    _dusk_reachable(${lib} reachable)
    get_property(sources GLOBAL PROPERTY DUSK_SOURCES_${lib})
    set(content "set(library ${lib})\nset(source_root \"${CMAKE_SOURCE_DIR}/src\")\n")
    string(APPEND content "set(sources \"${sources}\")\nset(reachable \"${reachable}\")\nset(owners \"${owners}\")\n")
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layering/${lib}.cmake CONTENT "${content}" @ONLY)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _dusk_write_layering_lists)
