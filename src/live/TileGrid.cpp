/*
 * Keeps the tiles of one live grid in a fixed array of places and decides which tile gets which
 * cell of the layout. A mode change drops free and surplus tiles, then hands cells to the kept
 * tiles and makes new ones through the host. Media and states coming in are matched to tiles by
 * device UUID and channel, and go to each tile that shows the pair. Requests go out through the
 * delegate and the main view, both of which may be null. A tile's record has to be copied before
 * the tile is dropped, since the later notifications need it.
 */
#include "live/TileGrid.h"

#include "live/GridTileHost.h"
#include "pages/MainViewInterface.h"
#include "live/TileGridLayout.h"
#include "live/VideoViewManagerDelegate.h"
#include "ui/TileState.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGrid, "cms.live.grid", QtWarningMsg)

namespace {

bool SameChannel(const TileRecord& a, const TileRecord& b) { return a.channel == b.channel && a.uuid == b.uuid; }

// Frames of a drop target include their right and top edges.
bool ContainsWithEdges(const platform::Rect& r, const platform::Point& p) {
  return p.x >= r.x && p.x <= r.maxX() && p.y >= r.y && p.y <= r.maxY();
}

}  // namespace

TileGrid::TileGrid(GridTileHost& host) : m_host(host) {}

TileGrid::~TileGrid() = default;

GridTile* TileGrid::tile(int32_t place) const {
  if (place < 0 || place >= kPlaces) return nullptr;
  return m_pPlayer[place].get();
}

// ---- layout

void TileGrid::DisModeChange(int32_t mode, const std::vector<int32_t>& order) {
  // The first cells go to the tiles named in order, the rest to new tiles in the lowest free
  // places. In mode 4 with order {2, 5}, tiles 2 and 5 take cells 0 and 1, and new tiles at places
  // 0 and 1 take cells 2 and 3. An unknown mode has no cells but is stored all the same.
  m_iDisplayMode = mode;
  const std::vector<platform::Rect> cells = TileGridLayout::Cells(mode, m_size.width, m_size.height);
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k < order.size()) {
      if (GridTile* kept = tile(order[k])) kept->SetNewFrame(cells[k]);
      continue;
    }
    const int32_t place = GetFreePlayerIndex();
    // GetFreePlayerIndex also answers 0 when every place is taken, so an occupied place here means
    // that the grid is full. Without this test MakeTile would replace a tile in use.
    if (m_pPlayer[place]) {
      qCWarning(lcGrid) << "no free tile place for cell" << k;
      break;
    }
    MakeTile(place, cells[k]);
  }
  for (int32_t place = 0; place < kPlaces; ++place)
    if (GridTile* t = tile(place)) t->SetSeleted(place == 0);
}

// Busy tiles survive in order of place, and the surplus is cancelled from the highest place down.
// With places 0, 3, 5, 7 and 9 busy, a change to mode 4 cancels 9 and gives the four cells to 0,
// 3, 5 and 7.
void TileGrid::DisModeChange_Extend(int32_t mode) {
  m_host.ShowProgressControl();
  std::vector<int32_t> keep;
  for (int32_t place = 0; place < kPlaces; ++place) {
    GridTile* t = tile(place);
    if (!t) continue;
    if (t->Record().busy()) {
      keep.push_back(place);
    } else {
      CancelAndDrop(place);
    }
  }
  // The size is cast to a signed type so that a negative mode compares correctly; the empty test
  // then ends the loop.
  while (static_cast<int64_t>(keep.size()) > mode && !keep.empty()) {
    CancelAndDrop(keep.back());
    keep.pop_back();
  }
  DisModeChange(mode, keep);
  // Equal modes mark that no single view is open, so a double click in mode 1 has nothing to
  // return to.
  m_iOldClickDisplayMode = m_iDisplayMode;
  m_host.HideProgressControl();
}

GridTile* TileGrid::MakeTile(int32_t place, const platform::Rect& frame) {
  // The assignment destroys a tile already at this place without ReleaseAllResouse, so callers
  // make sure that the place is empty.
  m_pPlayer[place] = m_host.CreateTile(place, frame);
  return m_pPlayer[place].get();
}

void TileGrid::DropTile(int32_t place) {
  if (!m_pPlayer[place]) return;
  m_pPlayer[place]->ReleaseAllResouse();
  m_pPlayer[place].reset();
}

