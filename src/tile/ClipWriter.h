#pragma once

#include "device/CFrame.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace media {
class Mp4Writer;
class H264HeaderParser;
}  // namespace media

namespace tile {

// One clip being written: the MP4 writer and the NAL-unit parser state of
// the clip, fed whole frames. The recorder's writer thread opens, writes and
// finishes every clip.
class ClipWriter {
 public:
  static constexpr int kTimeScale = 1000;
  enum class Opened { Yes, Exists, CannotOpen, NoRoom };

  ClipWriter();
  ~ClipWriter();
  ClipWriter(const ClipWriter&) = delete;
  ClipWriter& operator=(const ClipWriter&) = delete;

  // Creates the clip, in a folder that is there, with room kept for
  // finishing it; a clip without that room is removed again. With newFile
  // a file already at path is never touched (Exists), else it is replaced.
  // frameIntervalMs: the stream's frame interval where it is known (0 when
  // not), which a clip of one picture lasts. createdAt: the clip's creation
  // time (seconds since 1970), the second its name gives; now where negative.
  Opened Open(const QString& path, int width, int height, int64_t frameIntervalMs = 0, int64_t createdAt = -1,
              bool newFile = false);
  // Writes one frame's NAL units; false when a write failed (once the disk
  // is full the clip takes no further frame). afterHole: frames before it
  // were lost, the picture before it lasts until it.
  bool WriteFrame(const device::CFrame& frame, bool afterHole = false);
  // Finishes and closes the clip; false when it could not be finished. A
  // clip that holds no picture (it never got a key frame, or met a failure
  // first) is removed.
  bool Finish();
  const QString& Path() const { return m_path; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Failed() const { return m_failed; }
  // The system's error (errno) of the open or write that failed, 0 where
  // none is known.
  int Error() const { return m_error; }
  // The time between the last two frames written (ms) where it was a
  // frame interval, else the interval the clip was opened with.
  int64_t FrameIntervalMs() const { return m_frameIntervalMs; }

 private:
  void NoteWriteResult(int32_t result, bool carriedData);
  void NoteFrameTime(int64_t ms);
  void RemoveFile() const;

  std::unique_ptr<media::Mp4Writer> m_writer;
  std::unique_ptr<media::H264HeaderParser> m_parser;
  QString m_path;
  int m_width = 0;
  int m_height = 0;
  bool m_failed = false;
  int m_error = 0;
  bool m_unitRefused = false;
  int64_t m_frameIntervalMs = 0;
  std::optional<int64_t> m_lastFrameMs;  // none before the first frame
};

}  // namespace tile
