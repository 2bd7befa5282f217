add_library(platform_gui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
)
target_include_directories(platform_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(platform_gui PUBLIC platform_core Qt6::Widgets Qt6::Svg)
