cms_add_test(ui_controls_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ComboBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LimitFieldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationTableTest.cpp
  LIBS ui
  GUI)
