# The device list file as the device panel reads it. It needs the device
# list's own library, which sits above the widget-free layers: it is built
# only when every layer is configured.
if(TARGET devices)
  cms_add_fuzzer(device_list_file_reader
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/devices/DeviceListFileFuzzer.cpp
    LIBS devices
    MAX_LEN 65536)
endif()
