# Run by the build for each library (cmake -P): fails when one of its sources includes a header
# of the project's libraries that it does not link. LIST names the file dusk.cmake wrote for the
# library; STAMP is touched when all is well.
cmake_minimum_required(VERSION 3.25)
include(${LIST})

foreach(entry ${owners})
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 owned)
  list(GET pair 1 owner)
  set("owner_${owned}" ${owner})
endforeach()

set(failures "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(source_dir ${source} DIRECTORY)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    # Quoted includes are looked up beside the including file first, then from src/.
    set(header "")
    foreach(base ${source_dir} ${source_root})
      cmake_path(ABSOLUTE_PATH included BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE candidate)
      if(EXISTS ${candidate})
        set(header ${candidate})
        break()
      endif()
    endforeach()
    if(header STREQUAL "")
      continue()
    endif()
    set(owner "${owner_${header}}")
    if(NOT owner STREQUAL "" AND NOT owner IN_LIST reachable)
      file(RELATIVE_PATH shown ${source_root} ${source})
      string(APPEND failures "  src/${shown} includes \"${included}\" of ${owner}, which ${library} does not link\n")
    endif()
  endforeach()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "Include across the layering in ${library}:\n${failures}"
                      "Link the library in its LIBS if the dependency is meant, or move the code.")
endif()
file(TOUCH ${STAMP})
