#pragma once

#include <QStringList>

#include "FakeMainView.h"

// The main view as the playback page sees it: the search and playback
// requests become lines of calls; rights and counts answer what the test set.
class PlaybackMainView : public FakeMainView {
 public:
  uint64_t playbackMask = ~uint64_t{0};
  int channelCount = 4;

  void SearchPlaybackData(const QString& uuid, uint64_t mask, int64_t begin, int64_t end, int type,
                          int64_t eventMask) override {
    calls << QStringLiteral("search %1 %2 %3 %4 %5 %6").arg(uuid).arg(mask, 0, 16).arg(begin).arg(end).arg(type).arg(
                 eventMask);
  }
  void RequestPlaybackData(const QString& uuid, uint64_t mask, int64_t begin, int64_t end) override {
    calls << QStringLiteral("play %1 %2 %3 %4").arg(uuid).arg(mask, 0, 16).arg(begin).arg(end);
  }
  void QuertyLastErrorCode(const QString& uuid) override { calls << "lasterror " + uuid; }
  void PlayBackIndexFeedback(const QString& uuid, int32_t index) override {
    calls << QStringLiteral("index %1 %2").arg(uuid).arg(index);
  }
  void StopRemoteFile(const QString& uuid) override { calls << "stopplay " + uuid; }
  uint64_t GetPlaybackAuthority(const QString&) override { return playbackMask; }
  int GetVideoChannelCount(const QString& uuid) override { return FindDeviceItem(uuid) ? channelCount : 0; }
};
