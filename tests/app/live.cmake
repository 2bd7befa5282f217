# Live monitoring: the grids' decisions, the play order file, the dwell tour
# and the panels' rules, without a window.
cms_add_test(live_logic_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TileGridTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayOrderFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DwellTourTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/LogCapture.cpp
  LIBS app_live_logic platform_gui
  LABELS live)

# The live page on the offscreen platform.
cms_add_test(live_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LiveViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../platform/LogCapture.cpp
  LIBS app
  GUI
  LABELS live)

# The live page end to end against the simulated recorder.
cms_add_test(live_e2e_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LiveEndToEndTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/tile/MediaTools.cpp
  LIBS app cms_sim
  GUI
  LABELS live)
target_include_directories(live_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/device ${CMAKE_SOURCE_DIR}/tests/tile)

# A person looks at these: the live page under Xvfb with 4 and 16 tiles of
# live video from the simulated recorder (live-4-tiles.png, live-16-tiles.png
# in the build folder).
add_executable(live-screenshot ${CMAKE_CURRENT_LIST_DIR}/LiveScreenshotMain.cpp)
target_link_libraries(live-screenshot PRIVATE app cms_sim)
target_include_directories(live-screenshot PRIVATE ${CMAKE_SOURCE_DIR}/tests/device)
find_program(XVFB_RUN xvfb-run)
add_test(NAME live_screenshot
  COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN} -DPROGRAM=$<TARGET_FILE:live-screenshot>
    -P ${CMAKE_CURRENT_LIST_DIR}/RunLiveScreenshot.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(live_screenshot PROPERTIES
  TIMEOUT 90
  LABELS live
  ENVIRONMENT "QT_QPA_PLATFORM=xcb"
  SKIP_REGULAR_EXPRESSION "xvfb-run is not installed")

# The real live page inside the main view, from login to log-off.
cms_add_test(live_shell_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LiveShellTest.cpp
  LIBS app cms_sim
  GUI
  LABELS live)
target_include_directories(live_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/device)
