#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class ConfigureFrameInterface;

// What the record page gives the sub-pages it hosts (master stream, record
// basics, overlays): the frame, the channel counts their tables list, the
// path a save block takes and the page's tip and resource lines. The page
// keeps the content view the shown sub-page is built in.
class RecordPageHost {
 public:
  virtual ~RecordPageHost() = default;

  virtual ConfigureFrameInterface* RecordFrame() const = 0;
  // The frame's video and audio channel counts, within the tables' rows.
  virtual int RecordChannels() const = 0;
  virtual int RecordAudioChannels() const = 0;
  // Sends a sub-page's save block; none tells the operator the save failed.
  virtual void SendRecordBlock(const std::optional<std::vector<uint8_t>>& block) = 0;
  virtual void ShowRecordTip(const QString& text) = 0;
  virtual void ShowRecordResource(const QString& text) = 0;
};
