#pragma once

#include <QString>

#include <cstdint>

namespace playback {

// One search result or one local recording. Device times are unsigned
// 32-bit seconds on the wire and are kept here zero-extended.
class RECFileItem {
 public:
  RECFileItem() = default;
  RECFileItem(int channel, int64_t start, int64_t end, uint32_t fileType, const QString& path = {});

  int m_iChannel() const { return m_channel; }
  void setM_iChannel(int channel) { m_channel = channel; }
  int64_t m_lStartTime() const { return m_start; }
  void setM_lStartTime(int64_t start) { m_start = start; }
  // 0 for a local recording.
  int64_t m_lEndTime() const { return m_end; }
  void setM_lEndTime(int64_t end) { m_end = end; }
  // RecordEventType bits of an event result, RecordFileState bits of a file result.
  uint32_t m_iFileType() const { return m_fileType; }
  void setM_iFileType(uint32_t fileType) { m_fileType = fileType; }
  // Full path of a local recording; empty for device results.
  const QString& m_strFilePath() const { return m_path; }
  void setM_strFilePath(const QString& path) { m_path = path; }

  bool operator==(const RECFileItem&) const = default;

 private:
  int m_channel = 0;
  int64_t m_start = 0;
  int64_t m_end = 0;
  uint32_t m_fileType = 0;
  QString m_path;
};

}  // namespace playback
