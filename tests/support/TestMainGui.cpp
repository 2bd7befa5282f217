#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ThreadSanitizerClone.h"

int main(int argc, char** argv) {
  // Test discovery runs the binary during the build, where there is no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  QDir(QDir::tempPath() + "/cms-tests-" + QString::number(QCoreApplication::applicationPid())).removeRecursively();
  // The verdict is in. Leave without the library teardown: the sound
  // server's client library can abort while Qt's audio backend shuts down
  // after a capture, which would turn a passed run into a failed one.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(rc);
}
