# Runs client-controls under Xvfb on a 1920x1080 screen. Without Xvfb or
# xdotool the test is skipped, except under CI=true, where it fails.
if(NOT EXISTS "${XVFB_RUN}")
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "xvfb-run is missing")
  endif()
  message(STATUS "xvfb-run is not installed")
  return()
endif()
find_program(XDOTOOL xdotool)
if(NOT XDOTOOL)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "xdotool is missing")
  endif()
  message(STATUS "xdotool is not installed")
  return()
endif()
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "client-controls ended with ${rc}")
endif()
