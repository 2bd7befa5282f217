# Runs live-screenshot under Xvfb and checks both pictures. Without Xvfb the
# test is skipped, except under CI=true, where it fails.
if(NOT EXISTS "${XVFB_RUN}")
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "xvfb-run is missing")
  endif()
  message(STATUS "xvfb-run is not installed")
  return()
endif()
file(REMOVE live-4-tiles.png live-16-tiles.png)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" ${PROGRAM}
  RESULT_VARIABLE rc
  TIMEOUT 80)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "live-screenshot ended with ${rc}")
endif()
foreach(shot live-4-tiles.png live-16-tiles.png)
  if(NOT EXISTS ${shot})
    message(FATAL_ERROR "${shot} was not written")
  endif()
  file(SIZE ${shot} size)
  # Video in every tile compresses to far more than black tiles.
  if(size LESS 40000)
    message(FATAL_ERROR "${shot} is nearly empty (${size} bytes)")
  endif()
  message(STATUS "screenshot ${shot}: ${size} bytes")
endforeach()