// The tile goes first: the main view cancels a stream only when no tile
// shows its channel any more.
void TileGrid::CancelAndDrop(int32_t place) {
  // The place must hold a tile. The record is copied because DropTile destroys its source.
  const TileRecord record = m_pPlayer[place]->Record();
  DropTile(place);
  // A free tile has no stream to cancel.
  if (m_mainView && record.busy()) m_mainView->CancelLive(record.uuid, record.channel);
}

void TileGrid::SelectOnly(int32_t place) {
  for (int32_t other = 0; other < kPlaces; ++other)
    if (GridTile* t = tile(other)) t->SetSeleted(other == place);
}

// ---- questions

int32_t TileGrid::GetFreePlayerIndex() const {
  for (int32_t place = 0; place < kPlaces; ++place)
    if (!m_pPlayer[place]) return place;
  // 0 also stands for a full grid, so callers must check that the place is really empty.
  return 0;
}

GridTile* TileGrid::GetFreePlayer() const {
  for (const auto& t : m_pPlayer) {
    if (!t) continue;
    const TileRecord record = t->Record();
    // This is stricter than !busy(): a tile with a device UUID but channel -1 is neither busy nor
    // free.
    if (record.uuid == TileRecord::freeUUID() && record.channel == -1) return t.get();
  }
  return nullptr;
}

// Neighbouring cells share their edges, so a point on a common edge goes to the tile with the
// lower place.
GridTile* TileGrid::GetPlayerInPosition(const platform::Point& point) const {
  for (const auto& t : m_pPlayer)
    if (t && ContainsWithEdges(t->Frame(), point)) return t.get();
  return nullptr;
}

int32_t TileGrid::GetSelectedPlayerIndex() const {
  for (int32_t place = 0; place < kPlaces; ++place)
    if (m_pPlayer[place] && m_pPlayer[place]->GetSeleted()) return place;
  return -1;
}

// Without a selection the index is -1, which tile() turns into null.
GridTile* TileGrid::GetSelectedPlayer() const { return tile(GetSelectedPlayerIndex()); }

std::vector<GridTile*> TileGrid::GetPlayerArray() const {
  std::vector<GridTile*> tiles;
  for (const auto& t : m_pPlayer)
    if (t && t->Record().busy()) tiles.push_back(t.get());
  return tiles;
}

// A channel shown by two tiles appears twice in the result.
ChannelPairs TileGrid::GetPlayerChannelArray() const {
  ChannelPairs pairs;
  for (GridTile* t : GetPlayerArray()) {
    const TileRecord record = t->Record();
    pairs.emplace_back(record.uuid, record.channel);
  }
  return pairs;
}

ChannelPairs TileGrid::GetPlayerChannelArray(const QString& uuid) const {
  ChannelPairs pairs;
  for (const ChannelPair& pair : GetPlayerChannelArray())
    if (pair.first == uuid) pairs.push_back(pair);
  return pairs;
}

std::vector<TileRecord> TileGrid::GetPlayerChannelContentNull() const {
  std::vector<TileRecord> records;
  for (const auto& t : m_pPlayer)
    if (t) records.push_back(t->Record());
  return records;
}

bool TileGrid::IsDevicePlaying(const QString& uuid, int32_t channel) const {
  // UUIDs are compared whole: one device's UUID text may begin with another's.
  bool playing = false;
  ForEachTileOf(uuid, channel, [&](GridTile&) { playing = true; });
  return playing;
}

bool TileGrid::GetAudioInPlay() const {
  for (const auto& t : m_pPlayer)
    if (t && t->GetAudioState()) return true;
  return false;
}

// ---- media

template <typename F>
void TileGrid::ForEachTileOf(const QString& uuid, int32_t channel, F&& action) const {
  // The search goes on after a match, because several tiles may show the same channel.
  for (const auto& t : m_pPlayer) {
    if (!t) continue;
    const TileRecord record = t->Record();
    if (record.channel == channel && record.uuid == uuid) action(*t);
  }
}

void TileGrid::OnVideoFrame(const device::VideoFrame& frame) {
  ForEachTileOf(frame.Device(), frame.Channel(), [&](GridTile& t) { t.OnVideoFrame(frame); });
}

void TileGrid::OnVideoFormat(const device::VideoFormat& format) {
  ForEachTileOf(format.Device(), format.Channel(), [&](GridTile& t) { t.OnVideoFormat(format); });
}

