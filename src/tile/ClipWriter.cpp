#include "tile/ClipWriter.h"

#include "media/FrameSteps.h"
#include "media/H264HeaderParser.h"
#include "media/Mp4Error.h"
#include "media/Mp4Writer.h"
#include "tile/FrameQueue.h"
#include "tile/NalCutter.h"
#include "tile/TileLog.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tile {

ClipWriter::ClipWriter()
    : m_writer(std::make_unique<media::Mp4Writer>()), m_parser(std::make_unique<media::H264HeaderParser>()) {}

ClipWriter::~ClipWriter() = default;

ClipWriter::Opened ClipWriter::Open(const QString& path, int width, int height, int64_t frameIntervalMs,
                                    int64_t createdAt, bool newFile) {
  const int32_t result = m_writer->Open(path.toUtf8().constData(), createdAt, newFile);
  if (result == media::mp4err::kExists) return Opened::Exists;  // another's clip: left alone
  if (result != media::mp4err::kOk) {
    m_error = m_writer->SystemError();
    qCWarning(lcTile) << "cannot open clip" << path << "-" << std::strerror(m_error);
    return Opened::CannotOpen;
  }
  m_path = path;
  m_width = width;
  m_height = height;
  m_frameIntervalMs = std::max<int64_t>(frameIntervalMs, 0);
  m_writer->AddVideoTrack(kTimeScale, static_cast<uint64_t>(m_frameIntervalMs), static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height));
  if (m_writer->WriteHeader() != 0) {
    m_error = m_writer->SystemError();
    qCWarning(lcTile) << "no room on the disk for clip" << path << "-" << std::strerror(m_error);
    m_writer->Close();
    RemoveFile();
    return Opened::NoRoom;
  }
  m_parser->Reset();
  return Opened::Yes;
}

bool ClipWriter::WriteFrame(const device::CFrame& frame, bool afterHole) {
  if (m_failed || !m_writer->IsOpen()) return false;
  if (afterHole) m_writer->MarkHole();
  const uint64_t ms = static_cast<uint64_t>(frame.m_lFrameTimeStamp() / 1000);
  NoteFrameTime(frame.m_lFrameTimeStamp() / 1000);
  const uint8_t* data = frame.m_pFrameBuffer();
  const std::vector<NalCutter::Unit> units = NalCutter::Cut(data, static_cast<size_t>(frame.m_iFrameLength()));
  const int sync = frame.m_bIFrame() ? 1 : 0;
  bool previousWasSlice = false;
  uint32_t previousFrameNum = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const uint8_t* unit = data + units[i].offset;
    const auto length = static_cast<uint32_t>(units[i].length);
    m_parser->ParseNalu(unit, static_cast<int32_t>(length));
    const bool isSlice = m_parser->fSliceHeader.is_slice;
    const uint32_t frameNum = m_parser->fSliceHeader.frame_num;
    if (previousWasSlice && isSlice && frameNum != previousFrameNum) {
      // A new picture begins inside this frame: close the sample before it.
      NoteWriteResult(m_writer->WriteVideo(nullptr, 0, ms, 0, true, kTimeScale), false);
    }
    const bool last = i + 1 == units.size();
    NoteWriteResult(m_writer->WriteVideo(unit, length, ms, sync, last, kTimeScale), true);
    previousWasSlice = isSlice;
    previousFrameNum = frameNum;
  }
  return !m_failed;
}

void ClipWriter::NoteFrameTime(int64_t ms) {
  // A step back, a break or a step far below any frame's is no frame interval.
  if (m_lastFrameMs && (ms - *m_lastFrameMs) * 1000 >= media::kShortestFrameStepMicros &&
      (ms - *m_lastFrameMs) * 1000 <= FrameQueue::kMaxStepMicros)
    m_frameIntervalMs = ms - *m_lastFrameMs;
  m_lastFrameMs = ms;
}

void ClipWriter::NoteWriteResult(int32_t result, bool carriedData) {
  // Negative: a sample could not be written, and the clip ends there; 0 for
  // data: the writer did not take the unit (too short, or no memory).
  if (result > 0 || (result == 0 && !carriedData)) return;
  if (result == 0) {
    if (!m_unitRefused) qCWarning(lcTile) << "clip writer refused a NAL unit" << m_path;
    m_unitRefused = true;
    return;
  }
  if (!m_failed) {
    m_error = m_writer->SystemError();
    qCWarning(lcTile) << "clip writer failed" << result << m_path << "-" << std::strerror(m_error);
  }
  m_failed = true;
}

bool ClipWriter::Finish() {
  if (!m_writer->IsOpen()) return false;
  const bool finished = m_writer->Finish() == 0;
  if (!finished) qCWarning(lcTile) << "clip could not be finished" << m_path;
  // A clip without a picture plays nowhere: it is not left behind.
  const bool empty = m_writer->SampleCount() == 0;
  m_writer->Close();
  m_parser->Reset();
  if (empty) RemoveFile();
  return finished;
}

void ClipWriter::RemoveFile() const {
  // Only a clip file this writer made; never a device or a link in its place.
  const QFileInfo info(m_path);
  if (info.isFile() && !info.isSymLink()) QFile::remove(m_path);
}

}  // namespace tile
