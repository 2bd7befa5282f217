#pragma once

#include "device/MediaEvents.h"
#include "live/TileRecord.h"
#include "platform/Geometry.h"

#include <cstdint>

// One video tile as a tile grid drives it, the media of its channel
// included (the grid hands audio only to a tile that listens). Destroying it
// takes the tile off the screen; the grid releases its resources first.
class GridTile : public device::MediaEvents {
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
};
