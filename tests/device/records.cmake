cms_add_test(device_records_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CFrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigBlockReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PtzCommandTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatRecordsTest.cpp
  LIBS device_records)
# The configuration block reader's tables write their bytes as the
# configuration records' tables do.
target_include_directories(device_records_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/configure/records)
