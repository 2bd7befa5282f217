#pragma once

#include "device/tagBITMAPINFOHEADER.h"

#include <QString>

namespace device {

// A channel's video format as a value: the picture size a device announces
// before the frames it applies to, with the channel and, once the device's
// connection object has named it, the device's UUID. It travels the frames'
// route in the same calls, so it stays in order with them. The size is as
// the device sent it; the decoder judges it.
class VideoFormat {
 public:
  VideoFormat() = default;
  VideoFormat(int channel, int width, int height) : m_channel(channel), m_width(width), m_height(height) {}
  static VideoFormat Of(int channel, const tagBITMAPINFOHEADER& header) {
    return VideoFormat(channel, header.biWidth, header.biHeight);
  }

  // The same format, as the named device's.
  VideoFormat OfDevice(const QString& uuid) const {
    VideoFormat named = *this;
    named.m_device = uuid;
    return named;
  }

  int Channel() const { return m_channel; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const QString& Device() const { return m_device; }

 private:
  int m_channel = -1;
  int m_width = 0;
  int m_height = 0;
  QString m_device;
};

}  // namespace device
