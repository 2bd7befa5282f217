/*
 * Loads the strings table on the first lookup and keeps it in a process-wide hash. One mutex
 * covers the folder, the loaded flag and the entries, so the first caller reads the file while
 * others wait. A failed load leaves an empty table, and every lookup then gives its key back.
 */
#include "platform/Localizable.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <mutex>

#include "platform/Paths.h"
#include "platform/StringsTable.h"

Q_LOGGING_CATEGORY(lcStrings, "cms.platform.strings", QtWarningMsg)

namespace platform {

namespace {

constexpr qint64 kMaxTableBytes = 4 * 1024 * 1024;

struct Table {
  std::mutex mutex;
  QString dir;  // empty: the resource folder
  bool loaded = false;
  QHash<QString, QString> entries;
};

Table& table() {
  static Table held;
  return held;
}

QHash<QString, QString> load(const QString& dir) {
  const QString path = (dir.isEmpty() ? Paths::resourceDir() : dir) + QStringLiteral("/Localizable.strings");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcStrings, "No strings table at %s", qPrintable(path));
    return {};
  }
  // Asks for one byte past the limit: a file of exactly 4194304 bytes still loads, one more byte
  // shows it is too large.
  const QByteArray bytes = file.read(kMaxTableBytes + 1);
  if (bytes.size() > kMaxTableBytes) {
    qCWarning(lcStrings, "Strings table too large: %s", qPrintable(path));
    return {};
  }
  StringsTable::Result result = StringsTable::parse(bytes);
  // Only logged; the entries the parser did return are still used.
  if (result.errorLine != 0) qCWarning(lcStrings, "Strings table unreadable from line %d", result.errorLine);
  qCInfo(lcStrings, "%d texts from %s", static_cast<int>(result.entries.size()), qPrintable(path));
  return std::move(result.entries);
}

}  // namespace

QString Localizable::text(const QString& key) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!t.loaded) {
    t.entries = load(t.dir);
    // Set after a failed load too, so a missing file is not reopened and reported at every lookup.
    t.loaded = true;
  }
  return t.entries.value(key, key);
}

void Localizable::setResourceDir(const QString& dir) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.dir = dir;
  // Nothing is read here; the next lookup loads from the new folder.
  t.loaded = false;
  t.entries.clear();
}

}  // namespace platform
