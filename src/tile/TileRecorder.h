#pragma once

#include "device/CFrame.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace media {
class Mp4Writer;
class H264HeaderParser;
}  // namespace media

namespace tile {

// Recording of one tile's stream into MP4 clips. The decode thread hands
// every frame in (OnFrame); the main thread opens and closes clips. The
// frames since the last key frame are kept, so every clip starts with a key
// frame; non-key frames before a clip's first key frame are never written.
class TileRecorder {
 public:
  // The pre-record list holds one group of pictures, bounded all the same.
  static constexpr size_t kMaxPreRecordBytes = 16u * 1024 * 1024;
  static constexpr int kTimeScale = 1000;

  enum class Check { Keep, Rollover, DiskLow };

  TileRecorder();
  ~TileRecorder();
  TileRecorder(const TileRecorder&) = delete;
  TileRecorder& operator=(const TileRecorder&) = delete;

  // Main thread. Opens a clip at path (its folder made first) and writes the
  // pre-record list into it; false when the file cannot be opened.
  bool CreateMP4File(const QString& path, int width, int height);
  // Finishes and closes the clip if one is open.
  void CloseMP4File();
  bool IsRecording() const { return m_bRecording.load(); }
  QString ClipPath() const;
  int64_t RecordFileSize() const { return m_iRecordFileSize.load(); }
  // True once after the writer refused a frame of the open clip.
  bool TakeWriteFailure() { return m_writeFailed.exchange(false); }

  // Decode thread: one frame of the stream, decoded or not.
  void OnFrame(const device::CFrame& frame);
  // Empties the pre-record list (the decoder restarts).
  void ReleaseRecordFrameList();
  size_t PreRecordCount() const;

  // The 5-second check: roll over past the clip size, stop when the free
  // space (MB, -1 unknown) is below the reserve (MB).
  static Check Detect(int64_t writtenBytes, int64_t clipLimitBytes, int64_t freeMegabytes, int64_t reserveMegabytes);

 private:
  void WriteFrameToRecordList(const device::CFrame& frame);
  void WriteRecordFrameList();
  void WriteFrameToFile(const device::CFrame& frame);
  void CloseLocked();
  void NoteWriteResult(int32_t result, bool carriedData);

  mutable std::mutex m_RecordLock;
  std::unique_ptr<media::Mp4Writer> m_WirteHandle;
  std::unique_ptr<media::H264HeaderParser> m_NALUParseHandle;
  std::deque<std::unique_ptr<device::CFrame>> m_RecordFrameList;
  size_t m_preRecordBytes = 0;
  bool m_clipHasKey = false;
  QString m_clipPath;
  std::atomic<bool> m_bRecording{false};
  std::atomic<int64_t> m_iRecordFileSize{0};
  std::atomic<bool> m_writeFailed{false};
};

}  // namespace tile
