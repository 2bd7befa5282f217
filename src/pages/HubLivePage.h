#pragma once

#include "device/MediaEvents.h"

#include "platform/Geometry.h"

#include <QString>

#include <cstdint>

// What the main view's hub needs of the live page: its device events (the
// media of every device among them), the tile states and names, and the few
// questions it asks. Main thread only.
class HubLivePage : public device::MediaEvents {
 public:
  ~HubLivePage() override = default;

  virtual void OnChannelColor(const QString& uuid, int channel, uint32_t color) = 0;
  virtual void UpdateAlarmInfo(const QString& text) = 0;
  virtual void showPtzView(int channel, int count) = 0;

  // Tile states of one channel (1 no right, 2 allowed, 5 requesting).
  virtual void OnChannelState(const QString& uuid, int channel, int state) = 0;
  // The state of every tile of the device on all grids (channel not used).
  virtual void UpdatePlayerChannel(const QString& uuid, int channel, int state) = 0;
  // Requests live video for every tile of the device on the visible grid.
  virtual void PlayPageChannel(const QString& uuid) = 0;
  virtual void UpdateDeviceName(const QString& uuid, const QString& name, int state) = 0;

  // Plays the channel in the selected tile.
  virtual void PlayChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                           const QString& deviceName) = 0;
  // True when the point (in the live page's points) fell on a tile that took
  // the channel.
  virtual bool PlayDragChannel(const QString& uuid, int channel, const QString& mac, int serverType,
                               const platform::Point& position, const QString& deviceName) = 0;
  // True when a tile shows that device and channel (UUIDs compared exactly).
  virtual bool IsDevicePlaying(const QString& uuid, int channel) = 0;
  virtual bool GetDwellState() = 0;
  // The device refused a talk request: stop capturing and tell the operator.
  virtual void OnTalkRequestFailed() {}
  virtual void SaveModeAndChannelToFile() = 0;
};
