# Throughput of the voice decoders, each against spandsp's coder of the same
# format measured in the same run (spandsp is linked here only).
pkg_check_modules(SPANDSP REQUIRED IMPORTED_TARGET spandsp)
cms_add_bench(codec_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec/CodecBench.cpp
  LIBS device_codec PkgConfig::SPANDSP)
