#pragma once

#include "device/CFrame.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace media {
class Mp4Writer;
class H264HeaderParser;
}  // namespace media

namespace tile {

// One clip being written: the MP4 writer and the NAL-unit parser state of
// the clip, fed whole frames. One thread at a time uses it: the main thread
// opens it, the recorder's writer thread writes and finishes it.
class ClipWriter {
 public:
  static constexpr int kTimeScale = 1000;
  enum class Opened { Yes, CannotOpen, NoRoom };

  ClipWriter();
  ~ClipWriter();
  ClipWriter(const ClipWriter&) = delete;
  ClipWriter& operator=(const ClipWriter&) = delete;

  // Creates the clip (its folder made first) with room kept for finishing
  // it; a clip without that room is removed again.
  Opened Open(const QString& path, int width, int height);
  // Writes one frame's NAL units; false when a write failed (once the disk
  // is full the clip takes no further frame).
  bool WriteFrame(const device::CFrame& frame);
  // Finishes and closes the clip; false when it could not be finished. A
  // clip that met a failure before holding any picture is removed.
  bool Finish();
  const QString& Path() const { return m_path; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Failed() const { return m_failed; }

 private:
  void NoteWriteResult(int32_t result, bool carriedData);
  void RemoveFile() const;

  std::unique_ptr<media::Mp4Writer> m_writer;
  std::unique_ptr<media::H264HeaderParser> m_parser;
  QString m_path;
  int m_width = 0;
  int m_height = 0;
  bool m_failed = false;
  bool m_wroteFrame = false;
  bool m_unitRefused = false;
};

}  // namespace tile
