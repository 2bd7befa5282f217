#pragma once

#include "device/VideoFormat.h"
#include "device/VideoFrame.h"
#include "tile/FramePacer.h"
#include "tile/FrameQueue.h"
#include "tile/H264Decoder.h"
#include "tile/PictureConverter.h"
#include "tile/SnapshotWriter.h"
#include "tile/StopSignal.h"
#include "tile/TilePicture.h"
#include "tile/TileRecorder.h"

#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tile {

class EngineClock;

// The media engine of one video tile, without widgets: it hands every
// frame to the recorder as it comes in, paces the frames on its own decode
// thread, decodes them, makes each picture ready for the screen (converted
// at the size the tile shows it, or, for a view showing at least half as
// many pixels as the picture has, a copy of its planes, which the view
// converts as it paints) and writes a requested snapshot. The recorder is
// fed ahead of the decode queue, so a recording keeps the frames the queue
// drops when decoding falls behind.
//
// What the owner's thread is to see waits in a hand-off: the latest
// converted picture (a newer one replaces one not yet taken) and every
// report since the last take, in order. The handOff sink is called on the
// decode thread when a hand-off becomes due and none is outstanding; the
// owner then calls TakeHandOff on its own thread, once per call.
class DecodeEngine {
 public:
  struct Sinks {
    std::function<void()> handOff;
    // Called as a frame comes in, for a failure of the recording noted
    // since the frame before.
    std::function<void(const DiskFailure&)> recordFailed;
    // Called on the decode thread for each snapshot that could not be saved.
    std::function<void(const DiskFailure&)> snapshotFailed;
  };
  struct HandOff {
    std::vector<TileReport> reports;  // in the order they were made
    TilePicture picture;              // the latest picture; not valid when none came
  };
  // What the stream lost on its way, counted from the start of its decode
  // thread and logged once when it stops (when anything was lost).
  struct Drops {
    uint64_t queue = 0;    // frames the decode queue dropped up to a key frame
    uint64_t writer = 0;   // frames the recorder dropped for a disk behind
    uint64_t pool = 0;     // pictures skipped: no picture buffer was free
    uint64_t handOff = 0;  // pictures replaced in the hand-off before the screen took them
    uint64_t restart = 0;  // frames a decoder restarted by a new format could not decode (up to a key frame)
    bool Any() const { return queue || writer || pool || handOff || restart; }
  };
  static constexpr int kDefaultSide = 400;
  static constexpr int kMinSide = 16;
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kIdleWaitMicros = 20'000;

  explicit DecodeEngine(std::shared_ptr<EngineClock> clock = nullptr);
  ~DecodeEngine();
  DecodeEngine(const DecodeEngine&) = delete;
  DecodeEngine& operator=(const DecodeEngine&) = delete;

  // Set before the first start.
  void SetSinks(Sinks sinks);

  // A video format (a size outside 16..8192 gets the default size and a log
  // line). The format decoding already runs with changes
  // nothing; another one restarts the decoder on the decode thread, after
  // the frames queued before it, so the caller never waits for that
  // thread. With no decode thread running, decoding starts for it.
  void OnVideoFormat(const device::VideoFormat& format);
  // Stops the old thread and decoder and starts new ones; false when the
  // decoder or the thread cannot be made.
  bool CodecInit(int width, int height);
  // One access unit (start codes included) for decoding; the frame's bytes
  // are kept as they are, never copied.
  void OnVideoFrame(const device::VideoFrame& frame);
  // Stops the decode thread without waiting out a pacing wait, drops the
  // queued frames and closes the decoder. Safe to call at any time.
  void ReleaseThread();

  // The size of the view in device pixels (empty: the picture's own size).
  // Any thread; the next picture is converted for it.
  void SetViewSize(QSize size);
  QSize ViewSize() const;
  // Moves what waits for the owner into `into` (its report buffer is
  // reused) and lets the next hand-off be signalled.
  void TakeHandOff(HandOff& into);
  const PictureConverter& Converter() const { return m_converter; }

  // Requests a snapshot of the next picture into the folder, named after
  // this second: the decode thread hands the picture to the snapshot
  // writer (SnapshotWriter), which writes it without holding the stream.
  void CaptureBitmap(const QString& folder, int channel);
  bool CaptureArmed() const;
  // The last snapshot written; empty before the first.
  QString LastSnapshotPath() const;

  bool IsDecoding() const { return m_bDecodeing.load(); }
  bool WaitingForKeyFrame() const { return m_bWaitIFrame.load(); }
  uint64_t Generation() const { return m_generation.load(); }
  int VideoWidth() const { return m_iVideoWidth.load(); }
  int VideoHeight() const { return m_iVideoHeight.load(); }
  int64_t LastFrameTimeStamp() const { return m_lastTimeStamp.load(); }
  size_t QueuedFrames() const { return m_FrameList.Count(); }
  size_t QueuedBytes() const { return m_FrameList.Bytes(); }
  TileRecorder& Recorder() { return m_recorder; }
  // Any thread.
  Drops StreamDrops() const;

 private:
  bool CreateThread();
  void DecodeThread();
  void DoDecodeTask();
  // Decode thread: a new format reached the front of the queue.
  void Reopen(int width, int height);
  void DoDecodeFrame(FrameQueue::FramePtr frame);
  void DecodeVideoFrame(FrameQueue::FramePtr frame);
  // Decode thread: hands the requested snapshot to the snapshot writer.
  void SaveBitmap(QByteArray bitmap);
  // Decode thread: the snapshots that could not be saved, to the sink.
  void TellSnapshotFailures();
  // Adds to the hand-off and signals it when none is outstanding.
  void Publish(const TileReport* report, TilePicture* picture);
  void SetBitmapHeader(int width, int height);
  // Decode thread: the thread's name follows the channel of its frames.
  void NameThread(int channel);
  void LogDrops() const;

  std::shared_ptr<EngineClock> m_clock;
  Sinks m_sinks;
  H264Decoder m_decoder;
  PictureConverter m_converter;
  FramePacer m_pacer;
  FrameQueue m_FrameList;
  StopSignal m_stop;
  TileRecorder m_recorder;
  std::thread m_DecodeThread;
  std::atomic<bool> m_bDecodeing{false};
  std::atomic<bool> m_bWaitIFrame{true};
  std::atomic<uint64_t> m_generation{0};
  std::atomic<int> m_iVideoWidth{0};
  std::atomic<int> m_iVideoHeight{0};
  std::atomic<int64_t> m_lastTimeStamp{0};
  std::atomic<uint64_t> m_viewSize{0};  // width << 32 | height
  std::atomic<int> m_channel{-1};        // of the last frame taken
  int m_namedChannel = -1;               // decode thread only
  bool m_reopenedWaitsKey = false;       // decode thread only: the decoder restarted, no key frame since
  std::atomic<uint64_t> m_restartSkips{0};
  int m_formatWidth = 0;                 // main thread: the format decoding runs with
  int m_formatHeight = 0;
  std::atomic<uint64_t> m_poolSkips{0};
  std::atomic<uint64_t> m_writerDropsAtStart{0};

  mutable std::mutex m_handOffLock;
  HandOff m_handOff;
  bool m_handOffDue = false;
  uint64_t m_untakenPictures = 0;

  mutable std::mutex m_CaptureCondition;
  bool m_bCapture = false;
  SnapshotWriter::Request m_capture;
  const std::shared_ptr<SnapshotWriter::Outcome> m_snapshots = std::make_shared<SnapshotWriter::Outcome>();
};

}  // namespace tile
