# Media benchmarks: the colour conversion against swscale, the MP4 writer
# against libavformat's mp4 muxer and the reader against av_read_frame.
pkg_check_modules(MEDIA_BENCH_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)

add_library(media_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/media/BenchSupport.cpp)
target_link_libraries(media_bench_support PUBLIC bench_support benchmark::benchmark)

cms_add_bench(media_convert_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/ConvertBench.cpp
  LIBS media media_bench_support PkgConfig::MEDIA_BENCH_AV)

cms_add_bench(media_mp4_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media/Mp4Bench.cpp
  LIBS media media_bench_support PkgConfig::MEDIA_BENCH_AV)
