#pragma once

#include "device/CFrame.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace device {

// One received video frame as a value: one access unit (start codes
// included) as the device sent it, with its channel, time stamp
// (microseconds), key-frame flag and frame index, and the UUID of the
// device it came from once the device's connection object has named it.
// The session copies the bytes once when it cuts the frame; every holder
// after that shares them read-only, so copying the value copies no bytes
// and a holder may keep it as long as it likes.
class VideoFrame {
 public:
  VideoFrame() = default;

  // Null when the length is not positive, the bytes are missing, or the
  // copy cannot be allocated.
  static VideoFrame Make(int channel, const uint8_t* data, int length, int64_t timeStamp, bool key, int32_t index) {
    VideoFrame frame;
    if (length <= 0 || !data) return frame;
    frame.m_frame = CFrame::init(data, length, channel, key, timeStamp, 1, index);
    return frame;
  }
  // The same frame (its bytes shared), as the named device's.
  VideoFrame OfDevice(const QString& uuid) const {
    VideoFrame named = *this;
    named.m_device = uuid;
    return named;
  }

  bool IsNull() const { return !m_frame; }
  const uint8_t* Data() const { return m_frame ? m_frame->m_pFrameBuffer() : nullptr; }
  int Length() const { return m_frame ? m_frame->m_iFrameLength() : 0; }
  int Channel() const { return m_frame ? m_frame->m_iFrameChannel() : -1; }
  int64_t TimeStamp() const { return m_frame ? m_frame->m_lFrameTimeStamp() : 0; }
  bool IsKey() const { return m_frame && m_frame->m_bIFrame(); }
  int32_t Index() const { return m_frame ? m_frame->m_lFrameIndex() : 0; }
  const QString& Device() const { return m_device; }
  // The shared frame, for the holders that keep it (decode queue, recorder).
  const std::shared_ptr<const CFrame>& Shared() const { return m_frame; }

 private:
  std::shared_ptr<const CFrame> m_frame;
  QString m_device;
};

}  // namespace device
