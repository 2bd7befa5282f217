# The live page with 16 decoding tiles fed by simulated recorders over
# loopback, beside libavcodec alone; and the page switch away from them.
pkg_check_modules(LIVE_BENCH_AV REQUIRED IMPORTED_TARGET libavcodec libavutil)
cms_add_bench(app_live_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LiveBench.cpp
  LIBS live cms_sim PkgConfig::LIVE_BENCH_AV)
target_compile_definitions(app_live_bench PRIVATE CMS_SIMULATOR="$<TARGET_FILE:cms-simulator>")
add_dependencies(app_live_bench cms-simulator)
