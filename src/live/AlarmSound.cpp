/*
 * Builds a two-tone chime in memory, stores it in a temporary WAV file and lets a QSoundEffect
 * play it from there. The constructor does all the preparation, so playing only triggers the
 * effect. If the file could not be prepared there is no effect, and playing only counts.
 */
#include "live/AlarmSound.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSoundEffect>
#include <QUrl>

#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcAlarmSound, "cms.live.alarm", QtWarningMsg)

namespace {

int g_played = 0;

// At 8000 samples a second each tone is 1600 samples, so the chime holds 3200 samples or 6400
// bytes.
constexpr int kRate = 8000;
constexpr int kToneSamples = kRate / 5;  // two tones of 0.2 s

void PutLe(QByteArray& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray AlarmSound::ChimeWav() {
  QByteArray pcm;
  for (double frequency : {880.0, 660.0}) {
    for (int i = 0; i < kToneSamples; ++i) {
      // The fade starts at 1 and ends near 0 for each tone, so neither tone stops abruptly.
      const double fade = 1.0 - double(i) / kToneSamples;
      const double value = 12000.0 * fade * std::sin(2 * std::numbers::pi * frequency * i / kRate);
      PutLe(pcm, static_cast<uint16_t>(static_cast<int16_t>(value)), 2);
    }
  }
  QByteArray wav("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 6400 of sound give 6436.
  PutLe(wav, 36 + uint32_t(pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, uint32_t(pcm.size()), 4);
  return wav + pcm;
}

AlarmSound::AlarmSound() : m_file(QStringLiteral("%1/cms-alarm-XXXXXX.wav").arg(QDir::tempPath())) {
  // The flush matters because the effect opens the file by name and would miss bytes still
  // buffered here.
  if (!m_file.open() || m_file.write(ChimeWav()) < 0 || !m_file.flush()) {
    qCWarning(lcAlarmSound) << "alarm sound not prepared";
    return;
  }
  m_effect = std::make_unique<QSoundEffect>();
  m_effect->setSource(QUrl::fromLocalFile(m_file.fileName()));
}

AlarmSound::~AlarmSound() {
  if (m_effect) m_effect->stop();
}

void AlarmSound::Play() {
  ++g_played;
  if (m_effect) m_effect->play();
}

int AlarmSound::playedCount() { return g_played; }
