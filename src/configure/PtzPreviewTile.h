#pragma once

#include <QPointer>

#include <cstdint>
#include <mutex>

#include "platform/Geometry.h"
#include "tile/Player_UI.h"

class BaseActionButton;
class BUTTONACTION;
class PtzPad;
class PtzPageHost;
class QWidget;
namespace device {
struct tagBITMAPINFOHEADER;
}

// The live tile of the PTZ page's preview dialogs, in a black container,
// with the pad over it when asked. Video arrives on the device's thread;
// the tile is guarded by a lock that is never held while it is torn down.
class PtzPreviewTile {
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
  void onFormat(int channel, const device::tagBITMAPINFOHEADER& format);
  void onVideo(int channel, const uint8_t* data, int length, int64_t timeStamp, bool iFrame, int32_t frameIndex);

  Player_UI* player() const { return m_player; }
  BaseActionButton* padKey(int tag) const;

 private:
  Player_UI* lockedPlayer();
  void requestLive(int channel);
  void stopLive();

  PtzPageHost& m_host;
  std::mutex m_pPlayLock;
  QPointer<Player_UI> m_player;
  QPointer<QWidget> m_container;
  QPointer<PtzPad> m_pad;
};
