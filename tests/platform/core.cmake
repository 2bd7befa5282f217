cms_add_test(platform_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PathsTest.cpp
  LIBS platform_core)
