# Runs client-controls under Xvfb on a 1920x1080 screen. Without Xvfb or
# xdotool the test is skipped, except under CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
find_program(XDOTOOL xdotool)
cms_require_tool("${XDOTOOL}" xdotool)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 150)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "client-controls ended with ${rc}")
endif()
