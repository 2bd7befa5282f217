#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "playback/records/RECFileItem.h"

namespace playback {

// The names of the clips the tile records: "<start second>.mp4" in the
// channel's record folder.
class LocalClipName {
 public:
  // The start of a clip name: the integer before the first ".mp4" (no digits
  // give 0, values beyond 64 bits saturate); nothing for a name without ".mp4".
  static std::optional<int64_t> StartOf(const QString& name);
  // The start read from the last part of a path; 0 when it names no clip.
  static int64_t StartOfPath(const QString& path);
  // The clips of one channel folder (ending in "/") whose start lies in
  // begin..end, earliest start first; a missing folder gives none.
  static QList<RECFileItem> List(const QString& folder, int channel, int64_t begin, int64_t end);
};

}  // namespace playback
