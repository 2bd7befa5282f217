# Fuzz targets of the media library. The library's sources are compiled into
# each target with coverage instrumentation.
get_target_property(CMS_MEDIA_SOURCES media SOURCES)
list(TRANSFORM CMS_MEDIA_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/media/)
add_library(media_fuzz STATIC ${CMS_MEDIA_SOURCES})
target_include_directories(media_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(media_fuzz PRIVATE -fsanitize=fuzzer-no-link,address,undefined)

cms_add_fuzzer(mp4_reader_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/Mp4ReaderFuzzer.cpp
  LIBS media_fuzz
  MAX_LEN 65536)

cms_add_fuzzer(h264_parser_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/H264ParserFuzzer.cpp
  LIBS media_fuzz
  MAX_LEN 4096)
