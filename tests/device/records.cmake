cms_add_test(device_records_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CFrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtzCommandTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatRecordsTest.cpp
  LIBS device_records)
