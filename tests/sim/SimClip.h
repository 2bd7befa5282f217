#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sim {

// An H.264 clip (Annex B) cut into access units, the frames a simulated
// device streams.
class SimClip {
 public:
  struct Frame {
    QByteArray bytes;
    bool key = false;
  };

  // Cuts an Annex-B stream into access units; empty when it holds no picture.
  static SimClip fromAnnexB(const QByteArray& stream);
  static SimClip load(const QString& path);
  // Makes a small test clip with the ffmpeg program (once per folder: an
  // existing file made by the same command is reused). The path, or "" when
  // ffmpeg failed.
  static QString generate(const QString& folder, int frames = 50, int width = 160, int height = 96);

  const QList<Frame>& frames() const { return m_frames; }
  bool isEmpty() const { return m_frames.isEmpty(); }
  // The picture size its first sequence parameter set gives (0 without one).
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  QList<Frame> m_frames;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace sim
