# Tests of the DVR2, IP camera and PC-DVR sessions: end to end over loopback
# against their simulated devices, and their receive paths fed straight; and
# every family's wait for the device's first answer, and a client held up
# outright while its devices go on.
cms_add_test(device_families_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Dvr2LinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineFlushCloseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FamiliesReceivePathTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FamilyStreamsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FirstAnswerWaitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IpCameraLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PausedClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PcdvrLinkTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS device cms_sim cms_test_state)
