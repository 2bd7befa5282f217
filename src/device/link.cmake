# The device link: socket engine, session base, connection object, port
# discovery and the ROV3 session. Qt Core and Network only.
find_package(Qt6 REQUIRED COMPONENTS Core Network)

add_library(device STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AcknowledgedRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectAtom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiscoveryReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiscoveryRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpDownload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkTimings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackAssembler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReceiveBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rov3Packets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rov3Voice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerROV3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SocketEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/_device_hello.cpp
  ${CMAKE_CURRENT_LIST_DIR}/_frame_head.cpp
  ${CMAKE_CURRENT_LIST_DIR}/_pack_head.cpp
)
target_include_directories(device PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(device PUBLIC device_records device_codec platform_core Qt6::Core Qt6::Network)
target_sources(device PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataLinkBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateSocketOperation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dvr2Packets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dvr2StreamCutter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IpCameraPackets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackHeadSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PcdvrPackets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerDVR2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerIPcamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerPCDVR.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitFrameAssembler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/_ipc_frame_head.cpp
  ${CMAKE_CURRENT_LIST_DIR}/_pcdvr_pack_head.cpp
)
