# The local account file as the login reads it, built from its sources so
# that they carry the fuzzer's coverage instrumentation.
pkg_check_modules(FUZZ_APP_SODIUM REQUIRED IMPORTED_TARGET libsodium)
cms_add_fuzzer(account_file_reader
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app/AccountFileFuzzer.cpp
    ${CMAKE_SOURCE_DIR}/src/app/AccountRecord.cpp
    ${CMAKE_SOURCE_DIR}/src/app/AccountPassword.cpp
    ${CMAKE_SOURCE_DIR}/src/app/ShellLog.cpp
  LIBS platform_core PkgConfig::FUZZ_APP_SODIUM
  MAX_LEN 65536)
