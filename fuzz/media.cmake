# Fuzz targets of the media library: the MP4 reader over any file and the
# H.264 header parser over any bytes.
cms_add_fuzzer(mp4_reader_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/Mp4ReaderFuzzer.cpp
  LIBS media
  MAX_LEN 65536)

cms_add_fuzzer(h264_parser_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/H264ParserFuzzer.cpp
  LIBS media
  MAX_LEN 4096)
