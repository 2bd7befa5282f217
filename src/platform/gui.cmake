add_library(platform_gui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AlertReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlertService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BorderOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModalWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingAlertPresenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spinner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewTag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetAlertPresenter.cpp
)
target_include_directories(platform_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(platform_gui PUBLIC platform_core Qt6::Widgets Qt6::Svg)
target_sources(platform_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Popover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp
)
