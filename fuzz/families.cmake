# The receive paths of the DVR2, IP-camera and PC-DVR families (the PC-DVR
# target also feeds its data link), in reads of varying size.
cms_add_fuzzer(device_dvr2_receive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Dvr2ReceiveFuzzer.cpp
  LIBS device
  MAX_LEN 65536)
cms_add_fuzzer(device_ipcamera_receive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/IpCameraReceiveFuzzer.cpp
  LIBS device
  MAX_LEN 65536)
cms_add_fuzzer(device_pcdvr_receive
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PcdvrReceiveFuzzer.cpp
  LIBS device
  MAX_LEN 65536)
