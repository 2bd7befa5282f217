#include "tile/TileRecorder.h"

#include "tile/TileLog.h"

#include <QFileInfo>

namespace tile {

TileRecorder::TileRecorder() {
  m_writer.SetFailureSink([this] { m_writeFailed = true; });
}

TileRecorder::~TileRecorder() { CloseMP4File(); }

bool TileRecorder::CreateMP4File(const QString& path, int width, int height, bool withPreRecord) {
  CloseMP4File();
  m_openLackedRoom = false;
  if (path.isEmpty()) return false;
  // Made here, on the caller's thread, so the caller knows at once; the
  // decode thread goes on meanwhile.
  auto clip = std::make_unique<ClipWriter>();
  const ClipWriter::Opened opened = clip->Open(path, width, height);
  if (opened != ClipWriter::Opened::Yes) {
    m_openLackedRoom = opened == ClipWriter::Opened::NoRoom;
    return false;
  }
  std::lock_guard<std::mutex> guard(m_RecordLock);
  BeginClipLocked();
  m_writer.Begin(std::move(clip));
  if (withPreRecord)
    for (const FramePtr& frame : m_RecordFrameList) HandOver(frame);
  return true;
}

void TileRecorder::OpenClipLater(const QString& folder, int width, int height) {
  CloseMP4File();
  m_openLackedRoom = false;
  if (folder.isEmpty()) return;
  std::lock_guard<std::mutex> guard(m_RecordLock);
  BeginClipLocked();
  m_writer.BeginIn(folder, width, height);
}

void TileRecorder::BeginClipLocked() {
  // A failure of the clip before stays pending: it is the same disk.
  m_clipHasKey = false;
  m_dropNoted = false;
  m_diskBehind = false;
  m_rollAtKey = false;
  m_clipSets = ClipParameterSets();
  m_iRecordFileSize = 0;
  m_bRecording = true;
}

void TileRecorder::CloseMP4File() {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  if (!m_bRecording.load()) return;
  m_bRecording = false;
  m_writer.End();
}

void TileRecorder::RollOver() {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  if (m_bRecording.load()) m_rollAtKey = true;
}

bool TileRecorder::GoOnIfClipFileGone() {
  const QString path = m_writer.OpenPath();
  if (path.isEmpty() || QFileInfo::exists(path)) return false;
  std::lock_guard<std::mutex> guard(m_RecordLock);
  // Once for a clip: its end may still be on the way to the writer thread.
  if (!m_bRecording.load() || path == m_goneClip || path != m_writer.OpenPath()) return false;
  m_goneClip = path;
  Roll(ClipWriterThread::RollReason::FileGone);
  m_clipHasKey = false;
  for (const FramePtr& frame : m_RecordFrameList) HandOver(frame);
  return true;
}

void TileRecorder::WaitUntilWritten() { m_writer.WaitUntilWritten(); }

void TileRecorder::OnFrame(const device::CFrame& frame) {
  // The copy is made before the lock is taken; under it, only pointers move.
  FramePtr copy = device::CFrame::init(frame.m_pFrameBuffer(), frame.m_iFrameLength(), frame.m_iFrameChannel(),
                                       frame.m_bIFrame(), frame.m_lFrameTimeStamp(), frame.m_bVideoFrame(),
                                       frame.m_lFrameIndex());
  OnFrame(FramePtr(std::move(copy)));
}

void TileRecorder::OnFrame(FramePtr frame) {
  if (!frame) return;
  const bool keyForClip = frame->m_bIFrame() && m_bRecording.load();
  const ClipParameterSets sets = keyForClip ? ClipParameterSets::Of(*frame) : ClipParameterSets();
  std::lock_guard<std::mutex> guard(m_RecordLock);
  WriteFrameToRecordList(frame);
  if (m_bRecording.load()) HandOver(frame, keyForClip ? &sets : nullptr);
}

void TileRecorder::WriteFrameToRecordList(const FramePtr& frame) {
  if (frame->m_bIFrame() || m_preRecordBytes + static_cast<size_t>(frame->m_iFrameLength()) > kMaxPreRecordBytes) {
    m_RecordFrameList.clear();
    m_preRecordBytes = 0;
  }
  m_preRecordBytes += static_cast<size_t>(frame->m_iFrameLength());
  m_RecordFrameList.push_back(frame);
}

void TileRecorder::HandOver(const FramePtr& frame, const ClipParameterSets* sets) {
  if (!frame->m_bVideoFrame() || frame->m_iFrameLength() <= 0) return;
  if (!m_clipHasKey && !frame->m_bIFrame()) {  // a clip starts at a key frame
    if (m_diskBehind) ++m_diskDropped;
    return;
  }
  if (m_writer.QueuedBytes() > kMaxQueuedBytes) {
    // The disk does not keep up: the clip goes on from the next key frame.
    if (!m_dropNoted) qCWarning(lcTile) << "the disk does not keep up with clip" << m_writer.OpenPath() << "- frames dropped";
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
  if (frame->m_bIFrame()) AtKeyFrame(sets ? *sets : ClipParameterSets::Of(*frame));
  m_clipHasKey = true;
  m_iRecordFileSize += frame->m_iFrameLength();
  m_writer.Frame(frame, afterHole);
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
  m_writer.Roll(reason, width, height);
  m_rollAtKey = false;
  m_iRecordFileSize = 0;
}

void TileRecorder::ReleaseRecordFrameList() {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  // The clip goes on: it takes the frames as they come in, not as they
  // are decoded.
  m_RecordFrameList.clear();
  m_preRecordBytes = 0;
}

size_t TileRecorder::PreRecordCount() const {
  std::lock_guard<std::mutex> guard(m_RecordLock);
  return m_RecordFrameList.size();
}

TileRecorder::Check TileRecorder::Detect(int64_t writtenBytes, int64_t clipLimitBytes, int64_t freeMegabytes,
                                         int64_t reserveMegabytes) {
  if (writtenBytes > clipLimitBytes) return Check::Rollover;
  if (freeMegabytes >= 0 && freeMegabytes < reserveMegabytes) return Check::DiskLow;
  return Check::Keep;
}

}  // namespace tile
