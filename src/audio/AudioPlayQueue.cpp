/*
 * Plays queued PCM through a Qt sink that pulls from its own device; a used-up buffer is refilled
 * by a callback that takes a block from the unit, or silence. SetAudioPlayParams must succeed
 * before StartAudioPlay can, and calling it again tears the earlier output down first.
 */
#include "audio/AudioPlayQueue.h"

#include "audio/AudioLog.h"
#include "audio/AudioPlayUnit.h"
#include "audio/AudioPullDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace audio {

AudioPlayQueue::AudioPlayQueue() = default;

AudioPlayQueue::~AudioPlayQueue() { StopAudioPlay(); }

bool AudioPlayQueue::OutputDeviceExists() { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool AudioPlayQueue::SetAudioPlayParams(AudioPlayUnit* unit, int sampleRate, int bits, int channels) {
  StopAudioPlay();
  if (!unit || sampleRate <= 0 || channels <= 0 || (bits != 8 && bits != 16)) return false;
  // Not owned: the unit has to outlive this player's output, since the fill callback reads from
  // it.
  m_unit = unit;
  m_bits = bits;
  m_format.setSampleRate(sampleRate);
  m_format.setChannelCount(channels);
  m_format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);

  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    qCInfo(lcAudio) << "no audio output device";
    return false;
  }
  if (!device.isFormatSupported(m_format)) {
    qCInfo(lcAudio) << "audio output refuses" << bits << "bit format";
    return false;
  }
  m_device = std::make_unique<AudioPullDevice>([this] { return AudioPlayOutputCallback(); });
  m_sink = std::make_unique<QAudioSink>(device, m_format);
  m_sink->setVolume(kVolume);
  return true;
}

bool AudioPlayQueue::StartAudioPlay() {
  if (!m_sink || !m_device || m_started) return false;
  // Filled before the start, because the sink may read as soon as it is started.
  m_device->Prime(kBufferCount);
  m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  m_sink->start(m_device.get());
  if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
    qCInfo(lcAudio) << "audio output did not start, error" << m_sink->error();
    return false;
  }
  m_started = true;
  return true;
}

void AudioPlayQueue::StopAudioPlay() {
  // The sink must be stopped before it is destroyed.
  StopOutput();
  // The sink goes before the device it pulls from.
  m_sink.reset();
  m_device.reset();
}

void AudioPlayQueue::StopOutput() {
  if (m_sink) m_sink->stop();
  m_started = false;
}

QByteArray AudioPlayQueue::AudioPlayOutputCallback() {
  QByteArray buffer;
  if (m_unit && m_unit->TakeFront(kBufferBytes, buffer)) return buffer;
  // At 8 kHz mono, 4096 silent bytes last 256 ms with 16-bit samples and 512 ms with 8-bit ones,
  // which gives the queue time to build up again.
  return QByteArray(kSilenceBytes, static_cast<char>(SilenceValue(m_bits)));
}

qint64 AudioPlayQueue::BytesPlayed() const { return m_device ? m_device->BytesServed() : 0; }

int AudioPlayQueue::FilledBuffers() const { return m_device ? m_device->PendingBuffers() : 0; }

}  // namespace audio
