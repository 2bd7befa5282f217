# The ROV3 receive path (buffer, cut, piece rebuild, frame events) beside a
# plain memcpy of the same bytes in the same reads.
if(NOT TARGET cms_sim)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/sim ${CMAKE_BINARY_DIR}/bench-sim)
endif()
cms_add_bench(device_rov3_receive_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Rov3ReceiveBench.cpp
  LIBS device cms_sim)