void TileGrid::OnAudioFormat(const device::AudioFormat& format) {
  ForEachTileOf(format.Device(), format.Channel(), [&](GridTile& t) {
    if (t.GetAudioState()) t.OnAudioFormat(format);
  });
}

void TileGrid::OnAudioBlock(const device::AudioBlock& block) {
  ForEachTileOf(block.Device(), block.Channel(), [&](GridTile& t) {
    if (t.GetAudioState()) t.OnAudioBlock(block);
  });
}

void TileGrid::OnChannelState(const QString& uuid, int32_t channel, int32_t state) {
  ForEachTileOf(uuid, channel, [&](GridTile& t) { t.UpdatePlayerState(state); });
}

// ---- actions on the selected tile

void TileGrid::CaptureResponse() {
  for (const auto& t : m_pPlayer)
    if (t && t->GetSeleted() && t->Record().busy()) t->CaptureBitmap();
}

void TileGrid::RecordResponse() {
  GridTile* selected = GetSelectedPlayer();
  if (selected && selected->Record().busy()) selected->StartRecord();
}

void TileGrid::AudioResponse() {
  const int32_t place = GetSelectedPlayerIndex();
  GridTile* selected = tile(place);
  if (!selected || !selected->Record().busy()) return;
  // The other tiles go silent first. An off request names only the device, so sent later it could
  // also cancel the new request for a tile of the same device.
  CloseAudioAndTalk(place);
  const bool wasListening = selected->GetAudioState();
  // StartAudio works as a toggle here, so the state is read before and after it to learn what
  // really happened.
  selected->StartAudio();
  const bool listening = selected->GetAudioState();
  // A tile that could not switch listening on (no sound output) asks nothing.
  if (!wasListening && !listening) return;
  const TileRecord record = selected->Record();
  // Channels are sent plus one because 0 means off: channel 0 asks for 1, channel 2 for 3.
  RequestAudio(record.uuid, listening ? record.channel + 1 : 0);
}

void TileGrid::AudioOutputFailed(int32_t place) {
  GridTile* t = tile(place);
  // A tile that is listening again by now keeps its audio, and the late failure report is ignored.
  if (!t || !t->Record().busy() || t->GetAudioState()) return;
  RequestAudio(t->Record().uuid, 0);
}

void TileGrid::CloseAudioAndTalk(int32_t spare) {
  for (int32_t place = 0; place < kPlaces; ++place) {
    GridTile* t = tile(place);
    if (place == spare || !t || !t->GetAudioState()) continue;
    t->StartAudio();
    RequestAudio(t->Record().uuid, 0);
  }
}

void TileGrid::RequestAudio(const QString& uuid, int32_t channel) {
  if (m_delegate) m_delegate->VideoViewManagerDelegate_RequestAudio(uuid, channel);
}

// ---- page life

void TileGrid::PageChangeResponse() {
  // The busy tiles release their resources but stay in their places.
  for (GridTile* t : GetPlayerArray()) t->ReleaseAllResouse();
}

void TileGrid::ReleaseAllResource() {
  for (int32_t place = 0; place < kPlaces; ++place) {
    GridTile* t = tile(place);
    if (!t) continue;
    // Audio is switched off before the drop, while the tile can still name its device. No stream
    // is cancelled here, unlike in CancelAndDrop.
    if (t->GetAudioState()) {
      t->StartAudio();
      RequestAudio(t->Record().uuid, 0);
    }
    DropTile(place);
  }
}

// ---- from the tiles

void TileGrid::SingleClick(int32_t place) {
  // Only the other tiles are changed; the clicked tile's own selection is left as it is.
  for (int32_t other = 0; other < kPlaces; ++other)
    if (GridTile* t = tile(other); t && other != place) t->SetSeleted(false);
}

void TileGrid::DoubleClick(int32_t place) {
  GridTile* clicked = tile(place);
  if (!clicked) return;
  // Both modes are 1 when the grid was set to one tile directly, not by a double click, so there
  // is nothing to go back to.
  if (m_iDisplayMode == 1 && m_iOldClickDisplayMode == 1) return;
  if (clicked->Record().channel == -1) return;
  if (m_iDisplayMode != 1) {
    EnterSingleView(place);
  } else {
    LeaveSingleView(place);
  }
}

