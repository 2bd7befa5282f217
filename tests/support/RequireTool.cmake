# For the scripts that run a test program under Xvfb: skips the calling
# script when a tool it needs is missing ("<name> is not installed", which
# the tests take as their skip line), except under CI=true, where it fails.
macro(cms_require_tool path name)
  if(NOT EXISTS "${path}")
    if("$ENV{CI}" STREQUAL "true")
      message(FATAL_ERROR "${name} is missing")
    endif()
    message(STATUS "${name} is not installed")
    return()
  endif()
endmacro()
