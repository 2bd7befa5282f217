# Starts the screenshot client under Xvfb and checks the picture.
# Without Xvfb the test is skipped, except under CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
file(MAKE_DIRECTORY $ENV{HOME})
file(REMOVE ${SHOT})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${CLIENT} ${SHOT}
  RESULT_VARIABLE rc
  TIMEOUT 50)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the client ended with ${rc}")
endif()
if(NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot was written")
endif()
file(SIZE ${SHOT} size)
# A window of skin, text and controls compresses to far more than a blank one.
if(size LESS 20000)
  message(FATAL_ERROR "the screenshot is nearly empty (${size} bytes)")
endif()
message(STATUS "screenshot ${SHOT}: ${size} bytes")
