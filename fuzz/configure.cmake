# The configuration block reader and the readers of capability, preset,
# cruise and schedule items.
cms_add_fuzzer(configure_blocks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigureRecordsFuzzer.cpp
  LIBS configure_records
  MAX_LEN 8192)
