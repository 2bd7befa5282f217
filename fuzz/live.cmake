# The play order file as the live page reads it, built from its sources so
# that they carry the fuzzer's coverage instrumentation.
pkg_check_modules(FUZZ_LIVE_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
cms_add_fuzzer(live_play_order
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PlayOrderFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/live/PlayOrderFile.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/Paths.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/Plist.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/PlistNesting.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/PlistValue.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/TextInteger.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/UnreadableCopy.cpp
  LIBS Qt6::Core PkgConfig::FUZZ_LIVE_PLIST
  MAX_LEN 16384)
target_include_directories(live_play_order PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(live_play_order PRIVATE CMS_RESOURCE_DIR="${CMS_RESOURCE_DIR}")
