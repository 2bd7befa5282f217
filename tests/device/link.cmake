# Tests of the device link: the receive path fed straight, the socket engine
# and the sessions over loopback against the simulated devices.
cms_add_test(device_link_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeviceTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscoveryReplyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpDownloadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Rov3LinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Rov3ReceivePathTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SocketEngineTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS device cms_sim cms_test_state)
