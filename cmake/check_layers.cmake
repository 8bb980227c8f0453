# Refuses an engine include that runs against the floors of src/README.md: a folder may
# include its own headers and those of the folders below it, never one above it, and the
# engine never includes a window folder. Run as: cmake -DSRC=<src dir> -P check_layers.cmake
set(floors core config store compose link autopilot forward exchange)

set(bad "")
list(LENGTH floors count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET floors ${i} folder)
  file(GLOB files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND floors "${target}" j)
      if(j EQUAL -1 OR j GREATER i OR line MATCHES "/ui/")
        file(RELATIVE_PATH rel "${SRC}" "${file}")
        string(APPEND bad "  ${rel}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "includes against the floors of src/README.md:\n${bad}")
endif()