void TileGrid::EnterSingleView(int32_t place) {
  // Saved before DisModeChange overwrites the display mode, since LeaveSingleView returns to this
  // value.
  m_iOldClickDisplayMode = m_iDisplayMode;
  m_pDoubleClickArray.clear();
  const TileRecord clicked = m_pPlayer[place]->Record();
  for (int32_t other = 0; other < kPlaces; ++other) {
    GridTile* t = tile(other);
    if (!t) continue;
    const TileRecord record = t->Record();
    m_pDoubleClickArray.push_back({record, record.busy(), other});
    // Keeps the clicked tile itself, and any other tile of the same channel, so that its stream
    // runs on.
    if (SameChannel(record, clicked)) continue;
    const bool listening = t->GetAudioState();
    DropTile(other);
    if (record.busy() && m_delegate) m_delegate->VideoViewManagerDelegate_DB_Channel(record.uuid, record.channel, false);
    if (listening && m_mainView) m_mainView->RequestAudio(record.uuid, 0);
  }
  DisModeChange(1, {place});
  // DisModeChange selects place 0, which may be empty now. With a click on place 5 the selection
  // has to be moved there.
  SelectOnly(place);
}

void TileGrid::LeaveSingleView(int32_t place) {
  // With fewer than two saved tiles there is no other tile to bring back.
  if (m_pDoubleClickArray.size() < 2) return;
  const TileRecord clicked = m_pPlayer[place]->Record();
  std::vector<int32_t> order;
  for (const SingleViewRecord& saved : m_pDoubleClickArray) {
    if (!saved.busy) {
      // Records are saved in ascending order of place, so the lowest free place is never above the
      // tile's old one. A free tile therefore cannot take the place of a busy tile restored later.
      const int32_t free = GetFreePlayerIndex();
      if (m_pPlayer[free]) continue;  // every place taken
      // The empty frame is provisional; DisModeChange below gives each tile in order its cell.
      MakeTile(free, {})->Assign(saved.record);
      order.push_back(free);
      continue;
    }
    const int32_t t = saved.tag;
    // Added before the test below, because a tile that still exists needs a cell too.
    order.push_back(t);
    if (t < 0 || t >= kPlaces || m_pPlayer[t] || t == place) continue;
    GridTile* made = MakeTile(t, {});
    // The remaining tile may have changed its channel in single view. If it now shows this saved
    // channel, the new tile stays free rather than showing it twice.
    if (SameChannel(saved.record, clicked)) continue;
    made->Assign(saved.record);
    if (m_delegate) m_delegate->VideoViewManagerDelegate_DB_Channel(saved.record.uuid, saved.record.channel, true);
  }
  DisModeChange(m_iOldClickDisplayMode, order);
}

void TileGrid::DeleteChannel(int32_t place) {
  GridTile* closing = tile(place);
  if (!closing) return;
  const TileRecord record = closing->Record();
  // The tile clears itself after this call; clearing it first lets the
  // main view see that no tile shows the channel any more.
  closing->UpdatePlayerState(TileState::kClear);
  for (int32_t other = 0; other < kPlaces; ++other) {
    GridTile* t = tile(other);
    // Another tile still shows the channel, so the delegate is not told to delete it.
    if (t && other != place && SameChannel(t->Record(), record)) return;
  }
  if (m_delegate) m_delegate->VideoViewManagerDelegate_DeleteChannel(record.uuid, record.channel);
}

void TileGrid::ChoosePlayChannel(int32_t place, BaseNSButton* sender) {
  GridTile* t = tile(place);
  if (!t || !m_delegate) return;
  const TileRecord record = t->Record();
  m_delegate->VideoViewManagerDelegate_ChooseChannel(record.uuid, record.channel, sender);
}

bool TileGrid::DropAt(const platform::Point& point) {
  GridTile* target = GetPlayerInPosition(point);
  GridTile* source = GetSelectedPlayer();
  if (!target || !source || target == source) return false;
  // Copied first, because the source is moved before the target needs this rectangle. Only frames
  // are swapped, not places, so the next mode change lays the tiles out by place again.
  const platform::Rect sourceRect = source->GetMoveBeforeRect();
  source->SetFrame(target->GetMoveBeforeRect());
  target->SetFrame(sourceRect);
  // Both tiles take note of their new position, from which the next swap starts.
  source->SetMoveBeforeRect();
  target->SetMoveBeforeRect();
  return true;
}

bool TileGrid::GetDwellState() const { return m_mainView && m_mainView->GetDwellState(); }
