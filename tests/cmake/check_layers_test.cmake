# The include check itself (cmake/check_layers.cmake), fed a small tree for each spelling of
# an include: every spelling of an upward include stops it; includes within the floors and
# system headers do not. Run as: cmake -DCHECK=<check script> -DWORK=<scratch dir> -P <this>
cmake_minimum_required(VERSION 3.25)

set(tab "\t")
# Each case: the line written into core/a.cpp, and whether the check must refuse it.
set(refused
  "#include \"autopilot/run.h\""
  "#include <autopilot/run.h>"
  "#include  \"autopilot/run.h\""
  "  #  include<autopilot/run.h>"
  "${tab}#include${tab}\"autopilot/run.h\""
  "#include \"core/ui/window.h\""
  "#include \"cli/verbs.h\""
  "#include < autopilot/run.h >")
set(allowed
  "#include \"core/clock.h\""
  "#include <vector>"
  "#include <sys/stat.h>"
  "// #include \"autopilot/run.h\" in a comment")

set(failures "")
function(run_case line expect_refusal)
  set(tree "${WORK}/check_layers_case")
  file(REMOVE_RECURSE "${tree}")
  foreach(folder core config autopilot cli core/ui)
    file(MAKE_DIRECTORY "${tree}/${folder}")
  endforeach()
  file(WRITE "${tree}/core/a.cpp" "// a fixture\n${line}\n")
  # A downward include elsewhere is always fine.
  file(WRITE "${tree}/autopilot/b.cpp" "#include <core/clock.h>\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
  if(expect_refusal AND status EQUAL 0)
    set(failures "${failures}  not refused: ${line}\n" PARENT_SCOPE)
  elseif(NOT expect_refusal AND NOT status EQUAL 0)
    set(failures "${failures}  refused: ${line}\n${said}\n" PARENT_SCOPE)
  elseif(expect_refusal AND NOT said MATCHES "core/a.cpp")
    set(failures "${failures}  refused without naming the file: ${line}\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(line IN LISTS refused)
  run_case("${line}" TRUE)
endforeach()
foreach(line IN LISTS allowed)
  run_case("${line}" FALSE)
endforeach()
file(REMOVE_RECURSE "${WORK}/check_layers_case")

if(failures)
  message(FATAL_ERROR "the include check is wrong for:\n${failures}")
endif()
