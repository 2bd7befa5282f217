cms_add_test(ui_controls_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ComboBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControlFactoriesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GalleryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GeometryTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LimitFieldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutlineListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PagesAndTabsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScheduleBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenChecksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollViewTest.cpp
  LIBS ui cms_test_state_gui
  GUI)
