/*
 * Stands in for the grid's tiles and their host, so that a test can drive a grid and then read
 * back what it did. The host creates each tile, hands over ownership and keeps a plain pointer by
 * place; the tile takes itself off that map and logs its removal when destroyed. Calls on a tile
 * only change public fields or raise counters, with no real media behind them.
 */
#pragma once

#include "live/GridTile.h"
#include "live/GridTileHost.h"

#include <QStringList>

#include <map>
#include <memory>

// A tile as a record of what the grid did to it; its host keeps the live
// tiles by place and a log of creations and removals.
class FakeGridTile;

class FakeGridHost : public GridTileHost {
 public:
  // Not owning: an entry is valid only while the holder of the created tile keeps it alive.
  std::map<int32_t, FakeGridTile*> tiles;
  QStringList events;
  int busyShown = 0;
  int busyHidden = 0;

  std::unique_ptr<GridTile> CreateTile(int32_t place, const platform::Rect& frame) override;
  void ShowProgressControl() override { ++busyShown; }
  void HideProgressControl() override { ++busyHidden; }
};

// A tile's calls but the media (which keep it abstract).
class FakeGridTileCalls : public GridTile {
 public:
  FakeGridTileCalls(FakeGridHost& host, int32_t place, const platform::Rect& frame)
      : host(host), place(place), frame(frame), remembered(frame) {}
  // Erases by place, not by pointer, so a tile must be gone before another is created at its
  // place. The host must outlive its tiles.
  ~FakeGridTileCalls() override {
    host.tiles.erase(place);
    host.events << QStringLiteral("remove %1").arg(place);
  }

  FakeGridHost& host;
  int32_t place;
  TileRecord record;
  platform::Rect frame;
  platform::Rect remembered;
  bool selected = false;
  bool listening = false;
  bool soundless = false;  // listening does not switch on, as without a sound output
  bool recording = false;
  bool released = false;
  int captures = 0;
  int state = -1;

  TileRecord Record() const override { return record; }
  void Assign(const TileRecord& r) override { record = r; }
  void SetPlayerChannel(int32_t channel, const QString& name) override {
    record.channel = channel;
    record.deviceName = name;
  }
  platform::Rect Frame() const override { return frame; }
  // Leaves the remembered frame alone, so the earlier position can still be read back; SetNewFrame
  // replaces both.
  void SetFrame(const platform::Rect& f) override { frame = f; }
  void SetNewFrame(const platform::Rect& f) override { frame = remembered = f; }
  platform::Rect GetMoveBeforeRect() const override { return remembered; }
  void SetMoveBeforeRect() override { remembered = frame; }
  void SetSeleted(bool s) override { selected = s; }
  bool GetSeleted() const override { return selected; }
  void UpdatePlayerState(int32_t s) override {
    state = s;
    // States 0 and 6 empty the tile: it gets the free UUID, channel -1 and no name. Other states
    // are just stored.
    if (s == 0 || s == 6) {
      ReleaseAllResouse();
      record.uuid = TileRecord::freeUUID();
      record.channel = -1;
      record.deviceName.clear();
    }
  }
  bool GetAudioState() const override { return listening; }
  // A toggle: a second call switches listening off again. With soundless set the result is false
  // either way.
  void StartAudio() override { listening = !listening && !soundless; }
  void StopAudio() override { listening = false; }
  bool IsRecording() const override { return recording; }
  void StartRecord() override { recording = !recording; }
  void StopRecord() override { recording = false; }
  void CaptureBitmap() override { ++captures; }
  // The released flag is never cleared here, so it tells that a release happened at some time,
  // even if audio or recording was started afterwards.
  void ReleaseAllResouse() override {
    released = true;
    listening = recording = false;
  }
  void ReleaseThread() override {}
};

class FakeGridTile : public FakeGridTileCalls {
 public:
  using FakeGridTileCalls::FakeGridTileCalls;

  int videoFrames = 0;
  int videoFormats = 0;
  int audioFormats = 0;
  int audioFrames = 0;

  void OnVideoFrame(const device::VideoFrame&) override { ++videoFrames; }
  void OnVideoFormat(const device::VideoFormat&) override { ++videoFormats; }
  void OnAudioFormat(const device::AudioFormat&) override { ++audioFormats; }
  void OnAudioBlock(const device::AudioBlock&) override { ++audioFrames; }
};

// Defined down here because make_unique needs the complete FakeGridTile; inline lets several
// sources include the header.
inline std::unique_ptr<GridTile> FakeGridHost::CreateTile(int32_t place, const platform::Rect& frame) {
  auto tile = std::make_unique<FakeGridTile>(*this, place, frame);
  tiles[place] = tile.get();
  events << QStringLiteral("create %1").arg(place);
  return tile;
}
