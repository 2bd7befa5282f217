# Runs client-tour under Xvfb on a 1920x1080 screen (the date picker is the
# graphical one there). Without Xvfb the test is skipped, except under
# CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
file(GLOB old tour-*.png)
if(old)
  file(REMOVE ${old})
endif()
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 80)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "client-tour ended with ${rc}")
endif()
