#pragma once

// What the fuzz targets of the preference files share: a home folder of
// their own, in memory where the machine has a memory file system (every save
// is flushed to its disk, which on a busy disk costs far more than the
// input), and the writing of the input as the file.
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace filefuzz {

inline QString scratchRoot() {
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

// Makes the application object and a private preferences home for the
// process; `name` names the home's folder.
inline void init(int* argc, char*** argv, const char* name) {
  static QCoreApplication app(*argc, *argv);
  static QTemporaryDir home(scratchRoot() + QStringLiteral("/cms-%1-fuzz-XXXXXX").arg(QLatin1String(name)));
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  platform::Paths::setRoot(home.path());
}

// Writes the input as the file at path (its folder made first).
inline void writeFile(const QString& path, const uint8_t* data, size_t size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    __builtin_trap();
}

}  // namespace filefuzz
