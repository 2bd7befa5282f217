#include "tile/TileRecorder.h"

#include "media/H264HeaderParser.h"
#include "media/Mp4Writer.h"
#include "tile/NalCutter.h"
#include "tile/TileLog.h"

#include <QFileInfo>
#include <QDir>

namespace tile {

TileRecorder::TileRecorder()
    : m_WirteHandle(std::make_unique<media::Mp4Writer>()), m_NALUParseHandle(std::make_unique<media::H264HeaderParser>()) {}

TileRecorder::~TileRecorder() { CloseMP4File(); }

bool TileRecorder::CreateMP4File(const QString& path, int width, int height) {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  if (m_bRecording.load()) CloseLocked();
  if (path.isEmpty()) return false;
  // The folder may have been removed since the tile was given its device.
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (m_WirteHandle->Open(path.toUtf8().constData()) != 0) {
    qCWarning(lcTile) << "cannot open clip" << path;
    return false;
  }
  m_WirteHandle->AddVideoTrack(kTimeScale, 40, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  m_clipPath = path;
  m_writeFailed = false;
  NoteWriteResult(m_WirteHandle->WriteHeader(), false);  // reported with the next frame
  m_NALUParseHandle->Reset();
  m_clipHasKey = false;
  m_iRecordFileSize = 0;
  m_bRecording = true;
  WriteRecordFrameList();
  return true;
}

void TileRecorder::CloseMP4File() {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  CloseLocked();
}

void TileRecorder::CloseLocked() {
  if (!m_bRecording.load()) return;
  if (m_WirteHandle->Finish() != 0) qCWarning(lcTile) << "clip could not be finished" << m_clipPath;
  m_WirteHandle->Close();
  m_NALUParseHandle->Reset();
  m_bRecording = false;
}

QString TileRecorder::ClipPath() const {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  return m_clipPath;
}

void TileRecorder::OnFrame(const device::CFrame& frame) {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  WriteFrameToRecordList(frame);
  if (m_bRecording.load()) WriteFrameToFile(frame);
}

void TileRecorder::WriteFrameToRecordList(const device::CFrame& frame) {
  if (frame.m_bIFrame() || m_preRecordBytes + static_cast<size_t>(frame.m_iFrameLength()) > kMaxPreRecordBytes) {
    m_RecordFrameList.clear();
    m_preRecordBytes = 0;
  }
  auto copy = device::CFrame::init(frame.m_pFrameBuffer(), frame.m_iFrameLength(), frame.m_iFrameChannel(),
                                   frame.m_bIFrame(), frame.m_lFrameTimeStamp(), frame.m_bVideoFrame(),
                                   frame.m_lFrameIndex());
  if (!copy) return;
  m_preRecordBytes += static_cast<size_t>(copy->m_iFrameLength());
  m_RecordFrameList.push_back(std::move(copy));
}

void TileRecorder::WriteRecordFrameList() {
  for (const auto& frame : m_RecordFrameList) WriteFrameToFile(*frame);
}

void TileRecorder::ReleaseRecordFrameList() {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  m_RecordFrameList.clear();
  m_preRecordBytes = 0;
  // After a decoder restart the clip goes on from the next key frame.
  m_clipHasKey = false;
}

size_t TileRecorder::PreRecordCount() const {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  return m_RecordFrameList.size();
}

void TileRecorder::WriteFrameToFile(const device::CFrame& frame) {
  if (!frame.m_bVideoFrame() || frame.m_iFrameLength() <= 0) return;
  if (!m_clipHasKey && !frame.m_bIFrame()) return;  // a clip starts at a key frame
  m_clipHasKey = true;
  const uint64_t ms = static_cast<uint64_t>(frame.m_lFrameTimeStamp() / 1000);
  const uint8_t* data = frame.m_pFrameBuffer();
  const std::vector<NalCutter::Unit> units = NalCutter::Cut(data, static_cast<size_t>(frame.m_iFrameLength()));
  const int sync = frame.m_bIFrame() ? 1 : 0;
  bool previousWasSlice = false;
  uint32_t previousFrameNum = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const uint8_t* unit = data + units[i].offset;
    const auto length = static_cast<uint32_t>(units[i].length);
    m_NALUParseHandle->ParseNalu(unit, static_cast<int32_t>(length));
    const bool isSlice = m_NALUParseHandle->fSliceHeader.is_slice;
    const uint32_t frameNum = m_NALUParseHandle->fSliceHeader.frame_num;
    if (previousWasSlice && isSlice && frameNum != previousFrameNum) {
      // A new picture begins inside this frame: close the sample before it.
      NoteWriteResult(m_WirteHandle->WriteVideo(nullptr, 0, ms, 0, true, kTimeScale), false);
    }
    const bool last = i + 1 == units.size();
    NoteWriteResult(m_WirteHandle->WriteVideo(unit, length, ms, sync, last, kTimeScale), true);
    previousWasSlice = isSlice;
    previousFrameNum = frameNum;
  }
  m_iRecordFileSize += frame.m_iFrameLength();
}

void TileRecorder::NoteWriteResult(int32_t result, bool carriedData) {
  // Negative: a sample could not be written; 0 for data: the unit was not taken.
  if (result > 0 || (result == 0 && !carriedData)) return;
  if (!m_writeFailed.exchange(true)) qCWarning(lcTile) << "clip writer failed" << result << m_clipPath;
}

TileRecorder::Check TileRecorder::Detect(int64_t writtenBytes, int64_t clipLimitBytes, int64_t freeMegabytes,
                                         int64_t reserveMegabytes) {
  if (writtenBytes > clipLimitBytes) return Check::Rollover;
  if (freeMegabytes >= 0 && freeMegabytes < reserveMegabytes) return Check::DiskLow;
  return Check::Keep;
}

}  // namespace tile
