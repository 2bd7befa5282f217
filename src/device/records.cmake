# The shared media, format and PTZ records and the configuration block
# reader: plain C++, no Qt.
add_library(device_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigBlockReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PtzCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tagBITMAPINFOHEADER.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tWAVEFORMATEX.cpp
)
target_include_directories(device_records PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(device_records PUBLIC device_codec)
set_target_properties(device_records PROPERTIES AUTOMOC OFF)
