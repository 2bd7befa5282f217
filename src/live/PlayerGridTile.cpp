/*
 * Adapts a Player_UI to the calls a grid makes on its tiles. Requests and media data are handed
 * straight to the player, and the tile keeps no state besides the pointer to it. Every call tests
 * that pointer first: without a player, actions do nothing and queries give an empty record, a
 * default rectangle or false.
 */
#include "live/PlayerGridTile.h"

#include "platform/ViewFrame.h"
#include "tile/DecodeEngine.h"
#include "tile/Player_UI.h"

using platform::ViewFrame;

// Takes ownership: the destructor deletes the player, so the caller must not.
PlayerGridTile::PlayerGridTile(Player_UI* player) : m_player(player) {}

PlayerGridTile::~PlayerGridTile() {
  if (!m_player) return;
  // Cleared before the delete, so the player cannot call its delegate while it is being torn down.
  m_player->setDelegate(nullptr);
  delete m_player.data();
}

TileRecord PlayerGridTile::Record() const {
  if (!m_player) return {};
  // The values are matched by position, so this order must follow that of the fields in
  // TileRecord.
  return {m_player->GetPlayerUUID(), m_player->GetPlayerChannel(), m_player->GetPlayerDeviceName(),
          m_player->GetPlayerMAC(), m_player->GetServerType()};
}

// The UUID is set last, when channel, MAC and server type already hold the new values. Moving from
// channel 2 to 5 of the same device leaves the UUID untouched.
void PlayerGridTile::Assign(const TileRecord& record) {
  if (!m_player) return;
  m_player->SetPlayerChannel(record.channel, record.deviceName);
  m_player->SetPlayerMAC(record.mac);
  m_player->SetPlayerServerType(record.serverType);
  // A free tile already holds "nil"; setting it again would make folders for it.
  if (record.uuid != m_player->GetPlayerUUID()) m_player->SetPlayerUUID(record.uuid);
}

void PlayerGridTile::SetPlayerChannel(int32_t channel, const QString& deviceName) {
  if (m_player) m_player->SetPlayerChannel(channel, deviceName);
}

platform::Rect PlayerGridTile::Frame() const { return m_player ? ViewFrame::frame(m_player) : platform::Rect{}; }

void PlayerGridTile::SetFrame(const platform::Rect& frame) {
  if (m_player) ViewFrame::setFrame(m_player, frame);
}

// Goes through the player's own setNewFrame, whereas SetFrame places the view directly with
// ViewFrame.
void PlayerGridTile::SetNewFrame(const platform::Rect& frame) {
  if (m_player) m_player->setNewFrame(frame);
}

platform::Rect PlayerGridTile::GetMoveBeforeRect() const {
  return m_player ? m_player->GetMoveBeforeRect() : platform::Rect{};
}

void PlayerGridTile::SetMoveBeforeRect() {
  if (m_player) m_player->SetMoveBeforeRect();
}

void PlayerGridTile::SetSeleted(bool selected) {
  if (m_player) m_player->SetSeleted(selected);
}

// False means either not selected or no player; callers cannot tell which.
bool PlayerGridTile::GetSeleted() const { return m_player && m_player->GetSeleted(); }

void PlayerGridTile::UpdatePlayerState(int32_t state) {
  if (m_player) m_player->UpdatePlayerState(state);
}

bool PlayerGridTile::GetAudioState() const { return m_player && m_player->GetAudioState(); }

void PlayerGridTile::StartAudio() {
  if (m_player) m_player->StartAudio();
}

void PlayerGridTile::StopAudio() {
  if (m_player) m_player->StopAudio();
}

bool PlayerGridTile::IsRecording() const { return m_player && m_player->m_bRecording(); }

void PlayerGridTile::StartRecord() {
  if (m_player) m_player->StartRecord();
}

void PlayerGridTile::StopRecord() {
  if (m_player) m_player->StopRecord();
}

void PlayerGridTile::CaptureBitmap() {
  if (m_player) m_player->CaptureBitmap();
}

void PlayerGridTile::ReleaseAllResouse() {
  if (m_player) m_player->ReleaseAllResouse();
}

void PlayerGridTile::ReleaseThread() {
  // Addresses the player's decode engine directly, unlike ReleaseAllResouse, which goes to the
  // player itself.
  if (m_player) m_player->engine().ReleaseThread();
}

// Like the three handlers below, passes the data on by reference within the same call; nothing is
// queued or moved to another thread here.
void PlayerGridTile::OnVideoFrame(const device::VideoFrame& frame) {
  if (m_player) m_player->OnVideoFrame(frame);
}

void PlayerGridTile::OnVideoFormat(const device::VideoFormat& format) {
  if (m_player) m_player->OnVideoFormat(format);
}

void PlayerGridTile::OnAudioFormat(const device::AudioFormat& format) {
  if (m_player) m_player->OnAudioFormat(format);
}

void PlayerGridTile::OnAudioBlock(const device::AudioBlock& block) {
  if (m_player) m_player->OnAudioBlock(block);
}
