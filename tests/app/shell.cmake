# The application shell: Account.plist, the login view, the main view's
# window parts and the start-up, on the offscreen platform.
cms_add_test(app_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccountRecordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainViewTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS app cms_sim
  GUI)
target_include_directories(app_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform ${CMAKE_SOURCE_DIR}/tests/device)
