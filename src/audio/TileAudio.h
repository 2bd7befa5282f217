#pragma once

#include "audio/AudioBlockAccumulator.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

namespace audio {

class AudioPlayQueue;
class AudioPlayUnit;
class AudioRecordUnit;

// The audio side of one video tile: listening to the channel (an output
// opened by the channel's audio format, started once about 200 ms of audio is
// queued, at most about one second kept) and talk capture. Sound that cannot
// play is not claimed: listening does not switch on without an output
// device, and goes off when its output cannot be opened or started; talk
// goes off when the capture cannot. Main thread.
//
// Outputs and inputs are detached, stopped and freed from the event loop
// (AudioTeardown), never inside the device callback that delivered the
// audio: freeing one runs a nested event loop. All on the main thread, so
// nothing here takes a lock.
class TileAudio {
 public:
  // Queued audio before the output starts, and the most kept.
  static constexpr int kStartMs = 200;
  static constexpr int kQueueMs = 1000;

  enum class Failure { Output, Capture };
  // Told when an output or a capture that was asked for cannot be opened or
  // started, after listening or talk has gone off again; not told when
  // StartAudio refuses.
  using FailureListener = std::function<void(Failure)>;

  explicit TileAudio(AudioBlockAccumulator::Deliver talkReceiver, FailureListener failed = {});
  ~TileAudio();
  TileAudio(const TileAudio&) = delete;
  TileAudio& operator=(const TileAudio&) = delete;

  // 16-bit output when the average byte rate is 4000 or 16000, else 8-bit.
  static bool SixteenBitsForByteRate(int64_t averageBytesPerSecond);
  // Bytes of 8 kHz mono PCM of the given sample width that last ms.
  static int BytesForDuration(int bits, int ms);
  // The channel's audio format, by its average byte rate.
  void OnAudioFormat(int64_t averageBytesPerSecond);
  void InitAudioPlay(bool sixteenBits);
  // One block of PCM; the queue shares its bytes, no copy.
  void OnAudioBlock(const QByteArray& pcm);
  void ReleaseAudioPlay();

  // Toggles listening; false when switching it on was refused because the
  // system has no sound output.
  bool StartAudio();
  void StopAudio();
  bool GetAudioState() const { return m_bAudioStart; }
  bool IsAudioPlaying() const { return m_bAudioPlaying; }
  bool HasAudioOutput() const;

  void StartTalk(int talkType);
  bool GetTalkState() const { return m_bTalkPlaying; }
  void InitTalkPlay(int talkType);
  void ReleaseTalkPlay();

  // Stops listening and talk (the tile's release).
  void ReleaseAll();

  // For tests and the tile's status.
  int QueuedFrames() const;
  AudioPlayQueue* Player() const { return m_AudioUnitHandle.get(); }
  AudioRecordUnit* Recorder() const { return m_RecordUnitHandle.get(); }

 private:
  struct Output {
    std::unique_ptr<AudioPlayQueue> player;
    std::unique_ptr<AudioPlayUnit> unit;
  };
  Output DetachOutput();
  static void Retire(Output output);
  void DiscardRecorder();
  void Tell(Failure failure) const;

  AudioBlockAccumulator::Deliver m_talkReceiver;
  FailureListener m_failed;
  bool m_bAudioStart = false;
  bool m_bAudioPlaying = false;
  bool m_bTalkPlaying = false;
  int m_startBytes = 0;
  std::unique_ptr<AudioPlayUnit> m_AudioPlay;
  std::unique_ptr<AudioPlayQueue> m_AudioUnitHandle;
  std::unique_ptr<AudioRecordUnit> m_RecordUnitHandle;
};

}  // namespace audio
