# Fuzz targets of the voice decoders and the shared record decoders.
cms_add_fuzzer(codec_voice_frames
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec/VoiceFramesFuzzer.cpp
  LIBS device_codec
  MAX_LEN 4096)
cms_add_fuzzer(codec_g726
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec/G726Fuzzer.cpp
  LIBS device_codec
  MAX_LEN 4096)
cms_add_fuzzer(codec_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec/RecordsFuzzer.cpp
  LIBS device_records
  MAX_LEN 256)
