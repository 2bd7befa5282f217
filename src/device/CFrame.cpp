/*
 * Builds a frame through a single factory that gives either a completely filled object or nullptr,
 * turning a failed allocation into a return value instead of an exception.
 */
#include "device/CFrame.h"

#include <new>

namespace device {

std::unique_ptr<CFrame> CFrame::init(const uint8_t* bytes, int length, int channel, int iFrame,
                                     int64_t timeStamp, int videoFrame, int32_t frameIndex) {
  if (length < 0 || (length > 0 && bytes == nullptr)) return nullptr;
  // The constructor is private, which rules out std::make_unique; the nothrow form reports failure
  // as a null pointer.
  std::unique_ptr<CFrame> frame(new (std::nothrow) CFrame());
  if (!frame) return nullptr;
  try {
    frame->m_buffer.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  frame->m_iFrame = iFrame != 0;
  frame->m_channel = channel;
  frame->m_timeStamp = timeStamp;
  frame->m_videoFrame = videoFrame != 0;
  frame->m_frameIndex = frameIndex;
  return frame;
}

}  // namespace device
