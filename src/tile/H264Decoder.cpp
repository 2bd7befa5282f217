/*
 * Decodes H.264 access units with libavcodec and hands each picture to the caller's sink as
 * pointers to its planes. Open makes the context, frame and packet that Decode then reuses for
 * each call, and Close frees them. One lock covers all of it and is held while the sink runs, so a
 * sink must not call back into the decoder.
 */
#include "tile/H264Decoder.h"

#include "tile/TileLog.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

#include <mutex>

namespace tile {

H264Decoder::H264Decoder() = default;

H264Decoder::~H264Decoder() { Close(); }

bool H264Decoder::Open(int64_t maxPixels) {
  // Damaged frames are reported by our own single line, not by the library's
  // line per damaged slice.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  std::lock_guard<std::mutex> guard(m_pDecodeHandleLock);
  CloseLocked();
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (!codec) return false;
  m_pCodecContext = avcodec_alloc_context3(codec);
  m_pFrame = av_frame_alloc();
  m_avpkt = av_packet_alloc();
  if (!m_pCodecContext || !m_pFrame || !m_avpkt) {
    CloseLocked();
    return false;
  }
  // Every access unit gives its picture at once, decoded on the calling thread.
  m_pCodecContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
  m_pCodecContext->thread_count = 1;
  m_pCodecContext->thread_type = 0;
  if (maxPixels > 0) m_pCodecContext->max_pixels = maxPixels;
  if (avcodec_open2(m_pCodecContext, codec, nullptr) < 0) {
    CloseLocked();
    return false;
  }
  // Each kind of trouble is logged once per opening, so a bad stream does not flood the log.
  m_loggedFormat = false;
  m_loggedRefusal = false;
  return true;
}

void H264Decoder::Close() {
  std::lock_guard<std::mutex> guard(m_pDecodeHandleLock);
  CloseLocked();
}

// The library's free functions accept null and reset the pointers, so this also serves a half-made
// or already closed decoder. A null context is what marks the decoder as closed.
void H264Decoder::CloseLocked() {
  avcodec_free_context(&m_pCodecContext);
  av_frame_free(&m_pFrame);
  av_packet_free(&m_avpkt);
}

bool H264Decoder::IsOpen() const {
  std::lock_guard<std::mutex> guard(m_pDecodeHandleLock);
  return m_pCodecContext != nullptr;
}

void H264Decoder::Flush() {
  std::lock_guard<std::mutex> guard(m_pDecodeHandleLock);
  if (m_pCodecContext) avcodec_flush_buffers(m_pCodecContext);
}

bool H264Decoder::Decode(const uint8_t* data, int length, const PictureSink& sink) {
  if (!data || length <= 0) return false;
  std::lock_guard<std::mutex> guard(m_pDecodeHandleLock);
  if (!m_pCodecContext) return false;
  const size_t size = static_cast<size_t>(length);
  if (m_input.size() < size + AV_INPUT_BUFFER_PADDING_SIZE) m_input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
  std::memcpy(m_input.data(), data, size);
  // The library may read past the end of the data, so zeros must follow it. They are written each
  // time because the buffer only grows: after a 5,000-byte frame, a 3,000-byte one would be
  // followed by old bytes.
  std::memset(m_input.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  m_avpkt->data = m_input.data();
  m_avpkt->size = length;
  m_avpkt->flags = AV_PKT_FLAG_KEY;
  const int sent = avcodec_send_packet(m_pCodecContext, m_avpkt);
  m_avpkt->data = nullptr;
  m_avpkt->size = 0;
  bool any = false;
  // One packet may give no picture or several; the loop ends when the library wants more input or
  // reports an error.
  while (avcodec_receive_frame(m_pCodecContext, m_pFrame) == 0) {
    const auto format = static_cast<AVPixelFormat>(m_pFrame->format);
    if ((format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) && m_pFrame->width > 0 && m_pFrame->height > 0) {
      YuvPicture picture;
      picture.width = m_pFrame->width;
      picture.height = m_pFrame->height;
      for (int i = 0; i < 3; ++i) {
        // The planes belong to the library's frame and are released at the end of this pass, so a
        // sink that keeps the picture must copy it.
        picture.planes[i] = m_pFrame->data[i];
        picture.strides[i] = m_pFrame->linesize[i];
      }
      any = true;
      if (sink) sink(picture);
    } else if (!m_loggedFormat) {
      m_loggedFormat = true;
      qCInfo(lcTile) << "decoded picture in an unsupported pixel format" << m_pFrame->format;
    }
    av_frame_unref(m_pFrame);
  }
  if (sent < 0 && !any && !m_loggedRefusal) {
    m_loggedRefusal = true;
    qCInfo(lcTile) << "decoder refused a frame of" << length << "bytes (later ones are not logged)";
  }
  // True means the data was accepted or a picture came out; accepted data need not have given the
  // sink a picture.
  return sent >= 0 || any;
}

}  // namespace tile
