#pragma once

#include <QPointer>

#include <cstdint>

#include "device/MediaEvents.h"
#include "platform/Geometry.h"
#include "tile/Player_UI.h"

class BaseActionButton;
class BUTTONACTION;
class PtzPad;
class PtzPageHost;
class QWidget;

// The live tile of the PTZ page's preview dialogs, in a black container,
// with the pad over it when asked. Main thread only (video included), so
// the tile needs no lock.
class PtzPreviewTile : public device::MediaEvents {
 public:
  explicit PtzPreviewTile(PtzPageHost& host) : m_host(host) {}

  // The tile of the channel in a container of the frame in the parent,
  // with the pad reporting to padDelegate if given; asks live video.
  void show(const platform::Rect& frame, int channel, BUTTONACTION* padDelegate, QWidget* parent);
  // Stops live video and ends the tile, if there is one.
  void release();
  // Moves the tile (if any) and live video to the channel.
  void switchChannel(int channel);
  // A lost link leaves the tile without a stream and shows it; once the
  // device is back the tile's channel is asked again.
  void updateState(int state);
  // The device's media, for the tile.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;

  Player_UI* player() const { return m_player; }
  BaseActionButton* padKey(int tag) const;

 private:
  void requestLive(int channel);
  void stopLive();

  PtzPageHost& m_host;
  QPointer<Player_UI> m_player;
  QPointer<QWidget> m_container;
  QPointer<PtzPad> m_pad;
};
