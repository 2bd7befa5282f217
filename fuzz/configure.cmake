# The configuration block reader and every reader of the configuration
# replies the frame and the pages take, with the information page's network
# and online-user replies; up to a full 65,535-byte item behind its block and
# item heads.
cms_add_fuzzer(configure_blocks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConfigureRecordsFuzzer.cpp
  LIBS configure_records playback_records
  MAX_LEN 65600)

