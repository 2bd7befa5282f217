# The property-list reader, built from its sources so that they carry the
# fuzzer's coverage instrumentation.
pkg_check_modules(FUZZ_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
cms_add_fuzzer(plist_reader
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PlistReaderFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/Plist.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/PlistNesting.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/PlistValue.cpp
  LIBS Qt6::Core PkgConfig::FUZZ_PLIST
  MAX_LEN 65536)
target_include_directories(plist_reader PRIVATE ${CMAKE_SOURCE_DIR}/src)

# The local settings file as the client reads it at start.
cms_add_fuzzer(configure_file_reader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/ConfigureFileFuzzer.cpp
  LIBS platform_core
  MAX_LEN 65536)
