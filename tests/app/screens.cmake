# A person looks at these: the real client window under Xvfb against the
# simulated recorder, from the login screen through the live page's panels
# and the device editor (screen-*.png in the build folder).
add_executable(client-screens ${CMAKE_CURRENT_LIST_DIR}/ClientScreensMain.cpp)
target_link_libraries(client-screens PRIVATE app cms_sim)
target_include_directories(client-screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/device ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(client-screens cms-client-resources)
find_program(SCREENS_XVFB_RUN xvfb-run)
add_test(NAME client_screens
  COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${SCREENS_XVFB_RUN} -DPROGRAM=$<TARGET_FILE:client-screens>
    -P ${CMAKE_CURRENT_LIST_DIR}/RunClientScreens.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(client_screens PROPERTIES
  TIMEOUT 90
  ENVIRONMENT "QT_QPA_PLATFORM=xcb"
  SKIP_REGULAR_EXPRESSION "xvfb-run is not installed")

# The tour of every page with what an operator would see wrong on each
# (tour-*.png in the build folder); fails on any problem it finds.
add_executable(client-tour ${CMAKE_CURRENT_LIST_DIR}/ClientTourMain.cpp)
target_link_libraries(client-tour PRIVATE app cms_sim Qt6::Test)
target_include_directories(client-tour PRIVATE ${CMAKE_SOURCE_DIR}/tests/device ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(client-tour cms-client-resources)
add_test(NAME client_tour
  COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${SCREENS_XVFB_RUN} -DPROGRAM=$<TARGET_FILE:client-tour>
    -P ${CMAKE_CURRENT_LIST_DIR}/RunClientTour.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(client_tour PROPERTIES
  COST 50
  TIMEOUT 90
  ENVIRONMENT "QT_QPA_PLATFORM=xcb"
  SKIP_REGULAR_EXPRESSION "xvfb-run is not installed")

# The operator's controls in the real client window under Xvfb, driven with
# real pointer and key events: combo lists and Escape, clicks after a choice,
# the contrast of keys and labels on their faces, the serial table's rows
# (controls-*.png in the build folder).
add_executable(client-controls ${CMAKE_CURRENT_LIST_DIR}/ClientControlsMain.cpp)
target_link_libraries(client-controls PRIVATE app cms_sim)
target_include_directories(client-controls PRIVATE ${CMAKE_SOURCE_DIR}/tests/device ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(client-controls cms-client-resources)
add_test(NAME client_controls
  COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${SCREENS_XVFB_RUN} -DPROGRAM=$<TARGET_FILE:client-controls>
    -P ${CMAKE_CURRENT_LIST_DIR}/RunClientControls.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# The longest tests of the run start first (COST), so that a run on few
# cores never ends waiting on one of them alone.
set_tests_properties(client_controls PROPERTIES
  COST 100
  TIMEOUT 160
  ENVIRONMENT "QT_QPA_PLATFORM=xcb"
  SKIP_REGULAR_EXPRESSION "xvfb-run is not installed;xdotool is not installed")
