# The tile's decoder input path (frame queue, H.264 decoder, picture
# conversion for small and large views: planes converted over parts of a
# view, images widened) and its recording path (NAL cutting, header parsing, MP4
# writing and finishing, reading back), built from their sources so that they
# carry the fuzzer's coverage instrumentation.
pkg_check_modules(FUZZ_TILE_AV REQUIRED IMPORTED_TARGET libavcodec libavutil)
find_package(Qt6 REQUIRED COMPONENTS Gui)
cms_add_fuzzer(tile_decoder_input
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tile/DecoderInputFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/FrameQueue.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/H264Decoder.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/PictureConverter.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/PlanarPicture.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/TileLog.cpp
  LIBS media device_records Qt6::Gui PkgConfig::FUZZ_TILE_AV
  MAX_LEN 65536)
target_include_directories(tile_decoder_input PRIVATE ${CMAKE_SOURCE_DIR}/src)

cms_add_fuzzer(tile_recording
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tile/RecordingFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/ClipWriter.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/NalCutter.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/TileLog.cpp
  LIBS media device_records Qt6::Core
  MAX_LEN 65536)
target_include_directories(tile_recording PRIVATE ${CMAKE_SOURCE_DIR}/src)

cms_add_fuzzer(tile_clip_parameter_sets
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tile/ClipParameterSetsFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/ClipParameterSets.cpp
    ${CMAKE_SOURCE_DIR}/src/tile/NalCutter.cpp
  LIBS media device_records
  MAX_LEN 4096)
target_include_directories(tile_clip_parameter_sets PRIVATE ${CMAKE_SOURCE_DIR}/src)
