#pragma once

#include "device/VideoFrameEvents.h"
#include "live/TileRecord.h"
#include "platform/Geometry.h"

#include <cstdint>

namespace device {
struct tagBITMAPINFOHEADER;
struct tWAVEFORMATEX;
}

// One video tile as a tile grid drives it. Destroying it takes the tile off
// the screen; the grid releases its resources first.
class GridTile : public device::VideoFrameEvents {
 public:
  virtual ~GridTile() = default;

  virtual TileRecord Record() const = 0;
  // Channel and device name, MAC, server type, then the UUID, in that order.
  virtual void Assign(const TileRecord& record) = 0;
  virtual void SetPlayerChannel(int32_t channel, const QString& deviceName) = 0;

  // The frame in the grid's points; SetNewFrame also remembers it for a drag.
  virtual platform::Rect Frame() const = 0;
  virtual void SetFrame(const platform::Rect& frame) = 0;
  virtual void SetNewFrame(const platform::Rect& frame) = 0;
  virtual platform::Rect GetMoveBeforeRect() const = 0;
  virtual void SetMoveBeforeRect() = 0;

  virtual void SetSeleted(bool selected) = 0;
  virtual bool GetSeleted() const = 0;
  virtual void UpdatePlayerState(int32_t state) = 0;

  // Listening and recording toggle; Stop... only stop.
  virtual bool GetAudioState() const = 0;
  virtual void StartAudio() = 0;
  virtual void StopAudio() = 0;
  virtual bool IsRecording() const = 0;
  virtual void StartRecord() = 0;
  virtual void StopRecord() = 0;
  virtual void CaptureBitmap() = 0;
  // Decoder, audio, talk and recording closed; the identity stays.
  virtual void ReleaseAllResouse() = 0;
  // Only the decoder's thread.
  virtual void ReleaseThread() = 0;

  virtual void OnVideoDateFormatHead(int32_t channel, const device::tagBITMAPINFOHEADER& format) = 0;
  virtual void OnAudioDateFormatHead(int32_t channel, const device::tWAVEFORMATEX& format) = 0;
  virtual void OnAudioDate(int32_t channel, const uint8_t* data, int32_t length, int64_t timeStamp) = 0;
};
