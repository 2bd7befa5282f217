#include "platform/UnreadableCopy.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr int kMostCopies = 100;

bool sameBytes(const QString& a, const QString& b) {
  QFile first(a), second(b);
  if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
    return false;
  constexpr qint64 kChunk = 64 * 1024;
  while (!first.atEnd()) {
    if (first.read(kChunk) != second.read(kChunk)) return false;
  }
  return true;
}

}  // namespace

QString UnreadableCopy::keep(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  for (int n = 1; n <= kMostCopies; ++n) {
    const QString copy = path + QStringLiteral(".unreadable") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    if (QFileInfo::exists(copy)) {
      if (sameBytes(path, copy)) return copy;
      continue;
    }
    if (!QFile::copy(path, copy)) return {};
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
  }
  return {};
}

}  // namespace platform
