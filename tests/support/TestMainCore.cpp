/*
 * Runs the tests while a Qt core application is alive, then removes the folder scratchDir() filled
 * and returns their result.
 */
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "ThreadSanitizerClone.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  QDir(QDir::tempPath() + "/cms-tests-" + QString::number(QCoreApplication::applicationPid())).removeRecursively();
  return rc;
}
