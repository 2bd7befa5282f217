#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/PlistValue.h"

namespace platform {

// Property-list files: any form the library reads (XML or binary) in, XML out.
// Nothing here logs; failures come back with a short reason for the caller's
// one log line.
class Plist {
 public:
  static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
  // Containers nested deeper than this are refused before the library sees
  // the file.
  static constexpr int kMaxDepth = 64;
  // Values in a binary list's tree once its shared references are expanded:
  // far more than any of the client's files holds, and few enough that the
  // conversion of a binary list stays quick.
  static constexpr int64_t kMaxNodes = 1 << 14;

  // Shared: the usual mode for new files; Private: 0600, for files that hold
  // user names or addresses.
  enum class FileMode { Shared, Private };

  // Reads a file of at most maxBytes; nothing when it is missing, not a plain
  // file, too large or not a property list.
  static std::optional<PlistValue> readFile(const QString& path, QString* error = nullptr,
                                            qint64 maxBytes = kMaxFileBytes);
  static std::optional<PlistValue> parse(const QByteArray& bytes, QString* error = nullptr);

  static QByteArray toXml(const PlistValue& value);
  // Writes through a temporary file renamed over the old one, creating the
  // folder; a failed write leaves the old file whole.
  static bool writeXml(const QString& path, const PlistValue& value, FileMode mode = FileMode::Shared,
                       QString* error = nullptr);
};

}  // namespace platform
