#include "audio/AudioRecordUnit.h"

#include "audio/AudioLog.h"
#include "audio/AudioTeardown.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

namespace audio {

AudioRecordUnit::AudioRecordUnit(Owner owner) : m_owner(std::move(owner)) {
  m_format.setSampleRate(8000);
  m_format.setChannelCount(1);
  m_format.setSampleFormat(QAudioFormat::Int16);
}

AudioRecordUnit::~AudioRecordUnit() { ReleaseAudioRecordUnit(); }

void AudioRecordUnit::SetTalkAudioType(int talkType) { m_accumulator.SetTalkType(talkType); }

bool AudioRecordUnit::SetAudioRecoderParams(int, int, int) {
  ReleaseAudioRecordUnit();
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) {
    qCInfo(lcAudio) << "no audio input device";
    return false;
  }
  if (!device.isFormatSupported(m_format)) {
    qCInfo(lcAudio) << "audio input refuses 16-bit format";
    return false;
  }
  m_source = std::make_unique<QAudioSource>(device, m_format);
  // Ask for buffers of about one block, so blocks come out evenly.
  m_source->setBufferSize(m_accumulator.BlockBytes());
  qCDebug(lcAudio) << "SetAudioRecoderParams";
  return true;
}

bool AudioRecordUnit::PlayAudioRecoder() {
  if (!m_source) return false;
  m_accumulator.Clear();
  m_input = m_source->start();
  if (!m_input || m_source->error() != QAudio::NoError) {
    qCInfo(lcAudio) << "audio input did not start, error" << m_source->error();
    return false;
  }
  connect(m_input, &QIODevice::readyRead, this, &AudioRecordUnit::ReadInput);
  return true;
}

void AudioRecordUnit::ReleaseAudioRecordUnit() {
  // The source must be stopped before it is destroyed.
  if (m_input) disconnect(m_input, nullptr, this, nullptr);
  if (m_source) {
    // Stopped now; freed once control is back in the event loop, since this
    // may run inside the input's own notification, a lock or a device callback.
    m_source->stop();
    AudioTeardown::Later(std::move(m_source));
  }
  m_input = nullptr;
  m_accumulator.Clear();
}

void AudioRecordUnit::ReadInput() {
  if (!m_input) return;
  const QByteArray bytes = m_input->readAll();
  OnCaptured(bytes.constData(), bytes.size());
}

void AudioRecordUnit::OnCaptured(const char* data, qsizetype length) {
  if (length <= 0) return;
  if (!m_owner) return;  // no owner: the audio goes nowhere
  m_accumulator.Push(data, length, m_owner);
}

}  // namespace audio
