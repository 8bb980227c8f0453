# Refuses an engine include that runs against the floors of src/README.md: a folder may
# include its own headers and those of the folders below it, never one above it, and the
# engine never includes a window folder or a front end. Quotes or angle brackets, blanks or
# tabs anywhere in the directive: every spelling of an include of the project's own headers
# counts. Run as: cmake -DSRC=<src dir> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(floors core config store compose link autopilot forward exchange)

# The project's own top folders: an include whose first part names one of them is ours.
file(GLOB entries RELATIVE "${SRC}" "${SRC}/*")
set(ours "")
foreach(entry ${entries})
  if(IS_DIRECTORY "${SRC}/${entry}")
    list(APPEND ours "${entry}")
  endif()
endforeach()

set(directive "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
set(bad "")
list(LENGTH floors count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET floors ${i} folder)
  file(GLOB files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "${directive}")
    foreach(line ${includes})
      string(REGEX REPLACE "${directive}.*" "\\1" path "${line}")
      string(STRIP "${path}" path)
      string(REGEX MATCH "^[^/]+" top "${path}")
      if(NOT path MATCHES "/" OR NOT top IN_LIST ours)
        continue()  # a system or library header
      endif()
      list(FIND floors "${top}" j)
      if(j EQUAL -1 OR j GREATER i OR path MATCHES "(^|/)ui/")
        file(RELATIVE_PATH rel "${SRC}" "${file}")
        string(APPEND bad "  ${rel}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "includes against the floors of src/README.md:\n${bad}")
endif()
