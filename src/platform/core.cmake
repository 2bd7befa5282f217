pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

add_library(platform_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CredentialStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DelayedCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiskSpace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventLoopScheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyringWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Localizable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManualScheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotificationCenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Plist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlistNesting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlistValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringsTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextInteger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnreadableCopy.cpp
)
target_include_directories(platform_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(platform_core PUBLIC Qt6::Core PRIVATE PkgConfig::PLIST PkgConfig::LIBSECRET)
# Only the one file that needs the folder gets it, so that the compiler cache
# can share every other object between checkouts in different places.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Paths.cpp PROPERTIES
  COMPILE_DEFINITIONS CMS_RESOURCE_DIR="${CMS_RESOURCE_DIR}")
# libsecret's GLib headers name a member `signals`, which Qt defines as a macro.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CredentialStore.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
