# The start with 64 simulated recorders on loopback: the spread between each
# link's connect and its login, and the time until the last is logged in.
if(NOT TARGET cms_sim)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/sim ${CMAKE_BINARY_DIR}/bench-sim)
endif()
cms_add_bench(app_login_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoginBench.cpp
  LIBS devices cms_sim)
