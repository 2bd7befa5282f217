#pragma once

#include "TestEnvironment.h"

#include <QByteArray>
#include <QString>

// GStreamer, which the desktop's own video players are built on, as a judge
// of the clips the client writes: the pictures "qtdemux ! h264parse !
// avdec_h264" hands on, as the players would present them.
namespace gstreamer {

// What of gst-launch-1.0 and the elements is missing, empty when nothing is.
QString Missing();

struct Presented {
  QString error;     // empty when the pipeline ran to its end
  int pictures = 0;  // handed on by the decoder
  QByteArray yuv;    // those pictures, planar 4:2:0, tightly packed
};
// Plays the clip to its end, every picture converted to 4:2:0 at the given
// size (whose width must be a multiple of 8, so that no row is padded).
Presented Present(const QString& clip, int width, int height);

}  // namespace gstreamer

// Skips a test without GStreamer, or fails it where CI requires every tool.
#define GSTREAMER_REQUIRED()                                               \
  do {                                                                     \
    const QString missing_ = gstreamer::Missing();                         \
    if (!missing_.isEmpty()) {                                             \
      ASSERT_FALSE(testenv::servicesRequired()) << missing_.toStdString(); \
      GTEST_SKIP() << missing_.toStdString();                              \
    }                                                                      \
  } while (0)
