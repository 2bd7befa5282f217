#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace device {

// One received audio or video frame with its own copy of the bytes, read-only
// once made.
class CFrame {
 public:
  // Copies exactly length bytes. Nothing (nullptr) when the length is
  // negative, the bytes are missing for a non-empty frame, or the copy cannot
  // be allocated. Any non-zero key-frame or video value is stored as true.
  static std::unique_ptr<CFrame> init(const uint8_t* bytes, int length, int channel, int iFrame,
                                      int64_t timeStamp, int videoFrame, int32_t frameIndex);

  const uint8_t* m_pFrameBuffer() const { return m_buffer.data(); }
  int m_iFrameLength() const { return static_cast<int>(m_buffer.size()); }
  bool m_bIFrame() const { return m_iFrame; }
  int m_iFrameChannel() const { return m_channel; }
  int64_t m_lFrameTimeStamp() const { return m_timeStamp; }
  bool m_bVideoFrame() const { return m_videoFrame; }
  int32_t m_lFrameIndex() const { return m_frameIndex; }

 private:
  CFrame() = default;

  std::vector<uint8_t> m_buffer;
  bool m_iFrame = false;
  int m_channel = 0;
  int64_t m_timeStamp = 0;
  bool m_videoFrame = false;
  int32_t m_frameIndex = 0;
};

}  // namespace device
