#pragma once

#include "tile/FramePacer.h"
#include "tile/FrameQueue.h"
#include "tile/H264Decoder.h"
#include "tile/PictureConverter.h"
#include "tile/StopSignal.h"
#include "tile/TilePicture.h"
#include "tile/TileRecorder.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tile {

class EngineClock;

// The media engine of one video tile, without widgets: it takes the
// channel's frames, paces them on its own decode thread, decodes them,
// converts each picture to a bitmap image, writes a requested snapshot and
// feeds the recorder. Pictures and reports leave through the sinks, called
// on the decode thread; the owner posts them to its own thread.
class DecodeEngine {
 public:
  struct Sinks {
    std::function<void(TilePicture)> picture;
    std::function<void(int32_t frameIndex)> indexFeedback;
    std::function<void()> recordFailed;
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

  // A video format header: restarts decoding for its picture size (a size
  // outside 16..8192 gets the default size and a log line).
  void OnVideoDateFormatHead(int64_t width, int64_t height);
  // Stops the old thread and decoder and starts new ones; false when the
  // decoder or the thread cannot be made.
  bool CodecInit(int width, int height);
  // One access unit (start codes included) for decoding.
  void OnVideoDate(int channel, const uint8_t* data, int length, int64_t timeStamp, bool keyFrame, int32_t frameIndex);
  // Stops the decode thread without waiting out a pacing wait, drops the
  // queued frames and closes the decoder. Safe to call at any time.
  void ReleaseThread();

  // Requests a snapshot of the next picture into the folder.
  void CaptureBitmap(const QString& folder, int channel);
  bool CaptureArmed() const;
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

 private:
  bool CreateThread();
  void DecodeThread();
  void DoDecodeTask();
  void DoDecodeFrame(device::CFrame& frame);
  void DecodeVideoFrame(device::CFrame& frame);
  void SaveBitmap(const QByteArray& bitmap);
  void SetBitmapHeader(int width, int height);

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

  mutable std::mutex m_CaptureCondition;
  bool m_bCapture = false;
  QString m_strCapturePath;
  int m_captureChannel = 0;
  QString m_lastSnapshot;
};

}  // namespace tile
