#include "playback/records/LocalClipName.h"

#include <QDir>

#include "platform/TextInteger.h"

namespace playback {

namespace {
const QString kClipSuffix = QStringLiteral(".mp4");
}

std::optional<int64_t> LocalClipName::StartOf(const QString& name) {
  const qsizetype at = name.indexOf(kClipSuffix);
  if (at < 0) return std::nullopt;
  return platform::TextInteger::value64(name.left(at));
}

int64_t LocalClipName::StartOfPath(const QString& path) {
  return StartOf(path.mid(path.lastIndexOf(u'/') + 1)).value_or(0);
}

QList<RECFileItem> LocalClipName::List(const QString& folder, int channel, int64_t begin, int64_t end) {
  QList<RECFileItem> items;
  const QDir dir(folder);
  const QStringList names =
      dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    const std::optional<int64_t> start = StartOf(name);
    if (!start || *start < begin || *start > end) continue;
    items.append(RECFileItem(channel, *start, 0, 0, folder + name));
  }
  return items;
}

}  // namespace playback
