cms_add_test(platform_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CredentialStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiskSpaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalizableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogCapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotificationCenterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PathsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PythonPlist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchedulerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThreadNameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnreadableCopyTest.cpp
  LIBS platform_core)

# Its own program: the keyring connection lasts for the process.
cms_add_test(platform_keyring_absent_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CredentialStoreNoServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogCapture.cpp
  LIBS platform_core)

# Its own program on a private bus and keyring, which it locks.
cms_add_test(platform_keyring_locked_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CredentialStoreLockedTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogCapture.cpp
  LIBS platform_core)

# Its own program on a private bus and keyring, whose daemon it stops and kills.
cms_add_test(platform_keyring_gone_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CredentialStoreGoneTest.cpp
  LIBS platform_core)
