# Runs PROGRAM under Xvfb and checks the pictures it saves (SHOTS), each at
# least MIN_BYTES (40000 unless given). Without Xvfb the test is skipped,
# except under CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
if(NOT DEFINED MIN_BYTES)
  set(MIN_BYTES 40000)
endif()
file(REMOVE ${SHOTS})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 80)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
foreach(shot IN LISTS SHOTS)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "${shot} was not written")
  endif()
  file(SIZE ${shot} size)
  # Video compresses to far more than empty tiles.
  if(size LESS MIN_BYTES)
    message(FATAL_ERROR "${shot} is nearly empty (${size} bytes)")
  endif()
  message(STATUS "screenshot ${shot}: ${size} bytes")
endforeach()
