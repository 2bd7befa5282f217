#include "tile/TileRecorder.h"

#include "tile/FinishingWriters.h"
#include "tile/TileLog.h"

#include <utility>

namespace tile {

TileRecorder::TileRecorder() = default;

TileRecorder::~TileRecorder() {
  CloseMP4File();
  FinishingWriters::Adopt(std::move(m_writer));  // a 5-second check may still be under way
}

std::unique_ptr<ClipWriterThread> TileRecorder::NewWriter() const {
  auto writer = std::make_unique<ClipWriterThread>();
  writer->SetFailureSink([note = m_writeFailed](const DiskFailure& failure) {
    std::lock_guard<std::mutex> guard(note->lock);
    if (!note->failure) note->failure = failure;
  });
  return writer;
}

std::optional<DiskFailure> TileRecorder::TakeWriteFailure() {
  std::lock_guard<std::mutex> guard(m_writeFailed->lock);
  return std::exchange(m_writeFailed->failure, std::nullopt);
}

void TileRecorder::OpenClipIn(const QString& folder, int width, int height, int64_t atSecond, bool withPreRecord) {
  CloseMP4File();
  if (folder.isEmpty()) return;
  BeginClip();
  m_writer->OpenIn(folder, width, height, atSecond);
  if (withPreRecord) HandOverPreRecord();
}

void TileRecorder::OpenClipAt(const QString& path, int width, int height) {
  CloseMP4File();
  if (path.isEmpty()) return;
  BeginClip();
  m_writer->Open(path, width, height);
  HandOverPreRecord();
}

void TileRecorder::BeginClip() {
  // A failure of the clip before stays pending: it is the same disk.
  m_clipHasKey = false;
  m_dropNoted = false;
  m_diskBehind = false;
  m_rollAtKey = false;
  m_clipSets = ClipParameterSets();
  m_iRecordFileSize = 0;
  m_bRecording = true;
}

void TileRecorder::HandOverPreRecord() {
  for (const FramePtr& frame : m_RecordFrameList) HandOver(frame);
}

void TileRecorder::CloseMP4File() {
  if (!m_bRecording) return;
  m_bRecording = false;
  m_writer->End();
  FinishingWriters::Adopt(std::move(m_writer));
  m_writer = NewWriter();
}

void TileRecorder::RollOver() {
  if (m_bRecording) m_rollAtKey = true;
}

void TileRecorder::CheckDisk(const QString& folder, ClipWriterThread::FreeSpace freeSpace) {
  if (m_bRecording) m_writer->Check(folder, std::move(freeSpace));
}

void TileRecorder::WaitUntilWritten() { m_writer->WaitUntilWritten(); }

void TileRecorder::OnFrame(FramePtr frame) {
  if (!frame) return;
  WriteFrameToRecordList(frame);
  if (m_bRecording) HandOver(frame);
}

void TileRecorder::WriteFrameToRecordList(const FramePtr& frame) {
  if (frame->m_bIFrame() || m_preRecordBytes + static_cast<size_t>(frame->m_iFrameLength()) > kMaxPreRecordBytes) {
    m_RecordFrameList.clear();
    m_preRecordBytes = 0;
  }
  m_preRecordBytes += static_cast<size_t>(frame->m_iFrameLength());
  m_RecordFrameList.push_back(frame);
}

void TileRecorder::HandOver(const FramePtr& frame) {
  if (!frame->m_bVideoFrame() || frame->m_iFrameLength() <= 0) return;
  if (!m_clipHasKey && !frame->m_bIFrame()) {  // a clip starts at a key frame
    if (m_diskBehind) ++m_diskDropped;
    return;
  }
  if (m_writer->QueuedBytes() > kMaxQueuedBytes) {
    // The disk does not keep up: the clip goes on from the next key frame.
    if (!m_dropNoted) qCWarning(lcTile) << "the disk does not keep up with clip" << m_writer->OpenPath() << "- frames dropped";
    m_dropNoted = true;
    m_diskBehind = true;
    ++m_diskDropped;
    m_clipHasKey = false;
    return;
  }
  // The frame after frames dropped for the disk: the picture before the
  // hole lasts until this one.
  const bool afterHole = m_diskBehind;
  m_diskBehind = false;
  if (frame->m_bIFrame()) AtKeyFrame(ClipParameterSets::Of(*frame));
  m_clipHasKey = true;
  m_iRecordFileSize += frame->m_iFrameLength();
  m_writer->Frame(frame, afterHole);
}

void TileRecorder::AtKeyFrame(ClipParameterSets sets) {
  // A key frame without sets goes on with the clip's; the clip's first sets
  // are its own.
  const bool newSets = !sets.Empty() && !m_clipSets.Empty() && !sets.Within(m_clipSets);
  if (newSets) {
    // The clip's configuration cannot describe these pictures: the next
    // clip begins with this key frame, at its own size.
    Roll(ClipWriterThread::RollReason::NewParameterSets, sets.Width(), sets.Height());
  } else if (m_rollAtKey) {
    Roll(ClipWriterThread::RollReason::ClipSize);
  }
  if (!sets.Empty() && (newSets || m_clipSets.Empty())) m_clipSets = std::move(sets);
}

void TileRecorder::Roll(ClipWriterThread::RollReason reason, int width, int height) {
  m_writer->Roll(reason, width, height);
  m_rollAtKey = false;
  m_iRecordFileSize = 0;
}

void TileRecorder::ReleaseRecordFrameList() {
  // The clip goes on: it takes the frames as they come in, not as they
  // are decoded.
  m_RecordFrameList.clear();
  m_preRecordBytes = 0;
}

size_t TileRecorder::PreRecordCount() const {
  return m_RecordFrameList.size();
}

TileRecorder::Check TileRecorder::Detect(int64_t writtenBytes, int64_t clipLimitBytes, int64_t freeMegabytes,
                                         int64_t reserveMegabytes) {
  if (writtenBytes > clipLimitBytes) return Check::Rollover;
  if (freeMegabytes >= 0 && freeMegabytes < reserveMegabytes) return Check::DiskLow;
  return Check::Keep;
}

}  // namespace tile
