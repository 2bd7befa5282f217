# The simulated DVR2 recorder, IP camera and PC-DVR. The DVR2 recorder's G.726
# audio is made by an independent coder (spandsp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIM_SPANDSP REQUIRED IMPORTED_TARGET spandsp)
target_sources(cms_sim PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SimDvr2Recorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimG726.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimIpCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimKwzb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimPcDvr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimPcDvrDataPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimPieces.cpp
)
target_link_libraries(cms_sim PRIVATE PkgConfig::SIM_SPANDSP)
