#pragma once

#include <QString>

#include <cstdint>

class BaseNSButton;

// What a tile grid tells the live page.
class VideoViewManagerDelegate {
 public:
  virtual ~VideoViewManagerDelegate() = default;
  // channel + 1, or 0 for off.
  virtual void VideoViewManagerDelegate_RequestAudio(const QString& /*uuid*/, int32_t /*channel*/) {}
  virtual void VideoViewManagerDelegate_DeleteChannel(const QString& /*uuid*/, int32_t /*channel*/) {}
  virtual void VideoViewManagerDelegate_DB_Channel(const QString& /*uuid*/, int32_t /*channel*/, bool /*start*/) {}
  virtual void VideoViewManagerDelegate_ChooseChannel(const QString& /*uuid*/, int32_t /*channel*/,
                                                      BaseNSButton* /*sender*/) {}
};
