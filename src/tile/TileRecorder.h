#pragma once

#include "device/CFrame.h"
#include "tile/ClipParameterSets.h"
#include "tile/ClipWriterThread.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace tile {

// Recording of one tile's stream into MP4 clips. The engine hands every
// frame in as it arrives (OnFrame); the main thread opens a recording's first clip
// and ends its last one, and the recorder's writer thread writes, finishes
// and opens the clips in between. The frames since the last key frame are
// kept, so every clip starts with a key frame; non-key frames before a
// clip's first key frame are never written. A recording goes on in a new
// clip, in the same folder, at a key frame (a roll): at one that brings
// parameter sets other than the clip's (the stream changed its
// resolution), and at the first one after the clip passed the clip size.
// The old clip ends with the frame before that key frame and the new one
// begins with it, so consecutive clips share no picture and lose none.
// Frames dropped because the disk does not keep up (past kMaxQueuedBytes)
// are counted, and the clip's picture before that hole lasts until the
// key frame it goes on with. The recorder's lock, taken for every frame,
// only guards handing frames over: the clips are written and finished on
// the recorder's writer thread.
class TileRecorder {
 public:
  // The pre-record list holds one group of pictures, bounded all the same.
  static constexpr size_t kMaxPreRecordBytes = 16u * 1024 * 1024;
  // Frames waiting for the disk beyond this are dropped up to the next key frame.
  static constexpr size_t kMaxQueuedBytes = 64u * 1024 * 1024;

  enum class Check { Keep, Rollover, DiskLow };

  TileRecorder();
  ~TileRecorder();
  TileRecorder(const TileRecorder&) = delete;
  TileRecorder& operator=(const TileRecorder&) = delete;

  // Main thread. Ends an open clip, then opens a clip at path (its folder
  // made first) and hands the pre-record list over to it (or, with
  // withPreRecord false, lets it begin at the next key frame); false when
  // the file cannot be opened, or the disk has no room for it.
  bool CreateMP4File(const QString& path, int width, int height, bool withPreRecord = true);
  // Main thread, without waiting for the disk: ends an open clip and opens
  // the next one in the folder on the writer thread; it begins at the next
  // key frame handed in. A clip that cannot be opened there is told as a
  // write failure.
  void OpenClipLater(const QString& folder, int width, int height);
  // Ends the clip if one is open; it is finished on the writer thread.
  void CloseMP4File();
  // Main thread: the clip passed the clip size; the recording goes on in a
  // new clip from the next key frame.
  void RollOver();
  // Main thread, from the 5-second check: when the file of the clip being
  // written is gone (its folder was removed), that clip ends and the
  // recording goes on in a new clip, its folders made again, from the last
  // key frame on. True when it did so.
  bool GoOnIfClipFileGone();
  // Waits until every frame handed over is written and every ended clip finished.
  void WaitUntilWritten();
  bool IsRecording() const { return m_bRecording.load(); }
  // The last CreateMP4File failed for want of room on the disk.
  bool LastOpenLackedRoom() const { return m_openLackedRoom; }
  int64_t RecordFileSize() const { return m_iRecordFileSize.load(); }
  // True once after a write of a clip failed.
  bool TakeWriteFailure() { return m_writeFailed.exchange(false); }
  // Frames not handed to the writer because more than kMaxQueuedBytes
  // waited for the disk, up to the key frame the clip went on with; over
  // the recorder's life.
  uint64_t DiskDroppedFrames() const { return m_diskDropped.load(); }

  // One frame of the stream as it arrived, copied or shared as it is.
  void OnFrame(const device::CFrame& frame);
  void OnFrame(std::shared_ptr<const device::CFrame> frame);
  // Empties the pre-record list (the decoder stops); a clip goes on.
  void ReleaseRecordFrameList();
  size_t PreRecordCount() const;

  // The 5-second check: roll over past the clip size, stop when the free
  // space (MB, -1 unknown) is below the reserve (MB).
  static Check Detect(int64_t writtenBytes, int64_t clipLimitBytes, int64_t freeMegabytes, int64_t reserveMegabytes);

 private:
  using FramePtr = std::shared_ptr<const device::CFrame>;
  // A clip begins: nothing of the clip before counts for it.
  void BeginClipLocked();
  void WriteFrameToRecordList(const FramePtr& frame);
  // sets: those of the frame when it is a key frame, read before the lock
  // was taken (nullptr: read here).
  void HandOver(const FramePtr& frame, const ClipParameterSets* sets = nullptr);
  // A key frame about to be handed over: rolls the clip where it must.
  void AtKeyFrame(ClipParameterSets sets);
  // The clip ends before the next frame; the next clip is of this size (the
  // old clip's where 0).
  void Roll(ClipWriterThread::RollReason reason, int width = 0, int height = 0);

  mutable std::mutex m_RecordLock;
  std::deque<FramePtr> m_RecordFrameList;
  size_t m_preRecordBytes = 0;
  bool m_clipHasKey = false;
  bool m_dropNoted = false;
  bool m_diskBehind = false;     // frames are dropped for the disk up to the next key frame
  bool m_rollAtKey = false;      // the clip passed the clip size
  ClipParameterSets m_clipSets;  // of the clip being written; empty before its first key frame
  QString m_goneClip;            // the last clip whose file was found gone
  bool m_openLackedRoom = false;  // main thread
  std::atomic<bool> m_bRecording{false};
  std::atomic<int64_t> m_iRecordFileSize{0};
  std::atomic<bool> m_writeFailed{false};
  std::atomic<uint64_t> m_diskDropped{0};
  ClipWriterThread m_writer;  // last: joined first
};

}  // namespace tile
