# The ROV3 receive path: bytes as a device may send them, in reads of
# varying size, straight into the session's parse loop.
cms_add_fuzzer(device_rov3_receive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Rov3ReceiveFuzzer.cpp
  LIBS device
  MAX_LEN 65536)

# The device's answer to port discovery.
cms_add_fuzzer(device_discovery_reply
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DiscoveryReplyFuzzer.cpp
  LIBS device
  MAX_LEN 4096)
