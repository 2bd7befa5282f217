#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>

class QSoundEffect;

// The alarm sound of the live page: a short two-tone chime of our own, made
// once into a private temporary WAV file and played through the system's
// sound output. Without a sound device playing does nothing.
class AlarmSound {
 public:
  AlarmSound();
  ~AlarmSound();
  AlarmSound(const AlarmSound&) = delete;
  AlarmSound& operator=(const AlarmSound&) = delete;

  void Play();
  QString location() const { return m_file.fileName(); }
  // Sounds asked for in this run, for tests.
  static int playedCount();

  // The chime as a complete WAV file: 8 kHz, 16-bit, mono.
  static QByteArray ChimeWav();

 private:
  QTemporaryFile m_file;
  std::unique_ptr<QSoundEffect> m_effect;
};
