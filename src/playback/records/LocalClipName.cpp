#include "playback/records/LocalClipName.h"

#include "media/DiskGate.h"

#include <QDir>

#include <algorithm>

#include <limits>

namespace playback {

namespace {

const QString kClipSuffix = QStringLiteral(".mp4");

// The integer at the front of a text: blanks skipped, an optional sign, the
// digits up to the first other character; beyond 64 bits it saturates.
int64_t leadingInteger(const QString& text) {
  constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const uint64_t digit = text[i].unicode() - u'0';
    magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
  }
  if (negative) return magnitude == kLimit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
  return int64_t(std::min(magnitude, kLimit - 1));
}

}  // namespace

std::optional<int64_t> LocalClipName::StartOf(const QString& name) {
  const qsizetype at = name.indexOf(kClipSuffix);
  if (at < 0) return std::nullopt;
  return leadingInteger(name.left(at));
}

int64_t LocalClipName::StartOfPath(const QString& path) {
  return StartOf(path.mid(path.lastIndexOf(u'/') + 1)).value_or(0);
}

QList<RECFileItem> LocalClipName::List(const QString& folder, int channel, int64_t begin, int64_t end) {
  QList<RECFileItem> items;
  media::DiskGate::Pass();
  const QDir dir(folder);
  const QStringList names =
      dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    const std::optional<int64_t> start = StartOf(name);
    if (!start || *start < begin || *start > end) continue;
    items.append(RECFileItem(channel, *start, 0, 0, folder + name));
  }
  // A folder lists its names as it stores them; the clips go by their start
  // (the name's number), names of the same start by the name.
  std::stable_sort(items.begin(), items.end(), [](const RECFileItem& a, const RECFileItem& b) {
    if (a.m_lStartTime() != b.m_lStartTime()) return a.m_lStartTime() < b.m_lStartTime();
    return a.m_strFilePath() < b.m_strFilePath();
  });
  return items;
}

}  // namespace playback
