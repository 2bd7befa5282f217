#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class ConfigureFrameInterface;

// What the record page gives the sub-pages it hosts (master stream, record
// basics, overlays): the frame, the channel counts their tables list, the
// page's tip and resource lines. Each sub-page gives its save block to the
// page, which gives it to the frame. The page
// keeps the content view the shown sub-page is built in.
class RecordPageHost {
 public:
  virtual ~RecordPageHost() = default;

  virtual ConfigureFrameInterface* RecordFrame() const = 0;
  // The frame's video and audio channel counts, within the tables' rows.
  virtual int RecordChannels() const = 0;
  virtual int RecordAudioChannels() const = 0;
  virtual void ShowRecordTip(const QString& text) = 0;
  virtual void ShowRecordResource(const QString& text) = 0;
};
