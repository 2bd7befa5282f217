#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <cstdint>
#include <memory>

class QAudioSink;

namespace audio {

class AudioPlayUnit;
class AudioPullDevice;

// The output player: 8 kHz mono PCM, 8-bit unsigned or 16-bit signed, played
// from an AudioPlayUnit through three output buffers of 8192 bytes. A buffer
// takes one queued block at a time; when at most one block is queued it gets
// 4096 bytes of silence instead. Runs on the main thread.
class AudioPlayQueue {
 public:
  static constexpr int kBufferCount = 3;
  static constexpr int kBufferBytes = 8192;
  static constexpr int kSilenceBytes = 4096;
  static constexpr float kVolume = 0.8f;

  AudioPlayQueue();
  ~AudioPlayQueue();
  AudioPlayQueue(const AudioPlayQueue&) = delete;
  AudioPlayQueue& operator=(const AudioPlayQueue&) = delete;

  // Whether the system has an output to play on at all.
  static bool OutputDeviceExists();
  // Builds the format and the output; false when there is no output device
  // or the format is refused (the caller goes on silent).
  bool SetAudioPlayParams(AudioPlayUnit* unit, int sampleRate, int bits, int channels);
  // Fills the three buffers and starts the output; false if it does not start.
  bool StartAudioPlay();
  // Stops the output at once and frees it; safe to call more than once.
  // Freeing a sink runs a nested event loop: call it only where no lock is
  // held and no device callback is running (see AudioTeardown).
  void StopAudioPlay();
  // Stops the output at once without freeing it (no event loop runs).
  void StopOutput();

  // The contents of one used-up output buffer.
  QByteArray AudioPlayOutputCallback();

  static uint8_t SilenceValue(int bits) { return bits == 8 ? 0x80 : 0x00; }
  int Bits() const { return m_bits; }
  bool IsStarted() const { return m_started; }
  // Bytes the output has taken so far.
  qint64 BytesPlayed() const;
  int FilledBuffers() const;

 private:
  AudioPlayUnit* m_unit = nullptr;
  QAudioFormat m_format;
  int m_bits = 16;
  bool m_started = false;
  std::unique_ptr<AudioPullDevice> m_device;
  std::unique_ptr<QAudioSink> m_sink;
};

}  // namespace audio
