#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace tile {

// One decoded picture: planar YUV 4:2:0 with the decoder's strides.
struct YuvPicture {
  int width = 0;
  int height = 0;
  const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
  int strides[3] = {0, 0, 0};
};

// The H.264 decoder of libavcodec: low delay, one thread, one access unit in
// and every finished picture out per call. Open and close on the owner's
// thread while no decode runs; decode on the decode thread.
class H264Decoder {
 public:
  using PictureSink = std::function<void(const YuvPicture&)>;

  H264Decoder();
  ~H264Decoder();
  H264Decoder(const H264Decoder&) = delete;
  H264Decoder& operator=(const H264Decoder&) = delete;

  // False when the decoder cannot be found, allocated or opened. A picture
  // limit above 0 refuses streams whose pictures hold more pixels.
  bool Open(int64_t maxPixels = 0);
  void Close();
  bool IsOpen() const;
  // Drops every picture held and the decoding state, as before the first
  // access unit, keeping the open decoder and its buffers.
  void Flush();
  // Decodes one access unit (start codes included); the sink sees each
  // picture while it is valid. False when the decoder refused the data.
  bool Decode(const uint8_t* data, int length, const PictureSink& sink);

 private:
  void CloseLocked();

  mutable std::mutex m_pDecodeHandleLock;
  AVCodecContext* m_pCodecContext = nullptr;
  AVFrame* m_pFrame = nullptr;
  AVPacket* m_avpkt = nullptr;
  std::vector<uint8_t> m_input;  // the access unit with zeroed padding behind it
  bool m_loggedFormat = false;
  bool m_loggedRefusal = false;
};

}  // namespace tile
