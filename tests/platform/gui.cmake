cms_add_test(platform_gui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AlertServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageRegistryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessStateGuardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SavePanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemLooksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewFrameTest.cpp
  LIBS platform_gui cms_test_state_gui Qt6::Network
  GUI)
