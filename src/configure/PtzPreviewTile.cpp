/*
 * Runs one live picture for a dialog: show creates the container, tile and optional pad and asks
 * the host's main view for video, and release takes it all down again. The tile pointer decides
 * whether a preview exists, and media that arrives without one is dropped. The stream is requested
 * and stopped by device, and only the request names a channel.
 */
#include "configure/PtzPreviewTile.h"

#include "configure/PtzPad.h"
#include "configure/PtzPageHost.h"
#include "pages/MainViewInterface.h"
#include "platform/ViewFrame.h"
#include "tile/Player_UI.h"
#include "ui/NSColorView.h"
#include "ui/TileState.h"

BaseActionButton* PtzPreviewTile::padKey(int tag) const { return m_pad ? m_pad->key(tag) : nullptr; }

void PtzPreviewTile::requestLive(int channel) {
  if (MainViewInterface* main = m_host.mainView()) main->RequestLive(m_host.deviceUuid(), channel);
}

void PtzPreviewTile::stopLive() {
  if (MainViewInterface* main = m_host.mainView()) main->StopLive(m_host.deviceUuid());
}

void PtzPreviewTile::show(const platform::Rect& frame, int channel, BUTTONACTION* padDelegate, QWidget* parent) {
  if (!parent) return;
  // An earlier preview ends before the new one is made, so at most one is held. The parent is
  // tested first: a null parent leaves the present preview running.
  release();
  // Black behind the tile, also while it shows a state line instead of a picture.
  auto* container = new NSColorView;
  container->setBackgroundColor(0, 0, 0);
  container->setParent(parent);
  platform::ViewFrame::setFrame(container, frame);
  container->show();
  m_container = container;
  const platform::Rect inside{0, 0, frame.width, frame.height};
  auto* tile = new Player_UI(inside, channel, QStringLiteral("PLAYBACK"));
  platform::ViewFrame::addSubview(container, tile);
  tile->setNewFrame(inside);
  tile->setSupportMouse(false);
  tile->show();
  m_player = tile;
  if (padDelegate) {
    auto* pad = new PtzPad(PtzPad::frameIn(platform::ViewFrame::bounds(container)));
    platform::ViewFrame::addSubview(container, pad);
    pad->show();
    pad->build(padDelegate);
    m_pad = pad;
  }
  // Asked last, so that the tile is in place for the first format and frame.
  requestLive(channel);
}

void PtzPreviewTile::release() {
  Player_UI* tile = m_player;
  if (!tile) return;
  // Cleared before the stream is stopped, so that media or a state change arriving during the
  // teardown finds no tile, and a nested release returns at once.
  m_player = nullptr;
  stopLive();
  tile->ReleaseAllResouse();
  // The tile leaves the container first because each of them has its own deferred deletion. The
  // pad has none and stays in the container.
  platform::ViewFrame::removeFromSuperview(tile);
  tile->deleteLater();
  m_pad = nullptr;
  if (m_container) {
    platform::ViewFrame::removeFromSuperview(m_container);
    m_container->deleteLater();
  }
  m_container = nullptr;
}

void PtzPreviewTile::switchChannel(int channel) {
  if (Player_UI* tile = m_player.data()) {
    // The old picture and stream end before the tile takes the new channel. Without a tile only
    // the request below is made.
    tile->ReleaseAllResouse();
    stopLive();
    tile->SetPlayerChannel(channel, QString());
  }
  requestLive(channel);
}

void PtzPreviewTile::updateState(int state) {
  Player_UI* tile = m_player.data();
  if (!tile) return;
  // Every state but kAllowed drops the stream's resources first and then shows the state. kAllowed
  // goes on to ask for video again.
  if (state != TileState::kAllowed) {
    tile->ReleaseAllResouse();
    tile->UpdatePlayerState(state);
    return;
  }
  tile->UpdatePlayerState(state);
  // The tile is made for its channel (its tag) and moved by switchChannel.
  const int channel = tile->GetPlayerChannel() >= 0 ? tile->GetPlayerChannel() : tile->tag();
  requestLive(channel);
}

void PtzPreviewTile::OnVideoFrame(const device::VideoFrame& frame) {
  if (m_player) m_player->OnVideoFrame(frame);
}

void PtzPreviewTile::OnVideoFormat(const device::VideoFormat& format) {
  if (m_player) m_player->OnVideoFormat(format);
}

void PtzPreviewTile::OnAudioFormat(const device::AudioFormat& format) {
  if (m_player) m_player->OnAudioFormat(format);
}

void PtzPreviewTile::OnAudioBlock(const device::AudioBlock& block) {
  if (m_player) m_player->OnAudioBlock(block);
}
