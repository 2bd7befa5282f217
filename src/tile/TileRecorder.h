#pragma once

#include "device/CFrame.h"
#include "tile/ClipParameterSets.h"
#include "tile/ClipWriterThread.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace tile {

// Recording of one tile's stream into MP4 clips, on the main thread: the
// engine hands every frame in as it arrives (OnFrame), and the recorder
// passes the frames of a recording to its writer thread (ClipWriterThread),
// which does everything that reaches the disk: it opens, writes, rolls and
// finishes the clips, so nothing here waits for the disk. The frames since
// the last key frame are kept, so every clip starts with a key frame;
// non-key frames before a clip's first key frame are never written. A
// recording goes on in a new clip, in the same folder, at a key frame (a
// roll): at one that brings parameter sets other than the clip's (the
// stream changed its resolution), and at the first one after the clip
// passed the clip size. The old clip ends with the frame before that key
// frame and the new one begins with it, so consecutive clips share no
// picture and lose none. Frames dropped because the disk does not keep up
// (past kMaxQueuedBytes) are counted, and the clip's picture before that
// hole lasts until the key frame it goes on with. A clip ended (not rolled)
// is finished by its writer on its own: the writer goes to
// FinishingWriters with it, and the next clip gets a new writer, so neither
// ending a clip nor destroying the recorder waits for the disk. Only the
// writers' queues and the failure flag below are shared with the writer
// threads.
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

  // Ends an open clip and begins a recording in a new clip, opened on the
  // writer thread, without waiting for the disk: in the folder (made there
  // where it is missing), named after the first free second from atSecond
  // (seconds since 1970; the key press) and created at that second; with
  // withPreRecord it begins with the frames kept since the last key frame,
  // else at the next key frame handed in. Frames wait in the writer's queue
  // until the disk answers. A clip that cannot be opened is told as a write
  // failure.
  void OpenClipIn(const QString& folder, int width, int height, int64_t atSecond, bool withPreRecord);
  // The same at a given path, with the frames kept since the last key frame.
  void OpenClipAt(const QString& path, int width, int height);
  // Ends the clip if one is open; its writer finishes it on its own thread,
  // without the recorder (FinishingWriters).
  void CloseMP4File();
  // The clip passed the clip size; the recording goes on in a new clip from
  // the next key frame.
  void RollOver();
  // The 5-second check's disk part, on the writer thread: a clip whose file
  // is gone goes on in a new one, and the free space of the folder is
  // measured (FreeMegabytes) with freeSpace.
  void CheckDisk(const QString& folder, ClipWriterThread::FreeSpace freeSpace);
  // Free MiB of the record folder's volume as the last check measured it;
  // -1 unknown, or not measured yet for this clip.
  int64_t FreeMegabytes() const { return m_writer->FreeMegabytes(); }
  // Waits until every frame of the open clip handed over is written (an
  // ended clip: FinishingWriters::WaitUntilFinished).
  void WaitUntilWritten();
  bool IsRecording() const { return m_bRecording; }
  int64_t RecordFileSize() const { return m_iRecordFileSize; }
  // What failed, once, after a clip could not be opened or a write of it
  // failed (the first failure since the last take).
  std::optional<DiskFailure> TakeWriteFailure();
  // Frames not handed to the writer because more than kMaxQueuedBytes
  // waited for the disk, up to the key frame the clip went on with; over
  // the recorder's life.
  uint64_t DiskDroppedFrames() const { return m_diskDropped; }

  // One frame of the stream as it arrived, shared as it is.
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
  void BeginClip();
  void HandOverPreRecord();
  void WriteFrameToRecordList(const FramePtr& frame);
  void HandOver(const FramePtr& frame);
  // A key frame about to be handed over: rolls the clip where it must.
  void AtKeyFrame(ClipParameterSets sets);
  // The clip ends before the next frame; the next clip is of this size (the
  // old clip's where 0).
  void Roll(ClipWriterThread::RollReason reason, int width = 0, int height = 0);
  // A writer for the next clip, telling its failures to this recorder.
  std::unique_ptr<ClipWriterThread> NewWriter() const;

  std::deque<FramePtr> m_RecordFrameList;
  size_t m_preRecordBytes = 0;
  bool m_clipHasKey = false;
  bool m_dropNoted = false;
  bool m_diskBehind = false;     // frames are dropped for the disk up to the next key frame
  bool m_rollAtKey = false;      // the clip passed the clip size
  ClipParameterSets m_clipSets;  // of the clip being written; empty before its first key frame
  bool m_bRecording = false;
  int64_t m_iRecordFileSize = 0;
  uint64_t m_diskDropped = 0;
  // Set on a writer thread, also by a writer finishing its last clip.
  struct FailureNote {
    std::mutex lock;
    std::optional<DiskFailure> failure;
  };
  std::shared_ptr<FailureNote> m_writeFailed = std::make_shared<FailureNote>();
  std::unique_ptr<ClipWriterThread> m_writer = NewWriter();
};

}  // namespace tile
