# Runs a screenshot program of the tile under Xvfb; the program checks its own
# pixels and saves its picture. Without Xvfb the test is skipped, except under
# CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
file(REMOVE ${SHOT})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 50)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "${SHOT} was not written")
endif()
message(STATUS "screenshot ${SHOT} written")
