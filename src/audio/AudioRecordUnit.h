#pragma once

#include "audio/AudioBlockAccumulator.h"

#include <QAudioFormat>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;

namespace audio {

// Talk capture: 8 kHz mono 16-bit signed PCM from the default input,
// delivered to the owner in blocks of the talk type's size. Main thread.
class AudioRecordUnit : public QObject {
  Q_OBJECT
 public:
  using Owner = AudioBlockAccumulator::Deliver;

  explicit AudioRecordUnit(Owner owner);
  ~AudioRecordUnit() override;

  void SetTalkAudioType(int talkType);
  int TalkAudioType() const { return m_accumulator.TalkType(); }
  // The three numbers are not used: capture is always 8 kHz mono 16-bit.
  // False when there is no input device or it refuses the format.
  bool SetAudioRecoderParams(int sampleRate, int bits, int channels);
  // Starts capturing; false if the input does not start.
  bool PlayAudioRecoder();
  // Stops and frees the input; safe to call more than once.
  void ReleaseAudioRecordUnit();
  // Forgets the owner; captured audio is dropped from then on.
  void DropOwner() { m_owner = nullptr; }

  // Feeds captured bytes as the input would (the capture path itself).
  void OnCaptured(const char* data, qsizetype length);

 private:
  void ReadInput();

  Owner m_owner;
  QAudioFormat m_format;
  AudioBlockAccumulator m_accumulator;
  std::unique_ptr<QAudioSource> m_source;
  QPointer<QIODevice> m_input;
};

}  // namespace audio
