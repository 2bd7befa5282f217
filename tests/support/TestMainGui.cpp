#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ThreadSanitizerClone.h"

#if defined(__SANITIZE_ADDRESS__)
#define CMS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CMS_LEAK_CHECK 1
#endif
#endif
#ifdef CMS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  // Test discovery runs the binary during the build, where there is no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  QDir(QDir::tempPath() + "/cms-tests-" + QString::number(QCoreApplication::applicationPid())).removeRecursively();
  // The verdict is in. Leave without the library teardown: the sound
  // server's client library can abort while Qt's audio backend shuts down
  // after a capture, which would turn a passed run into a failed one.
  // Leaving so skips the leak check the address sanitizer makes at exit:
  // it is made here, with the application still alive as at a return.
#ifdef CMS_LEAK_CHECK
  if (__lsan_do_recoverable_leak_check() != 0) rc = 1;
#endif
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(rc);
}
