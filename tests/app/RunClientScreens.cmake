# Runs client-screens under Xvfb and checks that every picture was written.
# Without Xvfb the test is skipped, except under CI=true, where it fails.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireTool.cmake)
cms_require_tool("${XVFB_RUN}" xvfb-run)
set(shots screen-login.png screen-live.png screen-menu-open.png screen-colour-panel.png screen-ptz-panel.png
  screen-device-editor.png screen-device-offline.png)
file(REMOVE ${shots})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 80)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "client-screens ended with ${rc}")
endif()
foreach(shot ${shots})
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "${shot} was not written")
  endif()
  file(SIZE ${shot} size)
  if(size LESS 20000)
    message(FATAL_ERROR "${shot} is nearly empty (${size} bytes)")
  endif()
  message(STATUS "screenshot ${shot}: ${size} bytes")
endforeach()
