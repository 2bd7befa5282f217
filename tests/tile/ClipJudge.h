#pragma once

#include "H264Fixture.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

// Pictures [first, last] of a fixture, in the order they are shown.
struct Part {
  const H264Fixture* f;
  size_t first, last;
  size_t Count() const { return last - first + 1; }
};

// The clip holds exactly these frames: ffmpeg decodes it to the same pictures
// as the source stream (written to dir for the comparison).
void ExpectClipPlays(const QString& clip, const QString& dir, const QByteArray& source, int frames);
// The clip presents exactly these pictures, each once, to GStreamer (as the
// desktop's players show it) and to ffmpeg. A part begins at a key frame and
// ends before one, so its frames decode to the same pictures shown.
void ExpectClipPresents(const QString& clip, const QString& dir, const Part& part);
