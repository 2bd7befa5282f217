# The application shell: Account.plist, the login view, the main view's
# window parts and the start-up, on the offscreen platform.
cms_add_test(app_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccountRecordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferencesSaveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuitOnSignalTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS app cms_sim cms_test_state_gui
  GUI)
target_include_directories(app_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform ${CMAKE_SOURCE_DIR}/tests/device
  ${CMAKE_SOURCE_DIR}/tests/tile)

# The keyring thread with its callers (the device list's saves, the
# remembered password, the account reset) and the quit with its finishing
# writers: the threaded parts of the shell, also run under the thread
# sanitizer.
cms_add_test(keyring_threads_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KeyringThreadsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuitTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/devices/DeviceListFileTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/tile/MediaTools.cpp
    ${CMAKE_SOURCE_DIR}/tests/platform/LogCapture.cpp
  LIBS app cms_sim cms_test_state_gui
  GUI)
target_include_directories(keyring_threads_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform
  ${CMAKE_SOURCE_DIR}/tests/device ${CMAKE_SOURCE_DIR}/tests/tile)

# The window after login with the device panel, on a real X server (Xvfb),
# saved as shell-after-login.png in the build folder.
find_program(SHELL_XVFB_RUN xvfb-run)
add_test(NAME client_window_after_login
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/ShellScreenshot.sh "${SHELL_XVFB_RUN}" $<TARGET_FILE:cms-client-screenshot>
    $<TARGET_FILE:cms-simulator> shell-after-login.png
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(client_window_after_login PROPERTIES TIMEOUT 60 SKIP_REGULAR_EXPRESSION "xvfb-run is not installed")

# The real live page inside the main view, from login to log-off.
cms_add_test(live_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LiveShellTest.cpp
  LIBS app cms_sim cms_test_state_gui
  GUI
  LABELS live)
target_include_directories(live_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/device)

# The configuration frame inside the main view, against the simulated recorder.
cms_add_test(configure_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConfigureShellTest.cpp
  LIBS app cms_sim cms_test_state_gui
  GUI
  LABELS configure)
target_include_directories(configure_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/device)

# "The device is offline." on every page that says it, against two simulated
# recorders switched off and on again inside the real main view.
cms_add_test(offline_alerts_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OfflineAlertsShellTest.cpp
  LIBS app cms_sim cms_test_state_gui
  GUI)
target_include_directories(offline_alerts_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/device)

# The client as a program: quiet by default, categories turned on by Qt's
# logging rules.
add_test(NAME client_quiet_start
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/QuietStart.sh $<TARGET_FILE:cms-client>)
set_tests_properties(client_quiet_start PROPERTIES TIMEOUT 60)
