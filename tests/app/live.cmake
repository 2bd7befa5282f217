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
