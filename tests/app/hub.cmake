# The device list, its file, the editor's decisions and the main view's hub:
# tables without a window, and end to end against the simulated devices.
cms_add_test(app_hub_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeviceItemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceListFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceHubRoutingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceHubFamiliesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceHubLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerListViewTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS app cms_sim
  GUI)
target_include_directories(app_hub_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform ${CMAKE_SOURCE_DIR}/tests/device
  ${CMAKE_SOURCE_DIR}/tests/ui)
